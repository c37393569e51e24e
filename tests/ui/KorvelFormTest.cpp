// The main window and the About box on Qt's offscreen platform: layout, turns,
// messages, menus and help, driven through the window's own events and read
// back from its pixels and its engine.
#include "About.h"
#include "GridObject.h"
#include "Korvel.h"
#include "KorvelGame.h"
#include "MainIcon.h"
#include "Random.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QTest>

#include <vector>

namespace {

using BoardText::BoardRows;
using BoardText::Rows;

const QString kPlayerWins = QStringLiteral("Congratulations !\nYou won this game !!");
const QString kComputerWins = QStringLiteral("Sorry for you !\nBut I have won this game !!");
const QString kDraw = QStringLiteral("Well, this game is a draw.\nNobody wins.");

QStringList Texts(const QList<QAction*>& items) {
    QStringList texts;
    for (QAction* item : items)
        texts << item->text();
    return texts;
}

// The column and row of the first cell, in reading order, that holds text.
QPoint FirstCell(const Rows& rows, char text) {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const auto col = rows[row].find(text);
        if (col != std::string::npos) return QPoint(static_cast<int>(col), row);
    }
    qFatal("no cell holds '%c'", text);
}

// Records, at every paint of the client area, how many cells were free.
class PaintRecorder : public QObject {
public:
    PaintRecorder(QWidget* client, const TKorvelForm& form) : form(form) {
        client->installEventFilter(this);
    }
    std::vector<int> freeCellsAtPaint;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) freeCellsAtPaint.push_back(form.game->freeCells);
        return false;
    }

private:
    const TKorvelForm& form;
};

}  // namespace

class KorvelFormTest : public QObject, private FormFixture {
    Q_OBJECT

private:
    ModalAnswerer answerer;

    QStringList Messages(const std::function<void()>& action) { return answerer.Run(action); }
    void Choose(const char* item) { Item(*form, item)->trigger(); }
    Rows Shown() { return ShownBoard(ClientPicture(*form), *form->grid); }
    // As the desktop makes the window active again when a box it opened closes.
    void Activate() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

private slots:
    void init() { QVERIFY(OpenForm()); }
    void cleanup() { CloseForm(); }

    void startsWithDefaultsAndTheDesignedMenus() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Korvel Game"));
        QCOMPARE(form->objectName(), QStringLiteral("KorvelForm"));
        QCOMPARE(form->pos(), QPoint(314, 236));
        QCOMPARE(form->boardSize, 3);
        QCOMPARE(form->level, 0);
        QCOMPARE(form->computerStarts, false);
        QCOMPARE(BoardRows(*form->game), BoardText::Empty(3));
        QCOMPARE(CheckedItems(*form), (QStringList{"Level_0", "Size_3"}));

        auto* menuBar = form->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
        QVERIFY(menuBar != nullptr);
        QCOMPARE(form->menuBar(), menuBar);
        QCOMPARE(Texts(menuBar->actions()),
                 (QStringList{"Size", "Level", "Player starts", "Help"}));
        QCOMPARE(menuBar->actions().at(2), Item(*form, "Computerstarts1"));
        QVERIFY(menuBar->actions().at(2)->menu() == nullptr);

