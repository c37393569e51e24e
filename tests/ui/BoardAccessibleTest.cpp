// The board as a screen reader sees it, through Qt's accessibility interfaces
// and the events the window sends (run by WithAccessibilityBus.sh, as Qt sends
// them only with a screen reader's bus to send them to): the table, its
// cells, the focused cell, what each turn tells, and the tree after a new game
// and a change of size.
#include "BoardCursor.h"
#include "Korvel.h"
#include "KorvelGame.h"
#include "Random.h"
#include "UiTestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QTest>

#include <vector>

namespace {

using BoardText::Rows;

// What the window told accessibility, event by event.
struct Heard {
    // Name and description are copied when the event arrives, so a record can still be read after
    // its cell has gone, as the old cells do on a change of size.
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QString description;
};
// Qt takes the update handler as a plain function with no context argument, so this pointer is how
// Listen reaches the test's list. It is null outside the span from initTestCase to
// cleanupTestCase, and Listen then records nothing.
std::vector<Heard>* heard = nullptr;

void Listen(QAccessibleEvent* event) {
    if (heard == nullptr) return;
    QAccessibleInterface* iface = event->accessibleInterface();
    // Without an interface there is no role or text to record, so such an event is left out.
    if (iface == nullptr) return;
    heard->push_back({event->type(), iface->role(), iface->text(QAccessible::Name),
                      iface->text(QAccessible::Description)});
}

}  // namespace

// Drives the form with keys, clicks and menu actions, then checks two things against each other:
// the tree that the accessibility interfaces give when asked, and the events that Listen gathered
// in `events`. Qt Test calls init and cleanup around each test and each data row, so every one of
// them starts on a newly opened form with an empty list. QObject has to stay the first base, as
// moc requires.
class BoardAccessibleTest : public QObject, private FormFixture {
    Q_OBJECT

private:
    ModalAnswerer answerer;
    // Filled by Listen through `heard`. A test clears it just before the action it examines, so
    // that what came earlier is not counted.
    std::vector<Heard> events;

    // Looked up at each call rather than kept, since init opens the form anew for each test.
    BoardCursor* Board() { return form->findChild<BoardCursor*>(QStringLiteral("Board")); }
    QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(Board()); }
    // A failed QVERIFY returns only from this helper, not from its caller; Qt Test still records
    // the failure.
    void Activate() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void SetSize(int n) {
        // Asking for the present size triggers nothing, so no events come from it. Otherwise the
        // menu action is found by name, such as Size_13 for 13.
        if (n != form->boardSize)
            Item(*form, qPrintable(QStringLiteral("Size_%1").arg(n)))->trigger();
    }
    // Returns copies in the order they were heard, so a result outlives a later events.clear().
    std::vector<Heard> Of(QAccessible::Event type) const {
        std::vector<Heard> found;
        for (const Heard& event : events) {
            if (event.type == type) found.push_back(event);
        }
        return found;
    }
    // The texts the notifications spoke, in order.
    QStringList Spoken() const {
        QStringList spoken;
        for (const Heard& event : Of(QAccessible::ObjectShow)) {
            // A spoken text arrives as the showing of an object with the Notification role;
            // objects of other roles that are shown are passed over.
            if (event.role == QAccessible::Notification) spoken << event.name;
        }
        return spoken;
    }

