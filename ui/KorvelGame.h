#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GridObject;
class Korvel;
class PlainCheckStyle;
class QAction;
class QMenu;
class QMouseEvent;
class QPoint;

namespace Ui {
class TKorvelForm;
}

// The game's main window. It owns the engine of the running game and the grid
// geometry of its board, lays itself out for the board size, turns a click on a
// cell into the player's move and the computer's reply, announces wins and
// draws, and carries the menus for size, level, who starts and help.
//
// The menu bar is MainMenu1; the client area, the central widget (a
// BoardWidget), holds the board and the ResetButton, and all pixel positions
// are client positions in logical pixels. The components keep the names of the
// form (ResetButton, Size_3 ... Size_13, Level_0 ... Level_8, Computerstarts1,
// Versionnumber1, Howtoplay1) as object names.
//
// Keys (GameKeys lists them all): F2 and Ctrl+N start a new game as the reset
// button does, F1 shows the rules, Ctrl+Q closes the window, and Alt+S, Alt+L
// and Alt+H open the Size, Level and Help menus. None of them repeats while
// held, and the menu items themselves carry no shortcut. The Reset button holds
// the keyboard focus, except while the keyboard is on the board (a
// BoardCursor), which only keys reach: every click, new game, menu choice and
// closed box gives the focus back to the button.
class TKorvelForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TKorvelForm(QWidget* owner = nullptr);
    ~TKorvelForm() override;

    // Builds the engine and the grid for boardSize, level and computerStarts and
    // lays the window out. There must be no engine or grid at the call.
    void Initialize();
    // Draws the board into the client area, at the screen's device pixel ratio.
    void FormPaint();
    // One turn: the player's move on the cell under pixel (client coordinates),
    // then the computer's reply, and the message of the outcome.
    void FormClick(QPoint pixel);
    void ResetButtonClick();
    void SizeClick(QAction* sender);
    void LevelClick(QAction* sender);
    // A move is made on the click, never on pressing the button: these do nothing.
    void FormMouseDown(QMouseEvent* event);
    void ResetButtonMouseDown(QMouseEvent* event);
    void Versionnumber1Click();
    void Howtoplay1Click();
    void Computerstarts1Click(QAction* sender);

    // The decimal digits of caption read as one number; 0 when there are none.
    static std::int32_t NumberFromCaption(QString caption);
    QAction* FindCheckedSizeItem() const;
    QAction* FindCheckedLevelItem() const;

    std::int16_t boardSize;
    std::int16_t level;
    bool computerStarts;
    std::unique_ptr<Korvel> game;
    std::unique_ptr<GridObject> grid;

    // The Size and Level items that carry the check mark, found on the first
    // click in each menu and then moved by the handlers. A window forgets them
    // when it is destroyed, so that a later window never touches its items.
    static QAction* checkedSizeItem;
    static QAction* checkedLevelItem;

private:
    std::array<QAction*, 11> SizeItems() const;
    std::array<QAction*, 9> LevelItems() const;
    void ConnectEvents();
    void AddShortcuts();
    // Moves a menu's check mark from checkedItem (found by findChecked on the
    // first click in the menu) to clicked. Shows problem and answers false when
    // no item of the menu carries the mark.
    bool MoveCheckMark(QAction*& checkedItem, QAction* (TKorvelForm::*findChecked)() const,
                       QAction* clicked, const QString& problem);
    void SetClientSize(int width, int height);
    // The player's move on the cell, then the computer's reply and the message
    // of the outcome: the turn of a click and of a key alike.
    void PlayCell(std::int16_t col, std::int16_t row);
    void FocusResetButton();
    // Tells screen readers where the computer's mark went, if it just made one
    // on a board that held before.
    void TellOpeningMove(const std::vector<char>& before);
    void Repaint();

    std::unique_ptr<Ui::TKorvelForm> ui;
    std::unique_ptr<PlainCheckStyle> menuStyle;
};

// The one main window of the program; main() fills it.
extern TKorvelForm* KorvelForm;
