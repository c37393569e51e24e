// Thousands of random clicks and menu choices on one window, at random sizes and
// levels, with the engine's invariants and the window's own state checked after
// every step. Bounded in time: it stops after a few seconds whatever the count.
#include "About.h"
#include "GridObject.h"
#include "Korvel.h"
#include "KorvelGame.h"
#include "Random.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <random>

// Drives one window from a single seeded generator and, after each action, compares the engine's
// board and flags with the form's settings and the menu's check marks. The generator picks the
// action and its target; the modal answerer then runs it, so that a box it opens does not hold up
// the loop. The window lives through the whole run, so what one step leaves behind carries into
// the next. At intervals the drawn board is compared with the engine's as well.
class SoakTest : public QObject {
    Q_OBJECT

private:
    // Why the window and its engine disagree, or an empty string.
    static QString Broken(TKorvelForm& form) {
        const Korvel& game = *form.game;
        const auto free = std::count(game.board.begin(), game.board.end(), Korvel::kFree);
        // The free cells are counted afresh from the board, so a freeCells that missed a change
        // shows up at the step that caused it.
        if (game.freeCells != free)
            return QStringLiteral("freeCells %1, free %2").arg(game.freeCells).arg(free);
        // Checked in both directions: a finished game without a win or draw fails, and so does a
        // win or draw that leaves gameOver unset.
        if (game.gameOver != (game.playerWon || game.computerWon || game.IsDraw())) {
            return QStringLiteral("gameOver does not follow the wins and the draw");
        }
        if (game.size != form.boardSize || form.grid->columns != form.boardSize) {
            return QStringLiteral("size %1 in the engine, %2 in the window")
                .arg(game.size)
                .arg(form.boardSize);
        }
        if (game.level != std::clamp<int>(form.level, 0, 8)) return QStringLiteral("level differs");
        if (game.computerStarts != form.computerStarts) return QStringLiteral("who starts differs");
        const QStringList checked = CheckedItems(form);
        // The lists must match exactly, order included, so a second checked level or a size left
        // unchecked fails too.
        const QStringList expected{QStringLiteral("Level_%1").arg(form.level),
                                   QStringLiteral("Size_%1").arg(form.boardSize)};
        if (checked != expected) return QStringLiteral("checked: ") + checked.join(' ');
        return {};
    }

private slots:
    void randomPlay() {
        TAboutBox about;
        AboutBox = &about;
        TKorvelForm form;
        KorvelForm = &form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // A failure names its seed; KORVEL_SOAK_SEED replays it.
        const unsigned seed = qEnvironmentVariableIsSet("KORVEL_SOAK_SEED")
                                  ? qEnvironmentVariable("KORVEL_SOAK_SEED").toUInt()
                                  : std::random_device{}();
        // Logged before the first step, so that even a crash leaves the seed in the output.
        qInfo("seed %u", seed);
        std::mt19937 random(seed);
        // Gives 0 to n - 1; n must be above zero, as it is the divisor.
        const auto below = [&](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        // The second generator takes its seed from the first, so one number fixes both. Adding or
        // removing a draw from random shifts all later choices for a given seed.
        KorvelRandom::Seed(random());
        auto* button = form.findChild<QPushButton*>(QStringLiteral("ResetButton"));
        ModalAnswerer answerer;
        int steps = 0, games = 0, messages = 0;
        QElapsedTimer clock;
        clock.start();
        // The clock can end the run first, so the same seed may reach fewer steps on a slower
        // machine.
        while (steps < 5000 && clock.elapsed() < 3000) {
            ++steps;
            // The thresholds below are cumulative percentages: 70 for a cell, 12 for any point, 6
            // for reset, 5 for a size, 4 for a level, 2 for who starts and 1 for the rules.
            const int choice = below(100);
            QString what;
            const auto act = [&] {
                if (choice < 70) {
                    const QPoint cell =
                        CellCentre(*form.grid, below(form.boardSize), below(form.boardSize));
                    what = QStringLiteral("click cell");
                    ClickClient(form, cell);
                } else if (choice < 82) {
                    const QSize area = form.centralWidget()->size();
                    what = QStringLiteral("click anywhere");
                    ClickClient(form, {below(area.width()), below(area.height())});
                } else if (choice < 88) {
                    what = QStringLiteral("reset");
                    ++games;
                    QTest::mouseClick(button, Qt::LeftButton);
                } else if (choice < 93) {
                    // below(11) gives 0 to 10, so the size runs from 3 to 13.
                    const int size = 3 + below(11);
                    what = QStringLiteral("Size_%1").arg(size);
                    ++games;
                    Item(form, qPrintable(what))->trigger();
                    KorvelRandom::Seed(random());
                } else if (choice < 97) {
                    what = QStringLiteral("Level_%1").arg(below(9));
                    Item(form, qPrintable(what))->trigger();
                } else if (choice < 99) {
                    what = QStringLiteral("who starts");
                    Item(form, "Computerstarts1")->trigger();
                } else {
                    what = QStringLiteral("rules");
                    Item(form, "Howtoplay1")->trigger();
                }
            };
            // The action fills in what by reference, so the failure text after it can name the
            // step.
            messages += static_cast<int>(answerer.Run(act).size());
            const QString broken = Broken(form);
            QVERIFY2(broken.isEmpty(),
                     qPrintable(QStringLiteral("step %1 (%2): %3").arg(steps).arg(what, broken)));
            // Reads the board back from a picture of the window, which Broken does not look at;
            // 5000 steps give 51 such comparisons, at 97, 194 and so on to 4947.
            if (steps % 97 == 0) {
                QCOMPARE(ShownBoard(ClientPicture(form), *form.grid),
                         BoardText::BoardRows(*form.game));
            }
        }
        qInfo("%d steps, %d new games, %d messages in %lld ms", steps, games, messages,
              static_cast<long long>(clock.elapsed()));
        // Both globals point at locals of this function, which are destroyed when it returns.
        KorvelForm = nullptr;
        AboutBox = nullptr;
    }
};

int main(int argc, char* argv[]) {
    // Must come before the QApplication, which picks its platform plugin as it is constructed; a
    // platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SoakTest.moc"