private slots:
    void initTestCase() {
        // The bridge switches on once it has found the accessibility bus.
        QTRY_VERIFY2(QAccessible::isActive(), "no accessibility: run with WithAccessibilityBus.sh");
        // The pointer is set before the handler is installed, and cleanupTestCase undoes the two
        // in the reverse order, so the handler is never installed without a list.
        heard = &events;
        QAccessible::installUpdateHandler(Listen);
    }
    void cleanupTestCase() {
        QAccessible::installUpdateHandler(nullptr);
        heard = nullptr;
    }
    void init() {
        QVERIFY(OpenForm());
        Activate();
        // Opening and activating the form send events of their own, which must not count towards a
        // test.
        events.clear();
    }
    void cleanup() { CloseForm(); }

    // Shared by the tests that run at two sizes. The form opens at 3, so that row leaves the board
    // as it is, while 13 goes through a change of size. Qt Test does not run this slot as a test,
    // because its name ends in _data.
    void sizes_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("3") << 3;
        QTest::newRow("13") << 13;
    }

    void theBoardIsATableOfCellsNamedByTheirContent_data() { sizes_data(); }
    void theBoardIsATableOfCellsNamedByTheirContent() {
        QFETCH(int, size);
        SetSize(size);
        Rows rows = BoardText::Empty(size);
        // The two marks are placed so that swapped rows and columns would show: at size 3 the
        // cross is at row 1, column 2 and the ring at row 2, column 0, counted from 0, and the
        // mirrored cells are both empty.
        rows[1][2] = 'P';
        rows[size - 1][0] = 'C';
        BoardText::SetBoard(*form->game, rows);

        QAccessibleInterface* table = Table();
        QVERIFY(table != nullptr);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Board, %1 by %1").arg(size));
        QVERIFY(table->state().focusable);
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells != nullptr);
        QCOMPARE(cells->rowCount(), size);
        QCOMPARE(cells->columnCount(), size);
        QCOMPARE(table->childCount(), size * size);
        // The board is a child of the window's tree.
        QAccessibleInterface* parent = table->parent();
        QVERIFY(parent != nullptr);
        QVERIFY(parent->indexOfChild(table) >= 0);

        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) {
                QAccessibleInterface* cell = cells->cellAt(row, col);
                QVERIFY(cell != nullptr);
                // Children are numbered row by row: at size 13 the cross at row 1, column 2 is
                // child 15. Both ways of asking must give the same interface object, not merely an
                // equal one.
                QCOMPARE(table->child(row * size + col), cell);
                QCOMPARE(table->indexOfChild(cell), row * size + col);
                QCOMPARE(cell->parent(), table);
                QCOMPARE(cell->role(), QAccessible::Cell);
                const char mark = rows[row][col];
                QCOMPARE(cell->text(QAccessible::Name), mark == 'P'   ? QStringLiteral("cross")
                                                        : mark == 'C' ? QStringLiteral("ring")
                                                                      : QStringLiteral("empty"));
                // The description counts from 1 and the interface's indexes below from 0, so
                // indexes 1 and 2 read as "row 2, column 3".
                QCOMPARE(cell->text(QAccessible::Description),
                         QStringLiteral("row %1, column %2").arg(row + 1).arg(col + 1));
                QAccessibleTableCellInterface* place = cell->tableCellInterface();
                QVERIFY(place != nullptr);
                QCOMPARE(place->rowIndex(), row);
                QCOMPARE(place->columnIndex(), col);
                QCOMPARE(place->table(), table);
                QVERIFY(cell->state().focusable);
                QVERIFY(!cell->state().focused);
                // Where it is on the screen, and found there again.
                const QRect rect = cell->rect();
                QVERIFY(!rect.isEmpty());
                QCOMPARE(table->childAt(rect.center().x(), rect.center().y()), cell);
            }
        }
        QCOMPARE(table->focusChild(), nullptr);  // the button has the focus
    }

    void theCursorsCellIsTheFocus_data() { sizes_data(); }
    void theCursorsCellIsTheFocus() {
        QFETCH(int, size);
        SetSize(size);
        QAccessibleTableInterface* cells = Table()->tableInterface();
        // Drops the events of the change of size before the focus is followed.
        events.clear();
        TapKey(*form, Qt::Key_Tab);
        QTRY_VERIFY(!Of(QAccessible::Focus).empty());
        // Entering: the focus lands on the cursor's cell, after the board's own.
        QTRY_COMPARE(Of(QAccessible::Focus).back().role, QAccessible::Cell);
        QCOMPARE(Of(QAccessible::Focus).back().description, QStringLiteral("row 1, column 1"));
        QCOMPARE(Table()->focusChild(), cells->cellAt(0, 0));
        QVERIFY(cells->cellAt(0, 0)->state().focused);
        // Every move: one focus event, for the new cell; none at an edge.
        const std::vector<std::pair<Qt::Key, QString>> moves = {
            {Qt::Key_Right, QStringLiteral("row 1, column 2")},
            {Qt::Key_Down, QStringLiteral("row 2, column 2")},
            {Qt::Key_PageDown, QStringLiteral("row %1, column 2").arg(size)},
            {Qt::Key_End, QStringLiteral("row %1, column %1").arg(size)},
        };
        // Each move starts where the last one ended. At size 3 the cursor goes from row 1, column
        // 1 to column 2, then to row 2, to row 3 and to column 3, so even on the smallest board
        // each key changes the cell and must send its one event.
        for (const auto& [key, place] : moves) {
            events.clear();
            TapKey(*form, key);
            QCOMPARE(Of(QAccessible::Focus).size(), std::size_t{1});
            QCOMPARE(Of(QAccessible::Focus)[0].description, place);
            QCOMPARE(Of(QAccessible::Focus)[0].name, QStringLiteral("empty"));
        }
        QCOMPARE(Table()->focusChild(), cells->cellAt(size - 1, size - 1));
        QVERIFY(!cells->cellAt(0, 0)->state().focused);
        events.clear();
        // The cursor is in the last column already, so this key has nowhere to go.
        TapKey(*form, Qt::Key_Right);
        QVERIFY(Of(QAccessible::Focus).empty());
        // Back on the button, no cell has the focus.
        TapKey(*form, Qt::Key_Escape);
        QCOMPARE(Table()->focusChild(), nullptr);
        QVERIFY(!cells->cellAt(size - 1, size - 1)->state().focused);
    }

    void eachTurnTellsWhatWasPlayed() {
        // The player's cross and the computer's reply, by key and by click.
        KorvelRandom::Seed(7);
        TapKey(*form, Qt::Key_Tab);
        TapKey(*form, Qt::Key_Down);
        TapKey(*form, Qt::Key_Right);
        TapKey(*form, Qt::Key_Space);
        // Nine cells less the cross and the ring: the computer has replied by the time the key
        // returns.
        QCOMPARE(form->game->freeCells, 7);
        QPoint ring(-1, -1);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The ring's place depends on the draw, so it is read from the game. IsComputerAt
                // takes the column first, cellAt the row first.
                if (form->game->IsComputerAt(col, row)) ring = QPoint(col, row);
            }
        }
        QCOMPARE(Spoken(), QStringList{QStringLiteral("Cross on row 2, column 2. The computer "
                                                      "put a ring on row %1, column %2.")
                                           .arg(ring.y() + 1)
                                           .arg(ring.x() + 1)});
        // The cells' names follow the marks, and say so.
        QAccessibleTableInterface* cells = Table()->tableInterface();
        QCOMPARE(cells->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("cross"));
        QCOMPARE(cells->cellAt(ring.y(), ring.x())->text(QAccessible::Name),
                 QStringLiteral("ring"));
        QStringList renamed;
        for (const Heard& event : Of(QAccessible::NameChanged)) {
            if (event.role == QAccessible::Cell) renamed << event.description + ": " + event.name;
        }
        QStringList expected{
            QStringLiteral("row 2, column 2: cross"),
            QStringLiteral("row %1, column %2: ring").arg(ring.y() + 1).arg(ring.x() + 1)};
        // The order in which the two cells report their new names is not part of the check, so
        // both lists are sorted.
        renamed.sort();
        expected.sort();
        QCOMPARE(renamed, expected);

        // A move that wins tells only the cross, and the message follows.
        BoardText::SetBoard(*form->game, Rows{"PP.", "CC.", "..."});
        events.clear();
        // Column 2 of row 0 completes the top row. ClickCell counts from 0 with the column first,
        // so the text says row 1, column 3.
        QCOMPARE(answerer.Run([&] { ClickCell(*form, 2, 0); }),
                 QStringList{QStringLiteral("Congratulations !\nYou won this game !!")});
        QCOMPARE(Spoken(), QStringList{QStringLiteral("Cross on row 1, column 3.")});

        // The computer's winning move and its opening move are told too.
        TapKey(*form, Qt::Key_F2);
        // The computer lacks only row 2, column 3 to fill its row, and the player's click at row
        // 3, column 2 completes no line, so the reply wins.
        BoardText::SetBoard(*form->game, Rows{"P.P", "CC.", "P.."});
        Item(*form, "Level_1")->trigger();
        events.clear();
        QCOMPARE(answerer.Run([&] { ClickCell(*form, 1, 2); }),
                 QStringList{QStringLiteral("Sorry for you !\nBut I have won this game !!")});
        QCOMPARE(Spoken(), QStringList{QStringLiteral("Cross on row 3, column 2. The computer put "
                                                      "a ring on row 2, column 3.")});
        events.clear();
        Item(*form, "Computerstarts1")->trigger();  // on a board that holds marks: no move
        QVERIFY(Spoken().isEmpty());
        // The new game is the first empty board since the computer was set to start, so now it
        // opens. Its cell depends on the draw, and only the beginning of the text is compared.
        TapKey(*form, Qt::Key_F2);
        QCOMPARE(Spoken().size(), 1);
        QVERIFY(Spoken()[0].startsWith(QStringLiteral("The computer put a ring on row ")));
    }

    void aNewGameAndANewSizeKeepTheTreeTrue() {
        TapKey(*form, Qt::Key_Tab);
        // Puts marks on the board, so that the new game has something to clear.
        TapKey(*form, Qt::Key_Space);
        TapKey(*form, Qt::Key_F2);
        // Taken once and used through both changes of size: the table's interface has to outlast
        // its cells.
        QAccessibleTableInterface* cells = Table()->tableInterface();
        for (int index = 0; index < 9; ++index)
            QCOMPARE(Table()->child(index)->text(QAccessible::Name), QStringLiteral("empty"));
        QCOMPARE(cells->rowCount(), 3);

        for (const int size : {13, 4}) {
            const int before = form->boardSize;
            QAccessibleInterface* oldCell = cells->cellAt(before - 1, before - 1);
            // The id is taken while the cell exists. After the change `oldCell` must not be used,
            // but the id can still be looked up, and must then give null.
            const QAccessible::Id oldId = QAccessible::uniqueId(oldCell);
            events.clear();
            SetSize(size);
            // The old cells are gone, and every new one was announced.
            QCOMPARE(QAccessible::accessibleInterface(oldId), nullptr);
            const auto created = Of(QAccessible::ObjectCreated);
            QCOMPARE(created.size(), std::size_t(size * size));
            QStringList places;
            for (const Heard& event : created) {
                QCOMPARE(event.role, QAccessible::Cell);
                places << event.description;
            }
            QCOMPARE(places.front(), QStringLiteral("row 1, column 1"));
            QCOMPARE(places.back(), QStringLiteral("row %1, column %1").arg(size));
            // removeDuplicates returns how many entries it removed. With the count checked above,
            // 169 for size 13 and 16 for size 4, zero means that no cell was announced twice.
            QCOMPARE(places.removeDuplicates(), 0);
            QCOMPARE(Table()->text(QAccessible::Name), QStringLiteral("Board, %1 by %1").arg(size));
            QCOMPARE(cells->rowCount(), size);
            QCOMPARE(Table()->childCount(), size * size);
            QVERIFY(cells->cellAt(size - 1, size - 1)->isValid());
            // Row `size` is one past the last, and asking for it must give null rather than a
            // cell.
            QCOMPARE(cells->cellAt(size, 0), nullptr);
        }
    }
};

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Declared after the application, so it is destroyed first.
    BoardAccessibleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BoardAccessibleTest.moc"
