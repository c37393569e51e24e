/*
 * Holds the key bindings in one table and reads it in two ways: CommandFor finds the command a key
 * press has in a scope, and KeyNames spells a row's keys for the player. The same key can stand in
 * several scopes, as Return does, so a caller must name the scope it is in. The main window makes
 * its shortcuts straight from the Window rows of Table, without CommandFor.
 */
#include "GameKeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QStringList>

namespace GameKeys {

const std::vector<Row>& Table() {
    using enum Command;
    // Built on the first call and kept, so the returned reference stays valid. Within a scope a
    // key combination should stand only once: CommandFor stops at the first match, and two window
    // shortcuts on the same keys would be ambiguous to Qt.
    static const std::vector<Row> table = {
        {Scope::Window,
         {{Qt::Key_F2, NewGame}, {Qt::ControlModifier | Qt::Key_N, NewGame}},
         QStringLiteral("start a new game")},
        {Scope::ResetButton,
         {{Qt::Key_Return, PressButton},
          {Qt::Key_Enter, PressButton},
          {Qt::Key_Space, PressButton}},
         QStringLiteral("on the \"Reset The Game\" button, which has the focus unless the "
                        "board has it: start a new game")},
        {Scope::ResetButton,
         {{Qt::Key_Tab, EnterBoard},
          {Qt::ShiftModifier | Qt::Key_Tab, EnterBoard},
          {Qt::Key_Left, EnterBoard},
          {Qt::Key_Right, EnterBoard},
          {Qt::Key_Up, EnterBoard},
          {Qt::Key_Down, EnterBoard}},
         QStringLiteral("on the button: go onto the board, where a frame shows the cursor")},
        {Scope::Board,
         {{Qt::Key_Left, CursorLeft},
          {Qt::Key_Right, CursorRight},
          {Qt::Key_Up, CursorUp},
          {Qt::Key_Down, CursorDown}},
         QStringLiteral("on the board: move the cursor one cell, stopping at the edges")},
        {Scope::Board,
         {{Qt::Key_Home, RowStart}, {Qt::Key_End, RowEnd}},
         QStringLiteral("on the board: the first or last cell of the row")},
        {Scope::Board,
         {{Qt::ControlModifier | Qt::Key_Home, TopLeft},
          {Qt::ControlModifier | Qt::Key_End, BottomRight}},
         QStringLiteral("on the board: the top-left or bottom-right cell")},
        {Scope::Board,
         {{Qt::Key_PageUp, FirstRow}, {Qt::Key_PageDown, LastRow}},
         QStringLiteral("on the board: the first or last row")},
        {Scope::Board,
         {{Qt::Key_Space, Play}, {Qt::Key_Return, Play}, {Qt::Key_Enter, Play}},
         QStringLiteral("on the board: put your cross on the cursor's cell")},
        {Scope::Board,
         {{Qt::Key_Tab, LeaveBoard},
          {Qt::ShiftModifier | Qt::Key_Tab, LeaveBoard},
          {Qt::Key_Escape, LeaveBoard}},
         QStringLiteral("on the board: back to the button")},
        {Scope::Window, {{Qt::Key_F1, Rules}}, QStringLiteral("show the rules")},
        {Scope::Window, {{Qt::ControlModifier | Qt::Key_Q, Quit}}, QStringLiteral("quit")},
        {Scope::Window,
         {{Qt::AltModifier | Qt::Key_S, OpenSizeMenu},
          {Qt::AltModifier | Qt::Key_L, OpenLevelMenu},
          {Qt::AltModifier | Qt::Key_H, OpenHelpMenu}},
         QStringLiteral("open the Size, Level and Help menus")},
        {Scope::MenuCommand,
         {{Qt::Key_Return, TriggerItem},
          {Qt::Key_Enter, TriggerItem},
          {Qt::Key_Space, TriggerItem}},
         QStringLiteral("on the menu bar's \"Player starts\" item, highlighted with the "
                        "arrow keys: switch who starts")},
    };
    return table;
}

std::optional<Command> CommandFor(Scope scope, const QKeyEvent& event) {
    // The keypad's Enter carries this flag, which would make the exact comparison below fail.
    Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    int key = event.key();
    // Shift+Tab reaches a widget as Backtab, with or without Shift.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        // The table writes this key as Shift with Tab, so the flag is added in case the event came
        // without it.
        modifiers |= Qt::ShiftModifier;
    }
    for (const Row& row : Table()) {
        if (row.scope != scope) continue;
        for (const Binding& binding : row.bindings) {
            // Modifiers must match exactly: Ctrl+Home passes over the plain Home binding and finds
            // TopLeft further down, while Shift+Left has no command on the board.
            if (binding.keys.key() == key && binding.keys.keyboardModifiers() == modifiers) {
                return binding.command;
            }
        }
    }
    return std::nullopt;
}

QStringList KeyNames(const Row& row) {
    QStringList names;
    for (const Binding& binding : row.bindings) {
        // PortableText gives the same untranslated names on every platform, which the replacements
        // below rely on.
        QString name = QKeySequence(binding.keys).toString(QKeySequence::PortableText);
        // As keyboards label them, rather than Qt's short names.
        name.replace(QStringLiteral("Return"), QStringLiteral("Enter"))
            .replace(QStringLiteral("PgUp"), QStringLiteral("Page Up"))
            .replace(QStringLiteral("PgDown"), QStringLiteral("Page Down"))
            .replace(QStringLiteral("Esc"), QStringLiteral("Escape"));
        // Checked after the renaming, when Return has become Enter: the keys Return, Enter and
        // Space give just "Enter" and "Space".
        if (!names.contains(name)) names << name;
    }
    return names;
}

}  // namespace GameKeys
