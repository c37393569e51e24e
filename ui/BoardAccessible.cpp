/*
 * Presents the board to Qt's accessibility system as a table with one child object for each
 * square. Factory makes the table when Qt asks for the board's interface; the lookups by index,
 * position, focus or row and column all end in CellAt, which makes a cell once and then finds it
 * by its registered id. Cells read content, place and focus from the live board, but keep the
 * board size they were made for, which tells stale ones apart. Install has to run before the
 * board's interface is first asked for, and Rebuild after the board has changed size.
 */
#include "BoardAccessible.h"

#include "BoardCursor.h"
#include "GridObject.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace {

// One cell of the board's table.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(BoardCursor* board, int col, int row) : board(board), col(col), row(row) {}

    // False once the widget is gone or the board has another size than the one this cell was made
    // for, even if its column and row would still exist.
    bool isValid() const override { return board != nullptr && board->Size() == size; }
    // A cell has no QObject behind it, so Qt knows it by its registered id alone.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Table() ? Table()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return Table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return board->CellContent(col, row);
        if (t == QAccessible::Description) return BoardCursor::CellPlace(col, row);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || board->Grid() == nullptr) return {};
        const GridObject& grid = *board->Grid();
        // The cell's inside, between its grid lines, on the screen.
        const QPoint inside(grid.left + col * grid.cellWidth + 1,
                            grid.top + row * grid.cellHeight + 1);
        // The grid is laid out in the coordinates of the board's parent, so the parent does the
        // mapping. With left 5 and cells 30 wide, column 1 starts at 5 + 30 + 1 = 36 and is 29
        // wide.
        return QRect(board->parentWidget()->mapToGlobal(inside),
                     QSize(grid.cellWidth - 1, grid.cellHeight - 1));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // The cursor keeps the column in x and the row in y.
        state.focused = board->hasFocus() && board->Cursor() == QPoint(col, row);
        state.invisible = !board->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col; }
    int rowIndex() const override { return row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return Table(); }

    // Its index among the table's children; kept for a cell whose board has
    // since changed size, so that its removal can still be told.
    int Index() const { return row * size + col; }
    // Side of the board this cell was made for. CellAt sets it right after construction and
    // nothing updates it later, as isValid and Index rely on the old value.
    int size = 0;

private:
    QAccessibleInterface* Table() const {
        return board ? QAccessible::queryAccessibleInterface(board.data()) : nullptr;
    }

    // Turns null by itself when the widget is destroyed, which a cell still held by a screen
    // reader can then notice.
    QPointer<BoardCursor> board;
    int col;
    int row;
};

// Returning null leaves the object to the other installed factories. The widget check comes before
// the casts, since a class name alone does not prove the type.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("BoardCursor") && object->isWidgetType()) {
        return new BoardAccessible(static_cast<BoardCursor*>(object));
    }
    if (className == QLatin1String("TurnAnnouncement") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

// Null when Qt has no interface for the board or one of another type; callers have to check.
BoardAccessible* TableOf(BoardCursor* board) {
    return dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board));
}

}  // namespace

BoardAccessible::BoardAccessible(BoardCursor* board)
    : QAccessibleWidget(board, QAccessible::Table) {}

BoardAccessible::~BoardAccessible() {
    // Qt's registry holds the cells and this object just their ids, so they have to be deleted
    // explicitly.
    DropCells();
}

