#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>
#include <vector>

class QKeyEvent;

// Every key the game answers, in one table: the window's shortcuts, the keys of
// the focused Reset button, of the board and of the highlighted who-starts item
// on the menu bar. The window and the board look their keys up here, and the
// key lists of the README and the manual page are checked against it, so what
// the player reads is what the program does.
namespace GameKeys {

// Where a key works.
enum class Scope {
    Window,       // anywhere in the main window
    ResetButton,  // while the Reset button has the keyboard focus
    Board,        // while the board has the keyboard focus
    MenuCommand,  // on the menu bar's who-starts item, highlighted from the keyboard
};

enum class Command {
    NewGame,
    Rules,
    Quit,
    OpenSizeMenu,
    OpenLevelMenu,
    OpenHelpMenu,
    PressButton,  // Qt's own push button answers these
    EnterBoard,
    CursorLeft,
    CursorRight,
    CursorUp,
    CursorDown,
    RowStart,
    RowEnd,
    TopLeft,
    BottomRight,
    FirstRow,
    LastRow,
    Play,
    LeaveBoard,
    TriggerItem,
};

struct Binding {
    QKeyCombination keys;
    Command command;
};

// One line of the key list: the keys, what they do, and where.
struct Row {
    Scope scope;
    std::vector<Binding> bindings;
    QString does;
};

const std::vector<Row>& Table();

// The command the key of event has in scope, if any. Shift+Tab counts as such,
// whichever way the platform reports it, and the keypad's flag is ignored.
std::optional<Command> CommandFor(Scope scope, const QKeyEvent& event);

// The names of a row's keys as the player reads them, in the table's order:
// "Ctrl+N", "Enter", "Page Up". The two Enter keys share one name.
QStringList KeyNames(const Row& row);

}  // namespace GameKeys