        auto* sizeMenu = form->findChild<QMenu*>(QStringLiteral("SizeMenu"));
        auto* levelMenu = form->findChild<QMenu*>(QStringLiteral("LevelMenu"));
        auto* helpMenu = form->findChild<QMenu*>(QStringLiteral("Help1"));
        QVERIFY(sizeMenu && levelMenu && helpMenu);
        QStringList sizes, sizeNames, levels, levelNames;
        for (int n = 3; n <= 13; ++n) {
            sizes << QString::number(n);
            sizeNames << QStringLiteral("Size_%1").arg(n);
        }
        for (int n = 0; n <= 8; ++n) {
            levels << QString::number(n);
            levelNames << QStringLiteral("Level_%1").arg(n);
        }
        QCOMPARE(Texts(sizeMenu->actions()), sizes);
        QCOMPARE(Texts(levelMenu->actions()), levels);
        QStringList names;
        for (QAction* item : sizeMenu->actions())
            names << item->objectName();
        QCOMPARE(names, sizeNames);
        names.clear();
        for (QAction* item : levelMenu->actions())
            names << item->objectName();
        QCOMPARE(names, levelNames);
        QCOMPARE(Texts(helpMenu->actions()), (QStringList{"Version number", "How to play ?"}));
        QCOMPARE(helpMenu->actions().at(0), Item(*form, "Versionnumber1"));
        QCOMPARE(helpMenu->actions().at(1), Item(*form, "Howtoplay1"));
        for (QAction* item : menuBar->actions() + sizeMenu->actions() + levelMenu->actions() +
                                 helpMenu->actions()) {
            QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->text()));
            QVERIFY2(item->actionGroup() == nullptr, qPrintable(item->text()));
        }

        // Every item of the menu bar stays in view (none is folded behind an
        // overflow button) at the narrowest window, with either caption.
        QVERIFY(menuBar->sizeHint().width() <= form->width());
        Choose("Computerstarts1");
        QVERIFY(menuBar->sizeHint().width() <= form->width());

        auto* button = form->findChild<QPushButton*>(QStringLiteral("ResetButton"));
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QStringLiteral("Reset The Game"));
        QCOMPARE(button->size(), QSize(97, 25));
        QCOMPARE(button->parentWidget(), form->centralWidget());
        QVERIFY(!form->windowIcon().isNull());
    }

    void layout_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("boardLeft");
        QTest::addColumn<int>("buttonLeft");
        QTest::addColumn<int>("buttonTop");
        const int table[][5] = {
            {3, 230, 68, 66, 102}, {4, 230, 55, 66, 128}, {5, 230, 43, 66, 152},
            {6, 230, 32, 66, 174}, {7, 230, 22, 66, 194}, {8, 230, 13, 66, 212},
            {9, 230, 5, 66, 228},  {10, 240, 3, 71, 242}, {11, 252, 3, 77, 254},
            {12, 262, 3, 82, 264}, {13, 270, 3, 86, 272},
        };
        for (const auto& row : table) {
            QTest::addRow("N=%d", row[0]) << row[0] << row[1] << row[2] << row[3] << row[4];
        }
    }
    void layout() {
        QFETCH(int, n);
        QFETCH(int, windowWidth);
        QFETCH(int, boardLeft);
        QFETCH(int, buttonLeft);
        QFETCH(int, buttonTop);
        const QPoint origin = form->pos();
        Choose(qPrintable(QStringLiteral("Size_%1").arg(n)));

        const int cell = 33 - n;
        QCOMPARE(form->boardSize, n);
        QCOMPARE(form->game->size, n);
        QCOMPARE(CheckedItems(*form), (QStringList{"Level_0", QStringLiteral("Size_%1").arg(n)}));
        const GridObject& grid = *form->grid;
        QCOMPARE(grid.left, boardLeft);
        QCOMPARE(grid.top, 5);
        QCOMPARE(grid.columns, n);
        QCOMPARE(grid.rows, n);
        QCOMPARE(grid.cellWidth, cell);
        QCOMPARE(grid.cellHeight, cell);
        auto* button = form->findChild<QPushButton*>(QStringLiteral("ResetButton"));
        QCOMPARE(button->geometry(), QRect(buttonLeft, buttonTop, 97, 25));
        QCOMPARE(form->centralWidget()->size(), QSize(windowWidth - 3, buttonTop + 25 + 5));
        // Fixed size, and the top-left corner stays where the window opened.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->pos(), origin);

        // The picture agrees: the board's corners are black grid pixels, just
        // outside them is the window's face colour, and every cell is empty.
        const QImage picture = ClientPicture(*form);
        const QRgb face = picture.pixel(1, 1);
        QCOMPARE(picture.pixel(boardLeft, 5), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(boardLeft + n * cell, 5 + n * cell), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(boardLeft - 1, 4), face);
        QCOMPARE(picture.pixel(boardLeft + n * cell + 1, 6 + n * cell), face);
        QCOMPARE(ShownBoard(picture, grid), BoardText::Empty(n));
    }

    void aTurnShowsTheCrossThenTheComputersRing() {
        // The same seed must make the same reply in a bare engine.
        Korvel replay(3, false);
        KorvelRandom::Seed(2024);
        QVERIFY(replay.PlayerMove(1, 1));
        replay.ComputerMove();

        PaintRecorder paints(form->centralWidget(), *form);
        KorvelRandom::Seed(2024);
        QCOMPARE(Messages([&] { ClickCell(*form, 1, 1); }), QStringList());
        QCOMPARE(BoardRows(*form->game), BoardRows(replay));
        QCOMPARE(Shown(), BoardRows(replay));
        QCOMPARE(BoardText::Marks(BoardRows(replay), 'C'), 1);
        // Painted at once after each move: the cross before the computer moved.
        QVERIFY(paints.freeCellsAtPaint.size() >= 2);
        QCOMPARE(paints.freeCellsAtPaint[0], 8);
        QCOMPARE(paints.freeCellsAtPaint[1], 7);
    }

    void clicksThatDoNothing() {
        // One turn first, so that there is an occupied cell of each side.
        KorvelRandom::Seed(7);
        ClickCell(*form, 0, 0);
        const Rows before = BoardRows(*form->game);
        const QPoint computerCell = FirstCell(before, 'C'), firstFree = FirstCell(before, '.');
        const GridObject& grid = *form->grid;
        QWidget* client = form->centralWidget();
        const QPoint freeCell = CellCentre(grid, firstFree.x(), firstFree.y());

        const struct {
            const char* what;
            std::function<void()> act;
        } cases[] = {
            {"inner grid line",
             [&] {
                 ClickClient(*form, {grid.left + 30, grid.top + 45});
             }},
            {"border line",
             [&] {
                 ClickClient(*form, {grid.left + 15, grid.top});
             }},
            {"outside the board",
             [&] {
                 ClickClient(*form, {2, 2});
             }},
            {"below the board",
             [&] {
                 ClickClient(*form, {grid.left + 15, grid.bottom + 3});
             }},
            {"the player's cell", [&] { ClickCell(*form, 0, 0); }},
            {"the computer's cell", [&] { ClickCell(*form, computerCell.x(), computerCell.y()); }},
            {"right button",
             [&] { QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, freeCell); }},
            {"press without release",
             [&] { QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, freeCell); }},
            {"release outside the window",
             [&] {
                 QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, freeCell);
                 QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, {-10, -10});
             }},
            {"release without press",
             [&] { QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, freeCell); }},
            {"right press, left release",
             [&] {
                 QTest::mousePress(client, Qt::RightButton, Qt::NoModifier, freeCell);
                 QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, freeCell);
             }},
        };
        for (const auto& c : cases) {
            // Each case starts from a finished click (outside the board).
            ClickClient(*form, {2, 2});
            PaintRecorder paints(client, *form);
            QCOMPARE(Messages(c.act), QStringList());
            QVERIFY2(BoardRows(*form->game) == before, c.what);
            QVERIFY2(paints.freeCellsAtPaint.empty(), c.what);
        }
        QCOMPARE(Shown(), before);
        // A click still plays after all that.
        ClickClient(*form, freeCell);
        QCOMPARE(form->game->freeCells, 5);
    }

    void outcomes_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("level");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Rows>("after");
        // The computer does not answer a winning move.
        QTest::newRow("player wins") << Rows{"PP.", "CC.", "..."} << 0 << QPoint(2, 0)
                                     << kPlayerWins << Rows{"PPP", "CC.", "..."};
        // Level 1 completes its own line before it blocks the player's.
        QTest::newRow("computer wins") << Rows{"P..", "CC.", "..P"} << 1 << QPoint(0, 2)
                                       << kComputerWins << Rows{"P..", "CCC", "P.P"};
        // Every line holds both marks, with a cell still free: the computer
        // does not move.
        QTest::newRow("draw by the player")
            << Rows{"PCP", "CP.", "C.C"} << 0 << QPoint(1, 2) << kDraw << Rows{"PCP", "CP.", "CPC"};
        QTest::newRow("draw by the computer")
            << Rows{"PCP", "PCC", ".P."} << 0 << QPoint(2, 2) << kDraw << Rows{"PCP", "PCC", "CPP"};
    }
    void outcomes() {
        QFETCH(Rows, rows);
        QFETCH(int, level);
        QFETCH(QPoint, click);
        QFETCH(QString, message);
        QFETCH(Rows, after);
        Choose(qPrintable(QStringLiteral("Level_%1").arg(level)));
        BoardText::SetBoard(*form->game, rows);
        QCOMPARE(Messages([&] { ClickCell(*form, click.x(), click.y()); }), QStringList{message});
        QCOMPARE(BoardRows(*form->game), after);
        QCOMPARE(Shown(), after);
        QVERIFY(form->game->gameOver);

        // Over: clicks on the free cells change nothing and say nothing more.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (after[row][col] != '.') continue;
                QCOMPARE(Messages([&] { ClickCell(*form, col, row); }), QStringList());
            }
        }
        QCOMPARE(BoardRows(*form->game), after);
    }

    void resetStartsANewGameOfTheSameKind() {
        Choose("Size_4");
        Choose("Level_2");
        ClickCell(*form, 1, 1);
        QCOMPARE(form->game->freeCells, 14);
        Korvel* engine = form->game.get();
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ResetButton")),
                          Qt::LeftButton);
        QCOMPARE(form->game.get(), engine);
        QCOMPARE(BoardRows(*form->game), BoardText::Empty(4));
        QVERIFY(!form->game->gameOver && !form->game->playerWon && !form->game->computerWon);
        QCOMPARE(form->game->level, 2);
        QCOMPARE(Shown(), BoardText::Empty(4));

        // With the computer starting, the reset opens at once, as the engine's
        // own reset does at the same level and seed.
        Choose("Computerstarts1");
        Korvel replay(4, true);
        replay.SetLevel(2);
        KorvelRandom::Seed(99);
        replay.Reset();
        ClickCell(*form, 0, 0);
        KorvelRandom::Seed(99);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ResetButton")),
                          Qt::LeftButton);
        QCOMPARE(BoardRows(*form->game), BoardRows(replay));
        QCOMPARE(Shown(), BoardRows(replay));
    }

    void enterAndSpaceOnTheFocusedButtonReset() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* button = form->findChild<QPushButton*>(QStringLiteral("ResetButton"));
        QCOMPARE(QApplication::focusWidget(), button);
        // Besides the button only the board takes the keyboard focus, and only
        // from keys, never from a click.
        auto* board = form->findChild<QWidget*>(QStringLiteral("Board"));
        QVERIFY(board != nullptr);
        QCOMPARE(board->focusPolicy(), Qt::TabFocus);
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            if (widget != button && widget != board && widget->window() == form.get()) {
                QVERIFY2(widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(form.get()) ||
                             !widget->isEnabled() || qobject_cast<QMenuBar*>(widget) != nullptr,
                         qPrintable(widget->objectName()));
            }
        }
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            ClickCell(*form, 0, 0);
            QCOMPARE(form->game->freeCells, 7);
            QTest::keyClick(static_cast<QWidget*>(nullptr), key);  // to the focus widget
            QCOMPARE(form->game->freeCells, 9);
        }
    }

    // Holding Enter a little longer than a tap to close the rules: the key goes
    // on repeating after the box has closed, now to the window behind it.
    void heldEnterThatClosedTheRulesKeepsTheGame() {
        Activate();
        ClickCell(*form, 0, 0);
        const Rows game = BoardRows(*form->game);
        QCOMPARE(form->game->freeCells, 7);
        const QStringList shown = answerer.Run(
            [&] { TapKey(*form, Qt::Key_F1); },
            [&](QWidget* box) { PressKey(*box, Qt::Key_Return); }, /*answerBoxes=*/true);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith(QStringLiteral("The goal of this game")));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The window is active again, its button holds the focus.
        Activate();
        QCOMPARE(QApplication::focusWidget(), form->findChild<QPushButton*>("ResetButton"));
        for (int repeat = 0; repeat < 5; ++repeat)
            PressKey(*form, Qt::Key_Return, {}, /*autoRepeat=*/true);
        // On a busy machine Qt can miss that a repeat is one: the X server's
        // release and press then come unmarked, with the same time.
        for (quint64 time = 1000; time < 1200; time += 40) {
            for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                QKeyEvent repeat(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                repeat.setTimestamp(time);
                QApplication::sendEvent(QApplication::focusWidget(), &repeat);
            }
        }
        ReleaseKey(*form, Qt::Key_Return);
        QCOMPARE(BoardRows(*form->game), game);
        QCOMPARE(Shown(), game);
        // Space held on the button, and the new-game keys held: one game each.
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Space, Qt::NoModifier},
                                             {Qt::Key_F2, Qt::NoModifier},
                                             {Qt::Key_N, Qt::ControlModifier}}) {
            for (int repeat = 0; repeat < 3; ++repeat)
                PressKey(*form, key, modifiers, /*autoRepeat=*/true);
            QCOMPARE(BoardRows(*form->game), game);
        }
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier);
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // A new game, as the reset button starts it, also after the end of one.
        for (const Rows& position : {Rows{"P..", ".C.", "..."}, Rows{"PPP", "CC.", "..."}}) {
            BoardText::SetBoard(*form->game, position);
            form->game->gameOver = position[0] == "PPP";
            TapKey(*form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(BoardRows(*form->game), BoardText::Empty(3));
            QVERIFY(!form->game->gameOver);
            QCOMPARE(Shown(), BoardText::Empty(3));
        }
    }

    void rulesQuitAndMenuKeys() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        const QStringList rules = Messages([&] { TapKey(*form, Qt::Key_F1); });
        QCOMPARE(rules, Messages([&] { Choose("Howtoplay1"); }));
        Activate();

        // Alt and a caption's first letter open its menu; Escape closes it.
        for (const auto& [key, menu] :
             {std::pair{Qt::Key_S, "SizeMenu"}, {Qt::Key_L, "LevelMenu"}, {Qt::Key_H, "Help1"}}) {
            TapKey(*form, key, Qt::AltModifier);
            TapKey(*form, key, Qt::AltModifier);
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY2(popup != nullptr, menu);
            QCOMPARE(popup->objectName(), QString::fromLatin1(menu));
            QTest::keyClick(popup, Qt::Key_Escape);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        }

        TapKey(*form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form->isVisible());
    }

    // A checked item shows a plain check mark, an unchecked one nothing where
    // the mark goes: no empty box.
    void menusShowPlainCheckMarks() {
        Choose("Level_2");
        for (const char* name : {"SizeMenu", "LevelMenu"}) {
            auto* menu = form->findChild<QMenu*>(QString::fromLatin1(name));
            menu->popup(form->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            const QImage picture = ScreenPicture(*menu);
            // Where each item's first drawn pixel lies, left to right.
            const auto inkLeft = [&](QAction* item) {
                const QRect row = menu->actionGeometry(item);
                const QRgb face = picture.pixel(row.right() - 2, row.center().y());
                for (int x = row.left() + 2; x < row.right() - 2; ++x) {
                    for (int y = row.top() + 1; y < row.bottom(); ++y) {
                        if (picture.pixel(x, y) != face) return x;
                    }
                }
                return row.right();
            };
            // The unchecked items show their captions first; the checked one
            // shows its mark well left of every caption. An empty box on the
            // unchecked items would come first in them, where the mark goes.
            int captions = menu->width();
            QAction* checked = nullptr;
            for (QAction* item : menu->actions()) {
                if (item->isChecked()) {
                    checked = item;
                } else {
                    captions = std::min(captions, inkLeft(item));
                }
            }
            QVERIFY2(checked != nullptr, name);
            QVERIFY2(inkLeft(checked) < captions - 4, name);
            QVERIFY2(captions > menu->actionGeometry(checked).left() + 12, name);
            menu->hide();
        }
    }

    // The result box keeps the finished board in view where the screen has
    // room, and its button carries no icon.
    void resultBoxLeavesTheBoardInView() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        BoardText::SetBoard(*form->game, {"PP.", "CC.", "..."});
        QRect box, button;
        bool iconless = false;
        const QStringList shown =
            answerer.Run([&] { ClickCell(*form, 2, 0); },
                         [&](QWidget* modal) {
                             auto* message = qobject_cast<QMessageBox*>(modal);
                             QVERIFY(message != nullptr);
                             box = message->frameGeometry();
                             iconless = message->button(QMessageBox::Ok)->icon().isNull() &&
                                        message->iconPixmap().isNull();
                             message->button(QMessageBox::Ok)->click();
                         },
                         /*answerBoxes=*/true);
        QCOMPARE(shown, QStringList{kPlayerWins});
        QVERIFY(iconless);
        const QRect screen = form->screen()->availableGeometry();
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                      .arg(box.x())
                                                      .arg(box.y())
                                                      .arg(box.width())
                                                      .arg(box.height())));
        QVERIFY(!box.intersects(form->frameGeometry()));
    }

    void sizeMenu() {
        // The checked size again: the running game goes on, its mark stays.
        ClickCell(*form, 0, 0);
        const Rows game = BoardRows(*form->game);
        Korvel* engine = form->game.get();
        const QSize windowSize = form->size();
        Choose("Size_3");
        QCOMPARE(form->game.get(), engine);
        QCOMPARE(BoardRows(*form->game), game);
        QCOMPARE(form->size(), windowSize);
        QCOMPARE(CheckedItems(*form), (QStringList{"Level_0", "Size_3"}));

        // Another size: a new empty board, a new window size, the mark moves.
        Choose("Size_11");
        QCOMPARE(BoardRows(*form->game), BoardText::Empty(11));
        QCOMPARE(Shown(), BoardText::Empty(11));
        QCOMPARE(form->width(), 252 - 3);
        QCOMPARE(CheckedItems(*form), (QStringList{"Level_0", "Size_11"}));
        Choose("Size_5");
        QCOMPARE(form->game->size, 5);
        QCOMPARE(CheckedItems(*form), (QStringList{"Level_0", "Size_5"}));

        // With the computer starting, the new board opens with a random cell,
        // whatever the level: the same draw a bare engine makes when built.
        Choose("Computerstarts1");
        Choose("Level_8");
        QCOMPARE(BoardText::Marks(BoardRows(*form->game), 'C'), 1);
        for (const auto& [size, seed] : {std::pair{9, 5u}, {6, 11u}}) {
            KorvelRandom::Seed(seed);
            Korvel replay(static_cast<std::int16_t>(size), true);
            KorvelRandom::Seed(seed);
            Choose(qPrintable(QStringLiteral("Size_%1").arg(size)));
            QCOMPARE(BoardRows(*form->game), BoardRows(replay));
            QCOMPARE(Shown(), BoardRows(replay));
            QCOMPARE(form->game->level, 8);
            QVERIFY(form->game->computerStarts);
        }
    }

    void levelMenu() {
        Choose("Size_5");
        ClickCell(*form, 2, 2);
        const Rows game = BoardRows(*form->game);
        Korvel* engine = form->game.get();
        Choose("Level_6");
        QCOMPARE(form->level, 6);
        QCOMPARE(form->game->level, 6);
        QCOMPARE(form->game.get(), engine);
        QCOMPARE(BoardRows(*form->game), game);
        QCOMPARE(CheckedItems(*form), (QStringList{"Level_6", "Size_5"}));
        Choose("Level_6");
        QCOMPARE(CheckedItems(*form), (QStringList{"Level_6", "Size_5"}));
        Choose("Level_0");
        QCOMPARE(CheckedItems(*form), (QStringList{"Level_0", "Size_5"}));

        // The next reply uses the new level: level 1 completes the computer's
        // row, where this seed would have made level 0 play elsewhere.
        const Rows position = {"CCCC.", "P....", "..P..", ".....", "....P"};
        const uint seed = 3;
        Korvel random(5, false);
        BoardText::SetBoard(random, position);
        KorvelRandom::Seed(seed);
        random.PlayerMove(0, 4);
        random.ComputerMove();
        QVERIFY2(BoardRows(random)[0][4] == '.',
                 "pick another seed: level 0 completes the row too");

        BoardText::SetBoard(*form->game, position);
        Choose("Level_1");
        KorvelRandom::Seed(seed);
        QCOMPARE(Messages([&] { ClickCell(*form, 0, 4); }), QStringList{kComputerWins});
        QCOMPARE(BoardRows(*form->game)[0][4], 'C');
    }

    void whoStarts() {
        QAction* item = Item(*form, "Computerstarts1");
        // On an empty board the computer opens at once.
        Choose("Computerstarts1");
        QCOMPARE(item->text(), QStringLiteral("Computer starts"));
        QVERIFY(form->computerStarts);
        QVERIFY(form->game->computerStarts);
        QCOMPARE(BoardText::Marks(BoardRows(*form->game), 'C'), 1);
        QCOMPARE(Shown(), BoardRows(*form->game));
        // Back: the mark stays.
        const Rows opened = BoardRows(*form->game);
        Choose("Computerstarts1");
        QCOMPARE(item->text(), QStringLiteral("Player starts"));
        QVERIFY(!form->computerStarts);
        QVERIFY(!form->game->computerStarts);
        QCOMPARE(BoardRows(*form->game), opened);

        // On a board with marks only the setting and the caption change, until
        // the next game.
        const QPoint firstFree = FirstCell(opened, '.');
        ClickCell(*form, firstFree.x(), firstFree.y());
        const Rows played = BoardRows(*form->game);
        Choose("Computerstarts1");
        QCOMPARE(item->text(), QStringLiteral("Computer starts"));
        QCOMPARE(BoardRows(*form->game), played);
        form->ResetButtonClick();
        QCOMPARE(BoardText::Marks(BoardRows(*form->game), 'C'), 1);
        QCOMPARE(form->game->freeCells, 8);
    }

    void implementationProblemMessages() {
        // Only reachable when no item carries a mark at the first click in a menu.
        Item(*form, "Size_3")->setChecked(false);
        Item(*form, "Level_0")->setChecked(false);
        QCOMPARE(Messages([&] { Choose("Size_6"); }),
                 QStringList{"There is an implementation problem\nin the 'Size Menu' !"});
        QCOMPARE(form->boardSize, 6);
        QCOMPARE(form->game->size, 6);
        QCOMPARE(Messages([&] { Choose("Level_2"); }),
                 QStringList{"There is an implementation problem\nin the 'Level Menu' !"});
        QCOMPARE(form->level, 2);
        QCOMPARE(form->game->level, 2);
        QCOMPARE(CheckedItems(*form), QStringList());
    }

    void numberFromCaption() {
        QCOMPARE(TKorvelForm::NumberFromCaption(QStringLiteral("13")), 13);
        QCOMPARE(TKorvelForm::NumberFromCaption(QStringLiteral("&13")), 13);
        QCOMPARE(TKorvelForm::NumberFromCaption(QStringLiteral("1&3")), 13);
        QCOMPARE(TKorvelForm::NumberFromCaption(QStringLiteral("0")), 0);
        QCOMPARE(TKorvelForm::NumberFromCaption(QString()), 0);
        QCOMPARE(TKorvelForm::NumberFromCaption(QStringLiteral("&")), 0);
    }

    void howToPlay() {
        QCOMPARE(Messages([&] { Choose("Howtoplay1"); }),
                 QStringList{
                     "The goal of this game is to fill a line, horizontal, vertical or diagonal.\n"
                     "The winner is the one who has reached this goal first.\n\n"
                     "One can play on a square by clicking the left mouse button on it.\n"
                     "It is only possible to play on empty squares.\n\n"
                     "It is also possible to choose from the menu who plays first."});
    }

    void aboutBox() {
        QCOMPARE(AboutBox->windowTitle(), QStringLiteral("Version Information"));
        QVERIFY(!AboutBox->isVisible());
        const auto label = [](const char* name) {
            auto* found = AboutBox->findChild<QLabel*>(QString::fromLatin1(name));
            return found != nullptr ? found->text() : QStringLiteral("(missing)");
        };
        QCOMPARE(label("ProductName"), QStringLiteral("Korvel Game"));
        QCOMPARE(label("Version"), QStringLiteral("Version 1.0"));
        QCOMPARE(label("Label1"), QStringLiteral("This software is a puzzle game."));
        QVERIFY(label("Copyright").startsWith(QStringLiteral("Copyright")));
        QCOMPARE(label("Comments"), QStringLiteral("Released under the MIT licence."));
        auto* panel = AboutBox->findChild<QFrame*>(QStringLiteral("Panel1"));
        QVERIFY(panel != nullptr);
        QCOMPARE(panel->geometry(), QRect(8, 8, 225, 97));
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        // Each label shows its whole line inside the panel, in the platform's font.
        for (const char* name : {"ProductName", "Version", "Copyright", "Comments", "Label1"}) {
            auto* text = AboutBox->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(text->parentWidget() == panel, name);
            QVERIFY2(text->width() >= text->sizeHint().width(), name);
            QVERIFY2(panel->contentsRect().contains(text->geometry()), name);
        }
        QVERIFY(AboutBox->findChild<QLabel*>(QStringLiteral("ProductName"))->geometry().right() <
                AboutBox->findChild<QLabel*>(QStringLiteral("Version"))->x());
        auto* image = AboutBox->findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(image != nullptr);
        QCOMPARE(image->parentWidget(), panel);
        QCOMPARE(image->geometry(), QRect(8, 8, 33, 33));
        QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 MainIconPixmap().toImage().convertToFormat(QImage::Format_RGB32));
        auto* ok = AboutBox->findChild<QPushButton*>(QStringLiteral("OKButton"));
        QVERIFY(ok != nullptr);
        QCOMPARE(ok->geometry(), QRect(80, 114, 65, 33));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());

        // Shown modally, centred, with the focus on OK; closed by OK, then by
        // Enter, and the same box opens again.
        int opened = 0;
        const auto closeBy = [&](bool byEnter) {
            return [&, byEnter](QWidget* modal) {
                if (modal != AboutBox) return;
                ++opened;
                QCOMPARE(AboutBox->size(), QSize(246, 156));
                QCOMPARE(AboutBox->minimumSize(), AboutBox->maximumSize());
                const QPoint screenCentre = AboutBox->screen()->availableGeometry().center();
                const QPoint boxCentre = AboutBox->frameGeometry().center();
                QVERIFY((screenCentre - boxCentre).manhattanLength() <= 4);
                QCOMPARE(AboutBox->focusWidget(), ok);
                if (byEnter) {
                    QTest::keyClick(ok, Qt::Key_Return);
                } else {
                    QTest::mouseClick(ok, Qt::LeftButton);
                }
            };
        };
        for (const bool byEnter : {false, true}) {
            // Wherever the box was last (as if dragged into a corner), and
            // whatever the platform would do with a box of no parent, it opens
            // centred on the screen.
            AboutBox->move(0, 0);
            QCOMPARE(answerer.Run([&] { Choose("Versionnumber1"); }, closeBy(byEnter)),
                     QStringList());
            QVERIFY(!AboutBox->isVisible());
        }
        QCOMPARE(opened, 2);
    }

    void icon() {
        const QImage icon = MainIconPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(icon.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                colours.insert(icon.pixel(x, y));
        }
        QVERIFY(colours.size() <= 16);
        const QRgb cyan = qRgb(0, 255, 255), yellow = qRgb(255, 255, 0), black = qRgb(0, 0, 0);
        QCOMPARE(icon.pixel(0, 0), cyan);  // the ground
        QCOMPARE(icon.pixel(31, 31), cyan);
        QCOMPARE(icon.pixel(3, 3), black);                // a rounded corner's outline
        QCOMPARE(icon.pixel(2, 2), cyan);                 // ... cut off the square
        QCOMPARE(icon.pixel(16, 2), black);               // the outline's top edge
        QCOMPARE(icon.pixel(8, 16), yellow);              // the square
        QCOMPARE(icon.pixel(12, 12), qRgb(128, 0, 0));    // the maroon diagonal
        QCOMPARE(icon.pixel(24, 15), qRgb(0, 128, 128));  // the teal bar, right
        QCOMPARE(icon.pixel(12, 24), qRgb(128, 128, 0));  // the olive bar, bottom
        QCOMPARE(form->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
                 icon);
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    KorvelFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KorvelFormTest.moc"
