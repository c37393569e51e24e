// Where the main window and its boxes go on the screen, by their frames, on
// Qt's offscreen platform (an 800 x 600 screen): run at scales 1, 2 and 3
// (QT_SCALE_FACTOR), which leave it 800 x 600, 400 x 300 and 266 x 200
// logical pixels, so that the window fits at its designed corner, fits only
// moved, or does not fit at all.
#include "About.h"
#include "KorvelGame.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

namespace {

// The designed corner of the main window.
const QPoint kDesigned(314, 236);

QString Describe(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Where a frame of size goes, along one axis, if it is meant to start at
// wanted: there if it fits, else just inside the area's far end, else at the
// area's start.
int Fitted(int wanted, int size, int areaStart, int areaSize) {
    if (size > areaSize) return areaStart;
    if (wanted < areaStart) return areaStart;
    if (wanted + size > areaStart + areaSize) return areaStart + areaSize - size;
    return wanted;
}

QPoint Fitted(QPoint wanted, const QRect& frame, const QRect& area) {
    return {Fitted(wanted.x(), frame.width(), area.x(), area.width()),
            Fitted(wanted.y(), frame.height(), area.y(), area.height())};
}

}  // namespace

class PlacementTest : public QObject, private FormFixture {
    Q_OBJECT

private:
    ModalAnswerer answerer;

    void Choose(const char* item) { Item(*form, item)->trigger(); }
    QRect Screen() { return form->screen()->availableGeometry(); }
    void ExpectWindowAt(QPoint wanted, const char* what) {
        const QRect frame = form->frameGeometry();
        QVERIFY2(form->frameGeometry() != form->geometry(), "the platform gives windows no frame");
        QVERIFY2(frame.topLeft() == Fitted(wanted, frame, Screen()),
                 qPrintable(QStringLiteral("%1: frame %2 on the screen %3")
                                .arg(what, Describe(frame), Describe(Screen()))));
    }

    // The frame of the box the rules come in, read while it is open.
    QRect RulesBox() {
        QRect frame;
        const QStringList shown = answerer.Run([&] { Choose("Howtoplay1"); },
                                               [&](QWidget* modal) {
                                                   frame = modal->frameGeometry();
                                                   qobject_cast<QMessageBox*>(modal)->accept();
                                               },
                                               /*answerBoxes=*/true);
        return shown.size() == 1 ? frame : QRect();
    }

private slots:
    void init() { QVERIFY(OpenForm()); }
    void cleanup() { CloseForm(); }

    // At every size the window's frame keeps the designed corner where it
    // fits on the screen and moves just enough where it does not, and it goes
    // back to that corner once a smaller board fits there again.
    void windowKeepsItsCornerWhereItFits() {
        ExpectWindowAt(kDesigned, "at start");
        for (int n = 4; n <= 13; ++n) {
            Choose(qPrintable(QStringLiteral("Size_%1").arg(n)));
            ExpectWindowAt(kDesigned, qPrintable(QStringLiteral("N = %1").arg(n)));
        }
        Choose("Size_3");
        ExpectWindowAt(kDesigned, "back at N = 3");
    }

    // Moved by the user, the window keeps its new corner as it grows, on
    // the same terms.
    void movedWindowKeepsItsNewCorner() {
        const QPoint moved(40, 30);
        form->move(moved);
        QTRY_COMPARE(form->pos(), moved);
        Choose("Size_13");
        ExpectWindowAt(moved, "moved, then N = 13");
        Choose("Size_6");
        ExpectWindowAt(moved, "moved, then N = 6");
    }

    // The rules box stays on the screen, clear of the window wherever the
    // screen leaves room for that, whether the window is active or not.
    void rulesBoxKeepsClearOfTheWindow() {
        for (const bool active : {true, false}) {
            if (active) {
                form->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(form.get()));
            } else {
                QApplication::setActiveWindow(nullptr);
                QCOMPARE(QApplication::activeWindow(), nullptr);
            }
            const QRect box = RulesBox();
            const QRect window = form->frameGeometry();
            const QString where = QStringLiteral("window %1 active: %2, box %3, screen %4")
                                      .arg(Describe(window))
                                      .arg(active)
                                      .arg(Describe(box), Describe(Screen()));
            QVERIFY2(!box.isNull(), qPrintable(where));
            const bool room = box.width() + window.width() + 8 <= Screen().width() ||
                              box.height() + window.height() + 8 <= Screen().height();
            if (box.width() <= Screen().width() && box.height() <= Screen().height()) {
                QVERIFY2(Screen().contains(box), qPrintable(where));
            } else {
                QVERIFY2(box.topLeft() == Fitted(box.topLeft(), box, Screen()), qPrintable(where));
            }
            if (room) QVERIFY2(!box.intersects(window), qPrintable(where));
        }
    }

    // The About box's frame is centred on the screen, or keeps its top-left
    // corner on a screen too small for it.
    void aboutBoxCentredByItsFrame() {
        QRect frame;
        answerer.Run([&] { Choose("Versionnumber1"); },
                     [&](QWidget* modal) {
                         QCOMPARE(modal, AboutBox);
                         frame = modal->frameGeometry();
                         AboutBox->accept();
                     });
        QVERIFY(frame != AboutBox->geometry());
        QRect centred = frame;
        centred.moveCenter(Screen().center());
        QCOMPARE(frame.topLeft(), Fitted(centred.topLeft(), frame, Screen()));
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PlacementTest.moc"
