#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

class BoardCursor;
class QString;

// The board as screen readers see it: a table named "Board, N by N" whose N x N
// cells are named by what they hold ("empty", "cross", "ring") and described
// by their place ("row R, column C"), so that a reader that speaks a row of
// cells and then the focused cell's place gives the marks first. While the
// board has the keyboard focus, the cursor's cell is the focused child.
//
// Cells are made when first asked for and live until the board changes size
// or goes; Rebuild tells screen readers of the new cells.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardCursor* board);
    ~BoardAccessible() override;
    BoardAccessible(const BoardAccessible&) = delete;
    BoardAccessible& operator=(const BoardAccessible&) = delete;

    // Lets Qt build the interfaces of the board and of the turn announcement.
    static void Install();
    // The interface of a cell of board (col, row counted from 0).
    static QAccessibleInterface* Cell(BoardCursor* board, int col, int row);
    // After a change of the board's size: the old cells go, the new ones are
    // announced as created.
    static void Rebuild(BoardCursor* board);

    QAccessibleInterface* CellAt(int col, int row) const;
    BoardCursor* Board() const;

    // QAccessibleInterface
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int /*row*/) const override { return false; }
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

private:
    void DropCells();

    // The cells made so far, row-major, for a board of cellsSize; 0 where none.
    mutable std::vector<QAccessible::Id> cells;
    mutable int cellsSize = 0;
};