void BoardAccessible::Install() {
    // A static local is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

QAccessibleInterface* BoardAccessible::Cell(BoardCursor* board, int col, int row) {
    BoardAccessible* table = TableOf(board);
    return table ? table->CellAt(col, row) : nullptr;
}

// The order matters: the old cells are reported as destroyed while their interfaces still exist,
// then deleted, and then the new ones are made and reported. Without a table there is nothing to
// announce.
void BoardAccessible::Rebuild(BoardCursor* board) {
    BoardAccessible* table = TableOf(board);
    if (table == nullptr) return;
    for (const QAccessible::Id id : table->cells) {
        // This cell was never made, so there is no interface to report.
        if (id == 0) continue;
        QAccessibleEvent gone(QAccessible::accessibleInterface(id), QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
    }
    table->DropCells();
    const int n = board->Size();
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            QAccessibleEvent created(table->CellAt(col, row), QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&created);
        }
    }
    // The table's name contains the size, so it has changed too.
    QAccessibleEvent renamed(board, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void BoardAccessible::DropCells() {
    for (const QAccessible::Id id : cells) {
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    cells.clear();
    cellsSize = 0;
}

BoardCursor* BoardAccessible::Board() const {
    return static_cast<BoardCursor*>(widget());
}

// Squares outside the board give null before the cache is touched. A size change since the last
// call discards the old cells here as well, so an id is never looked up with the wrong row length.
// With n = 3, column 1 of row 2 has slot 2 * 3 + 1 = 7.
QAccessibleInterface* BoardAccessible::CellAt(int col, int row) const {
    const int n = Board()->Size();
    if (col < 0 || row < 0 || col >= n || row >= n) return nullptr;
    if (cellsSize != n) {
        const_cast<BoardAccessible*>(this)->DropCells();
        cells.assign(static_cast<std::size_t>(n * n), 0);
        cellsSize = n;
    }
    // A reference, so that the id assigned below is stored in the cache.
    QAccessible::Id& id = cells[static_cast<std::size_t>(row * n + col)];
    if (id == 0) {
        auto* cell = new CellAccessible(Board(), col, row);
        cell->size = n;
        id = QAccessible::registerAccessibleInterface(cell);
    }
    return QAccessible::accessibleInterface(id);
}

QAccessible::Role BoardAccessible::role() const {
    return QAccessible::Table;
}

QAccessible::State BoardAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    return state;
}

QString BoardAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const int n = Board()->Size();
        return QStringLiteral("Board, %1 by %1").arg(n);
    }
    return QAccessibleWidget::text(t);
}

int BoardAccessible::childCount() const {
    const int n = Board()->Size();
    return n * n;
}

// The reverse of the row-major slot: with n = 3, index 7 is column 7 % 3 = 1 and row 7 / 3 = 2.
QAccessibleInterface* BoardAccessible::child(int index) const {
    const int n = Board()->Size();
    if (index < 0 || index >= n * n) return nullptr;
    return CellAt(index % n, index / n);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    // A cell of an earlier board size still belongs to this table and gives its old index;
    // anything else gives -1.
    return cell != nullptr && cell->table() == this ? cell->Index() : -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    const GridObject* grid = Board()->Grid();
    if (grid == nullptr) return nullptr;
    // Screen coordinates go to the parent's, in which the grid is laid out. A point on a grid line
    // belongs to no cell and gives null.
    const QPoint local = Board()->parentWidget()->mapFromGlobal(QPoint(x, y));
    std::int16_t col = 0;
    std::int16_t row = 0;
    if (!grid->HitTest(static_cast<std::int16_t>(local.x()), static_cast<std::int16_t>(local.y()),
                       &col, &row)) {
        return nullptr;
    }
    return CellAt(col, row);
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    if (!Board()->hasFocus()) return nullptr;
    return CellAt(Board()->Cursor().x(), Board()->Cursor().y());
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The cast picks the table base within this object; a void pointer to the whole object would
    // be read wrongly by the caller.
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
    // Qt passes the row first, CellAt takes the column first.
    return CellAt(column, row);
}

QString BoardAccessible::columnDescription(int column) const {
    // Counted from 1 for the listener, so column 0 is read as "column 1".
    return QStringLiteral("column %1").arg(column + 1);
}

QString BoardAccessible::rowDescription(int row) const {
    return QStringLiteral("row %1").arg(row + 1);
}

int BoardAccessible::columnCount() const {
    return Board()->Size();
}

int BoardAccessible::rowCount() const {
    return Board()->Size();
}
