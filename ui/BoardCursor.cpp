/*
 * Keeps a cursor on one cell of the board, turns key presses into moves of it or into signals, and
 * tells accessibility about focus and marks. A press reaches event first, BoardKey looks it up in
 * the Board scope, and the result is a MoveCursor call or the Play or Leave signal. Whether the
 * frame shows depends on the focus and keyUsed together, so changes to either lead to
 * CursorChanged. The game and grid are borrowed pointers: SetBoard must be called again when
 * either is replaced.
 */
#include "BoardCursor.h"

#include "BoardAccessible.h"
#include "GameKeys.h"
#include "GridObject.h"
#include "Korvel.h"
#include "TCanvas.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

// The cursor's colour: none of the board's black, white, red and blue, and dark
// enough to stand out on the white cells.
constexpr TColor kCursorColour = 0x008000;  // green
// The frame is the ring of pixels just inside the cell's grid lines: the marks
// keep 2 more pixels clear of it, so it touches neither at any scale.

}  // namespace

BoardCursor::BoardCursor(QWidget* parent) : QWidget(parent) {
    BoardAccessible::Install();
    // Reached by keys only; the mouse goes through to the client area.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Records the marks already on the new board as reported, so the next MarksChanged tells only of
// what changed after this call.
void BoardCursor::SetBoard(const Korvel* newGame, const GridObject* newGrid) {
    const int newSize = newGame ? newGame->size : 0;
    game = newGame;
    grid = newGrid;
    // The extra pixel each way takes in the closing grid line at the right and bottom.
    if (grid != nullptr) setGeometry(grid->left, grid->top, grid->width + 1, grid->height + 1);
    reportedContent.assign(static_cast<std::size_t>(newSize * newSize), QString());
    for (int row = 0; row < newSize; ++row) {
        for (int col = 0; col < newSize; ++col)
            reportedContent[static_cast<std::size_t>(row * newSize + col)] = CellContent(col, row);
    }
    // With the size unchanged the cursor stays where it is. Otherwise it must go back: (12, 12) on
    // a 13 x 13 board lies outside a 3 x 3 one.
    if (newSize == size) return;
    size = newSize;
    cursor = QPoint(0, 0);
    BoardAccessible::Rebuild(this);
}

void BoardCursor::NewGame() {
    MoveCursor(QPoint(0, 0));
}

void BoardCursor::SetEntrance(QWidget* newEntrance) {
    // The old entrance loses the filter first, or its keys would go on reaching eventFilter. Null
    // leaves the board without an entrance.
    if (entrance != nullptr) entrance->removeEventFilter(this);
    entrance = newEntrance;
    if (entrance != nullptr) entrance->installEventFilter(this);
}

void BoardCursor::MousePressed() {
    if (!keyUsed) return;
    keyUsed = false;
    emit CursorChanged();
}

void BoardCursor::MarksChanged() {
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            QString& reported = reportedContent[static_cast<std::size_t>(row * size + col)];
            const QString content = CellContent(col, row);
            if (content == reported) continue;
            // Stored before the cell is looked up, so a change counts as reported even when there
            // is no interface to send it for.
            reported = content;
            if (QAccessibleInterface* cell = BoardAccessible::Cell(this, col, row)) {
                QAccessibleEvent renamed(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&renamed);
            }
        }
    }
}

QString BoardCursor::CellContent(int col, int row) const {
    if (game == nullptr) return {};
    const auto c = static_cast<std::int16_t>(col);
    const auto r = static_cast<std::int16_t>(row);
    if (game->IsPlayerAt(c, r)) return QStringLiteral("cross");
    if (game->IsComputerAt(c, r)) return QStringLiteral("ring");
    return QStringLiteral("empty");
}

// Takes the column first but names the row first: (2, 1) gives "row 2, column 3".
QString BoardCursor::CellPlace(int col, int row) {
    return QStringLiteral("row %1, column %2").arg(row + 1).arg(col + 1);
}

