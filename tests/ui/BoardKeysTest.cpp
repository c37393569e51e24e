// The board from the keyboard, on Qt's offscreen platform: how the focus moves
// between the Reset button and the board, the cursor's keys, a turn played by
// key, and the cursor's frame on the screen (run at several device pixel
// ratios through QT_SCALE_FACTOR).
#include "BoardCursor.h"
#include "GridObject.h"
#include "Korvel.h"
#include "KorvelGame.h"
#include "PaintBoard.h"
#include "TCanvas.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {

using BoardText::BoardRows;
using BoardText::Rows;

const QString kPlayerWins = QStringLiteral("Congratulations !\nYou won this game !!");

}  // namespace

class BoardKeysTest : public QObject, private FormFixture {
    Q_OBJECT

private:
    ModalAnswerer answerer;

    QWidget* Focus() { return QApplication::focusWidget(); }
    QPushButton* Button() { return form->findChild<QPushButton*>(QStringLiteral("ResetButton")); }
    BoardCursor* Board() { return form->findChild<BoardCursor*>(QStringLiteral("Board")); }
    void Activate() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void EnterBoard() {
        TapKey(*form, Qt::Key_Tab);
        QCOMPARE(Focus(), Board());
    }
    void Choose(const char* item) { Item(*form, item)->trigger(); }

    // The client area's picture is laid on the window's device pixels: its
    // first pixel is the window's device pixel Corner(), and a logical x or y of
    // the client area starts at DeviceX(x) or DeviceY(y) in it.
    double Ratio() { return form->windowHandle()->devicePixelRatio(); }
    QPoint Origin() { return form->centralWidget()->mapTo(form.get(), QPoint(0, 0)); }
    QPoint Corner() {
        return TCanvas::DeviceArea(QRect(Origin(), form->centralWidget()->size()), Ratio())
            .topLeft();
    }
    int DeviceX(int x) { return TCanvas::DeviceEdge(Origin().x() + x, Ratio()) - Corner().x(); }
    int DeviceY(int y) { return TCanvas::DeviceEdge(Origin().y() + y, Ratio()) - Corner().y(); }

    // The board's part of a picture of the client area, grid lines included
    // (the button beside it is the platform's drawing).
    QImage BoardPart(const QImage& client) {
        const GridObject& grid = *form->grid;
        return client.copy(
            QRect(QPoint(DeviceX(grid.left), DeviceY(grid.top)),
                  QPoint(DeviceX(grid.right + 1) - 1, DeviceY(grid.bottom + 1) - 1)));
    }
    // What the window shows of the board now.
    QImage Shown() {
        const auto* store = dynamic_cast<QImage*>(form->backingStore()->paintDevice());
        if (store == nullptr) qFatal("the window has no backing store image");
        const QRect area =
            TCanvas::DeviceArea(QRect(Origin(), form->centralWidget()->size()), Ratio());
        QImage picture = store->copy(area).convertToFormat(QImage::Format_RGB32);
        picture.setDevicePixelRatio(1.0);
        return BoardPart(picture);
    }

    // The board as its drawing makes it, without the cursor.
    QImage Drawn() {
        return BoardPart(RenderBoard(form->centralWidget()->size(), Ratio(), Origin(),
                                     form->boardSize, *form->grid, *form->game));
    }

private slots:
    void init() {
        QVERIFY(OpenForm());
        Activate();
    }
    void cleanup() { CloseForm(); }

