#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class GridObject;
class Korvel;
class QFocusEvent;
class QKeyEvent;
class TCanvas;

// The board as the keyboard and a screen reader meet it: a widget over the
// drawn board that takes the keyboard focus only from keys (Tab or an arrow on
// the Reset button, the entrance), moves a cursor over the cells and asks the
// window to play the cursor's cell. The mouse passes through it to the client
// area below, so a click never gives it the focus.
//
// It draws nothing itself: the window's painting calls DrawCursor, which frames
// the cursor's cell only while the board has the focus and a key was used since
// the last mouse press. To accessibility it is a table of cells named by their
// content (see BoardAccessible).
class BoardCursor : public QWidget {
    Q_OBJECT

public:
    explicit BoardCursor(QWidget* parent = nullptr);

    // The board it stands for, laid over grid. A board of another size, or
    // NewGame, puts the cursor back on the top-left cell.
    void SetBoard(const Korvel* game, const GridObject* grid);
    void NewGame();
    // Keys on entrance that lead onto the board (see GameKeys).
    void SetEntrance(QWidget* entrance);
    // Hides the cursor until the next key on the board.
    void MousePressed();
    // Tells a screen reader of every cell whose mark changed since the last call.
    void MarksChanged();

    const Korvel* Game() const { return game; }
    const GridObject* Grid() const { return grid; }
    int Size() const { return size; }
    QPoint Cursor() const { return cursor; }
    bool CursorShown() const { return hasFocus() && keyUsed; }

    // What a cell holds, as a screen reader says it: "empty", "cross", "ring".
    QString CellContent(int col, int row) const;
    // Where it is, counted from 1: "row 2, column 3".
    static QString CellPlace(int col, int row);

    // Frames the cursor's cell on canvas, if the cursor is shown: inside the
    // cell's grid lines, in a colour of its own, clear of the marks.
    void DrawCursor(TCanvas& canvas) const;

signals:
    // Space or Enter on the board: the player's move on (col, row).
    void Play(int col, int row);
    // Tab, Shift+Tab or Escape: the keyboard goes back to the entrance.
    void Leave();
    // The cursor moved, or appeared or disappeared: the board needs a repaint.
    void CursorChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Handles a key press on the board; false for a key the board leaves alone.
    bool BoardKey(QKeyEvent& press);
    void MoveCursor(QPoint to);
    // Sends the accessibility focus to the cursor's cell.
    void FocusCursorCell();

    const Korvel* game = nullptr;
    const GridObject* grid = nullptr;
    int size = 0;
    QPoint cursor;
    bool keyUsed = false;
    QWidget* entrance = nullptr;
    // The marks as screen readers last heard of them, row-major.
    std::vector<QString> reportedContent;
};