void BoardCursor::DrawCursor(TCanvas& canvas) const {
    if (!CursorShown() || grid == nullptr) return;
    grid->PaintCell(canvas, static_cast<std::int16_t>(cursor.x()),
                    static_cast<std::int16_t>(cursor.y()), kCursorColour, false);
}

bool BoardCursor::event(QEvent* event) {
    // Tab and Shift+Tab would move the focus along the window's chain before
    // keyPressEvent saw them.
    if (event->type() == QEvent::KeyPress && BoardKey(static_cast<QKeyEvent&>(*event))) {
        // Accepted and not passed on, so neither Qt's focus chain nor the parent widget acts on
        // the same press.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool BoardCursor::BoardKey(QKeyEvent& press) {
    using GameKeys::Command;
    const auto command = GameKeys::CommandFor(GameKeys::Scope::Board, press);
    if (!command) return false;
    const int last = size - 1;
    const QPoint at = cursor;
    switch (*command) {
        case Command::LeaveBoard:
            emit Leave();
            return true;
        case Command::Play:
            // Held down, the key plays once; its repeats would only meet the
            // cell it has just filled.
            if (press.isAutoRepeat()) return true;
            // Set before Play goes out: the window's slot runs inside that emit and repaints at
            // once, and the frame should already be in that picture.
            keyUsed = true;
            emit CursorChanged();
            emit Play(cursor.x(), cursor.y());
            return true;
        case Command::CursorLeft:
            MoveCursor({std::max(at.x() - 1, 0), at.y()});
            break;
        case Command::CursorRight:
            // On a 3 x 3 board last is 2, so from column 2 this asks for min(3, 2) = 2 and
            // MoveCursor does nothing. The press still counts as handled.
            MoveCursor({std::min(at.x() + 1, last), at.y()});
            break;
        case Command::CursorUp:
            MoveCursor({at.x(), std::max(at.y() - 1, 0)});
            break;
        case Command::CursorDown:
            MoveCursor({at.x(), std::min(at.y() + 1, last)});
            break;
        case Command::RowStart:
            MoveCursor({0, at.y()});
            break;
        case Command::RowEnd:
            MoveCursor({last, at.y()});
            break;
        case Command::TopLeft:
            MoveCursor({0, 0});
            break;
        case Command::BottomRight:
            MoveCursor({last, last});
            break;
        case Command::FirstRow:
            MoveCursor({at.x(), 0});
            break;
        case Command::LastRow:
            MoveCursor({at.x(), last});
            break;
        default:
            return false;
    }
    // The first key after a mouse press brings the frame back even if the cursor was stopped at an
    // edge and MoveCursor emitted nothing.
    if (!keyUsed) {
        keyUsed = true;
        emit CursorChanged();
    }
    return true;
}

// Does not clamp, so callers pass a cell on the board. Accessibility hears of the move only while
// the board has the focus; a new game started from the button must not pull a screen reader over
// here.
void BoardCursor::MoveCursor(QPoint to) {
    if (to == cursor) return;
    cursor = to;
    emit CursorChanged();
    if (hasFocus()) FocusCursorCell();
}

void BoardCursor::FocusCursorCell() {
    if (QAccessibleInterface* cell = BoardAccessible::Cell(this, cursor.x(), cursor.y())) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

bool BoardCursor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == entrance && event->type() == QEvent::KeyPress &&
        GameKeys::CommandFor(GameKeys::Scope::ResetButton, static_cast<QKeyEvent&>(*event)) ==
            GameKeys::Command::EnterBoard) {
        // Set before the focus moves, so the frame can show as soon as the board has it. The key
        // only enters: a Left arrow here does not also move the cursor.
        keyUsed = true;
        setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BoardCursor::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit CursorChanged();
    // After Qt's own focus event for the board, which it sends once this returns.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The focus may have moved on before this queued call runs.
            if (hasFocus()) FocusCursorCell();
        },
        Qt::QueuedConnection);
}

void BoardCursor::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The frame goes because hasFocus() is now false; keyUsed is kept for the board's next focus.
    emit CursorChanged();
}