    void keysOnTheButtonEnterTheBoardAndKeysOnTheBoardLeaveIt() {
        QCOMPARE(Focus(), Button());
        for (const Qt::Key key :
             {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
            TapKey(*form, key);
            QCOMPARE(Focus(), Board());
            QCOMPARE(Board()->Cursor(), QPoint(0, 0));  // entering moves no cursor
            TapKey(*form, Qt::Key_Escape);
            QCOMPARE(Focus(), Button());
        }
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Tab, Qt::NoModifier},
                                             {Qt::Key_Backtab, Qt::ShiftModifier},
                                             {Qt::Key_Escape, Qt::NoModifier}}) {
            EnterBoard();
            TapKey(*form, key, modifiers);
            QCOMPARE(Focus(), Button());
        }
    }

    void theButtonTakesTheFocusBackAfterClicksGamesMenusAndBoxes() {
        const std::vector<std::pair<const char*, std::function<void()>>> actions = {
            {"a click on a cell", [&] { ClickCell(*form, 2, 2); }},
            {"a click off the board", [&] { ClickClient(*form, QPoint(1, 1)); }},
            {"F2", [&] { TapKey(*form, Qt::Key_F2); }},
            {"Ctrl+N", [&] { TapKey(*form, Qt::Key_N, Qt::ControlModifier); }},
            {"a size", [&] { Choose("Size_5"); }},
            {"a level", [&] { Choose("Level_3"); }},
            {"who starts", [&] { Choose("Computerstarts1"); }},
            {"the rules", [&] { answerer.Run([&] { TapKey(*form, Qt::Key_F1); }); }},
            {"the About box",
             [&] {
                 answerer.Run([&] { Choose("Versionnumber1"); },
                              [](QWidget* box) { box->close(); });
             }},
        };
        for (const auto& [what, action] : actions) {
            EnterBoard();
            action();
            Activate();
            QVERIFY2(Focus() == Button(), what);
        }
        // A click plays its cell, and the board kept the cursor where it was.
        QCOMPARE(form->game->IsPlayerAt(2, 2), false);  // that game was reset since
        EnterBoard();
        TapKey(*form, Qt::Key_Right);
        // The computer opened this game at a random cell: a corner it left free.
        const int corner = form->game->IsComputerAt(4, 4) ? 0 : 4;
        ClickCell(*form, corner, 4);
        QVERIFY(form->game->IsPlayerAt(corner, 4));
        QCOMPARE(Focus(), Button());
        EnterBoard();
        QCOMPARE(Board()->Cursor(), QPoint(1, 0));
    }

    void cursorKeys_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("to");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        for (const int n : {3, 13}) {
            const int last = n - 1, mid = n / 2;
            const auto row = [&](const char* name, QPoint from, Qt::Key key, int modifiers,
                                 QPoint to) {
                QTest::addRow("%d: %s", n, name) << n << from << int(key) << modifiers << to;
            };
            row("left", {mid, mid}, Qt::Key_Left, none, {mid - 1, mid});
            row("right", {mid, mid}, Qt::Key_Right, none, {mid + 1, mid});
            row("up", {mid, mid}, Qt::Key_Up, none, {mid, mid - 1});
            row("down", {mid, mid}, Qt::Key_Down, none, {mid, mid + 1});
            row("left edge", {0, mid}, Qt::Key_Left, none, {0, mid});
            row("right edge", {last, mid}, Qt::Key_Right, none, {last, mid});
            row("top edge", {mid, 0}, Qt::Key_Up, none, {mid, 0});
            row("bottom edge", {mid, last}, Qt::Key_Down, none, {mid, last});
            row("home", {mid, 1}, Qt::Key_Home, none, {0, 1});
            row("end", {mid, 1}, Qt::Key_End, none, {last, 1});
            row("ctrl+home", {mid, last}, Qt::Key_Home, ctrl, {0, 0});
            row("ctrl+end", {1, 0}, Qt::Key_End, ctrl, {last, last});
            row("page up", {1, mid}, Qt::Key_PageUp, none, {1, 0});
            row("page down", {1, mid}, Qt::Key_PageDown, none, {1, last});
        }
    }
    void cursorKeys() {
        QFETCH(int, size);
        QFETCH(QPoint, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, to);
        if (size != 3) Choose(qPrintable(QStringLiteral("Size_%1").arg(size)));
        EnterBoard();
        // There from the top-left cell by single steps, then the key.
        for (int col = 0; col < from.x(); ++col)
            TapKey(*form, Qt::Key_Right);
        for (int row = 0; row < from.y(); ++row)
            TapKey(*form, Qt::Key_Down);
        QCOMPARE(Board()->Cursor(), from);
        TapKey(*form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Board()->Cursor(), to);
        QCOMPARE(Focus(), Board());
        QCOMPARE(form->game->freeCells, size * size);  // moving plays nothing
    }

    void spaceAndEnterPlayTheCursorsCellAsAClickDoes() {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            TapKey(*form, Qt::Key_F2);
            EnterBoard();
            TapKey(*form, Qt::Key_Down);
            TapKey(*form, Qt::Key_Right);
            PressKey(*form, key);
            // Held down: the repeats play nothing more.
            for (int repeat = 0; repeat < 3; ++repeat)
                PressKey(*form, key, {}, /*autoRepeat=*/true);
            ReleaseKey(*form, key);
            QVERIFY(form->game->IsPlayerAt(1, 1));
            QCOMPARE(form->game->freeCells, 7);  // the cross and the computer's reply
            QCOMPARE(ShownBoard(ClientPicture(*form), *form->grid, form->devicePixelRatio()),
                     BoardRows(*form->game));
            QCOMPARE(Focus(), Board());
            // An occupied cell: nothing happens.
            TapKey(*form, key);
            QCOMPARE(form->game->freeCells, 7);
        }
        // The winning move by key shows the message, and the button has the
        // focus once it is closed, so that Enter starts the next game.
        BoardText::SetBoard(*form->game, Rows{"PP.", "CC.", "..."});
        TapKey(*form, Qt::Key_Up);
        TapKey(*form, Qt::Key_End);
        QCOMPARE(answerer.Run([&] { TapKey(*form, Qt::Key_Space); }), QStringList{kPlayerWins});
        Activate();
        QCOMPARE(Focus(), Button());
        TapKey(*form, Qt::Key_Return);
        QCOMPARE(BoardRows(*form->game), BoardText::Empty(3));
        // A new game starts the cursor at the top-left cell again.
        EnterBoard();
        QCOMPARE(Board()->Cursor(), QPoint(0, 0));
    }

    void theCursorIsDrawnOnlyWithTheFocusAndAfterAKey() {
        for (const int n : {3, 13}) {
            if (n == 13) Choose("Size_13");
            // Both marks beside and under the cursor, on the cells it visits.
            Rows rows = BoardText::Empty(n);
            rows[0][0] = 'P';
            rows[0][1] = 'C';
            rows[1][1] = 'P';
            rows[1][0] = 'C';
            BoardText::SetBoard(*form->game, rows);
            form->centralWidget()->repaint();
            const QImage plain = Drawn();
            QCOMPARE(Shown(), plain);
            EnterBoard();
            for (const QPoint cell : {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1), QPoint(0, 1)}) {
                while (Board()->Cursor().x() < cell.x())
                    TapKey(*form, Qt::Key_Right);
                while (Board()->Cursor().x() > cell.x())
                    TapKey(*form, Qt::Key_Left);
                while (Board()->Cursor().y() < cell.y())
                    TapKey(*form, Qt::Key_Down);
                QApplication::processEvents();  // the repaint the move asked for
                const QImage shown = Shown();
                QCOMPARE(shown.size(), plain.size());
                const GridObject& grid = *form->grid;
                const int left = grid.left + cell.x() * grid.cellWidth;
                const int top = grid.top + cell.y() * grid.cellHeight;
                // In the board's part, which starts at its top-left line.
                const QPoint origin(DeviceX(grid.left), DeviceY(grid.top));
                // The frame: the ring of pixels just inside the cell's lines,
                // whole device pixels of them, in a colour of its own; every
                // other pixel as the board draws without it.
                const auto area = [&](int first, int last) {  // logical insets
                    return QRect(QPoint(DeviceX(left + first), DeviceY(top + first)),
                                 QPoint(DeviceX(left + grid.cellWidth - last + 1) - 1,
                                        DeviceY(top + grid.cellHeight - last + 1) - 1))
                        .translated(-origin);
                };
                const QRect outer = area(1, 1);
                const QRect inner = area(2, 2);
                const QRgb cursorColour = shown.pixel(outer.topLeft());
                for (const QRgb board : {0x000000u, 0xFFFFFFu, 0xFF0000u, 0x0000FFu})
                    QVERIFY((cursorColour & 0xFFFFFF) != board);
                for (int y = 0; y < shown.height(); ++y) {
                    for (int x = 0; x < shown.width(); ++x) {
                        const bool frame = outer.contains(x, y) && !inner.contains(x, y);
                        if (frame) {
                            QVERIFY2(plain.pixel(x, y) == 0xFFFFFFFF,
                                     qPrintable(QStringLiteral("the frame covers a mark or line "
                                                               "at %1, %2")
                                                    .arg(x)
                                                    .arg(y)));
                        }
                        if (shown.pixel(x, y) != (frame ? cursorColour : plain.pixel(x, y))) {
                            QFAIL(qPrintable(QStringLiteral("size %1, cell %2,%3: pixel %4, %5")
                                                 .arg(n)
                                                 .arg(cell.x())
                                                 .arg(cell.y())
                                                 .arg(x)
                                                 .arg(y)));
                        }
                    }
                }
            }
            // Gone with the focus, and with a mouse press, until the next key.
            TapKey(*form, Qt::Key_Escape);
            QApplication::processEvents();
            QCOMPARE(Shown(), plain);
            EnterBoard();
            QApplication::processEvents();
            QVERIFY(Shown() != plain);
            QTest::mousePress(form->centralWidget(), Qt::LeftButton, {}, QPoint(1, 1));
            QApplication::processEvents();
            QCOMPARE(Shown(), plain);
            QCOMPARE(Focus(), Board());  // a press on the client area takes no focus
            TapKey(*form, Qt::Key_Home);
            QApplication::processEvents();
            QVERIFY(Shown() != plain);
            // The click that the release makes takes the keyboard to the button.
            QTest::mousePress(form->centralWidget(), Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseRelease(form->centralWidget(), Qt::LeftButton, {}, QPoint(1, 1));
            QCOMPARE(Focus(), Button());
            QApplication::processEvents();
            QCOMPARE(Shown(), plain);
        }
    }

    void enterOnTheHighlightedWhoStartsItemActsAsAClick() {
        auto* bar = form->menuBar();
        // From the Size menu opened by Alt+S, or from the menu bar that Alt
        // alone puts the keyboard on: two steps right highlight the item.
        for (const auto& [key, byAlt] :
             {std::pair{Qt::Key_Return, false}, {Qt::Key_Space, false}, {Qt::Key_Return, true}}) {
            const bool before = form->computerStarts;
            EnterBoard();
            if (byAlt) {
                PressKey(*form, Qt::Key_Alt);
                ReleaseKey(*form, Qt::Key_Alt, Qt::AltModifier);
            } else {
                TapKey(*form, Qt::Key_S, Qt::AltModifier);
                QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            }
            QCOMPARE(bar->activeAction(), form->findChild<QMenu*>("SizeMenu")->menuAction());
            TapKey(*form, Qt::Key_Right);
            TapKey(*form, Qt::Key_Right);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
            QCOMPARE(bar->activeAction(), Item(*form, "Computerstarts1"));
            TapKey(*form, key);
            QCOMPARE(form->computerStarts, !before);
            QCOMPARE(Item(*form, "Computerstarts1")->text(), form->computerStarts
                                                                 ? QStringLiteral("Computer starts")
                                                                 : QStringLiteral("Player starts"));
            QCOMPARE(bar->activeAction(), nullptr);
            QCOMPARE(Focus(), Button());
        }
        // The computer opened the untouched board at the first switch.
        QCOMPARE(form->game->freeCells, 8);
        Item(*form, "Computerstarts1")->trigger();  // back to the player starting
        // An item the mouse highlights leaves the key to the focused button.
        // Space, not Enter: Enter was just released on the button, and the
        // button takes a press of the key released last, at the same time,
        // for a repeat of it, which a quick test can make.
        const bool before = form->computerStarts;
        const QPointF over = bar->actionGeometry(Item(*form, "Computerstarts1")).center();
        QMouseEvent move(QEvent::MouseMove, over, bar->mapToGlobal(over), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QTRY_COMPARE(bar->activeAction(), Item(*form, "Computerstarts1"));
        TapKey(*form, Qt::Key_Space);
        QCOMPARE(form->computerStarts, before);
        QCOMPARE(form->game->freeCells, 9);  // a new game, which the computer did not open
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BoardKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BoardKeysTest.moc"
