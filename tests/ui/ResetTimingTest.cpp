// Real presses of the reset button, at the times a person makes them, each
// start a new game: the rule that keeps the X server's repeats of a held key
// from pressing the button again must never take a real second press for one.
// Key events carry real, increasing times; clicks go through Qt's own mouse
// handling, which makes a quick second click a double click.
#include "KorvelGame.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class ResetTimingTest : public QObject, private FormFixture {
    Q_OBJECT

private:
    QPushButton* button = nullptr;
    // Event times in milliseconds, as the window system gives them: a clock
    // that starts well above zero and only goes forward.
    QElapsedTimer clock;
    quint64 Now() const { return 100000 + static_cast<quint64>(clock.elapsed()); }

    // A key event at a time, to the button that holds the focus.
    void Key(QEvent::Type type, quint64 time, bool autoRepeat = false) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        event.setTimestamp(time);
        QApplication::sendEvent(button, &event);
    }
    // A mouse event at a time and a point of the button, through Qt's input
    // handling.
    void Mouse(QEvent::Type type, quint64 time, QPoint at) {
        QWindow* window = form->windowHandle();
        const QPointF local = button->mapTo(form.get(), at);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        qt_handleMouseEvent(window, local, window->mapToGlobal(local), held, Qt::LeftButton, type,
                            Qt::NoModifier, static_cast<int>(time));
    }

private slots:
    void init() {
        QVERIFY(OpenForm());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        button = form->findChild<QPushButton*>(QStringLiteral("ResetButton"));
        QVERIFY(button != nullptr);
        QCOMPARE(QApplication::focusWidget(), button);
        clock.start();
    }
    void cleanup() { CloseForm(); }

    // Two strokes of Enter: each presses the button once, however close the
    // second follows the first.
    void enterStrokes_data() {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("gap");
        QTest::newRow("a second apart") << 90 << 1000;
        QTest::newRow("quick") << 40 << 30;
        QTest::newRow("at once") << 0 << 0;
    }
    void enterStrokes() {
        QFETCH(int, held);
        QFETCH(int, gap);
        QSignalSpy clicks(button, &QPushButton::clicked);
        const quint64 start = Now();
        Key(QEvent::KeyPress, start);
        Key(QEvent::KeyRelease, start + held);
        Key(QEvent::KeyPress, start + held + gap);
        Key(QEvent::KeyRelease, start + held + gap + 50);
        QCOMPARE(clicks.count(), 2);
    }

    // Held down, Enter presses the button once: the X server's repeats (its
    // release and press at one time) press it no more, whether Qt marks them or
    // leaves them unmarked.
    void heldEnterPressesOnce() {
        QSignalSpy clicks(button, &QPushButton::clicked);
        const quint64 start = Now();
        Key(QEvent::KeyPress, start);
        quint64 time = start + 660;
        for (int repeat = 0; repeat < 4; ++repeat, time += 40) {
            Key(QEvent::KeyRelease, time, /*autoRepeat=*/true);
            Key(QEvent::KeyPress, time, /*autoRepeat=*/true);
        }
        for (int repeat = 0; repeat < 4; ++repeat, time += 40) {
            Key(QEvent::KeyRelease, time);
            Key(QEvent::KeyPress, time);
        }
        Key(QEvent::KeyRelease, time + 20);
        QCOMPARE(clicks.count(), 1);
    }

    // Two keyClicks in a row through the window, stamped by the window system
    // as they come: two new games.
    void twoQuickKeyClicks() {
        QSignalSpy clicks(button, &QPushButton::clicked);
        QTest::keyClick(form->windowHandle(), Qt::Key_Return);
        QTest::keyClick(form->windowHandle(), Qt::Key_Return);
        QCOMPARE(clicks.count(), 2);
    }

    // A click taken back (released off the button) and a real one 100 ms
    // later, which Qt delivers as a double click: that one presses the button.
    void clickAfterARefusedOne() {
        QSignalSpy clicks(button, &QPushButton::clicked);
        const QPoint middle = button->rect().center();
        const quint64 start = Now();
        Mouse(QEvent::MouseButtonPress, start, middle);
        Mouse(QEvent::MouseButtonRelease, start + 60, QPoint(-20, middle.y()));
        QCOMPARE(clicks.count(), 0);
        Mouse(QEvent::MouseButtonPress, start + 160, middle);
        Mouse(QEvent::MouseButtonRelease, start + 220, middle);
        QCOMPARE(clicks.count(), 1);
        // And a quick second click after a real one.
        Mouse(QEvent::MouseButtonPress, start + 320, middle);
        Mouse(QEvent::MouseButtonRelease, start + 380, middle);
        QCOMPARE(clicks.count(), 2);
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ResetTimingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ResetTimingTest.moc"
