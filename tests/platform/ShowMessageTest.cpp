/*
 * Checks the message box that ShowMessage opens, and the geometry behind where it is placed. The
 * box tests go through ShowAndClose, which runs ShowMessage under a ModalWindowAnswerer, copies
 * what the box shows into a SeenBox while it is open, and closes it; the expectations then run on
 * that copy. A test that needs a style or an active window sets it up before that call. The last
 * two tests call FitOnScreen and PlaceClearOf directly with fixed rectangles, so they depend on no
 * window or real screen.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "ModalAnswering.h"
#include "ShowMessage.h"
#include "WindowPlacement.h"

namespace {

// What the box showed, read while it was open.
struct SeenBox {
    // Stays false when no box was read, so the tests assert it before trusting the other fields.
    bool opened = false;
    QString text;
    QString title;
    // This default and those of icon and buttonIcons are values the tests reject, so a field that
    // was never filled in cannot pass by accident.
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::Information;
    QStringList buttons;
    bool buttonIcons = true;
    QRect frame;
    QWidget* parent = nullptr;
};

// ADD_FAILURE records a failure without returning. HasFailure covers the whole running test, so a
// failure from before the box opened also makes Run close it unread.
FailureReporter GoogleTestReporter() {
    return {[](const QString& what) { ADD_FAILURE() << what.toStdString(); },
            [] { return ::testing::Test::HasFailure(); }};
}

// Runs ShowMessage(text), reads the box once it is open and closes it with OK.
SeenBox ShowAndClose(const QString& text) {
    SeenBox seen;
    ModalWindowAnswerer answerer(GoogleTestReporter());
    // Captures by reference are sound because Run returns only after the action has ended. The
    // lambda must return void, as ASSERT_NE leaves it with a plain return; Run then sees the
    // failure and closes the modal windows.
    const auto read = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "not a message box: " << modal->windowTitle().toStdString();
        seen.opened = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        seen.parent = box->parentWidget();
        // Cleared only here, so that the loop can turn it true again if at least one button has an
        // icon.
        seen.buttonIcons = false;
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            seen.buttonIcons = seen.buttonIcons || !button->icon().isNull();
        }
        // Everything is read before the click below, which ends the box.
        seen.frame = box->frameGeometry();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok) {
            ok->click();
        } else {
            // A box left open would be handed to this lambda again on the next poll, appending its
            // button texts a second time, until Run's patience ended.
            box->reject();
        }
    };
    // With answerBoxes left false, Run would click OK itself and never pass the box to read.
    answerer.Run([&] { ShowMessage(text); }, read, /*answerBoxes=*/true);
    return seen;
}

}  // namespace

TEST(ShowMessage, ShowsTheTextAsGivenWithOneOkButtonAndNoIcon) {
    const QString text = "First line\nsecond line with <b>angle brackets</b> & more";
    const SeenBox seen = ShowAndClose(text);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.format, Qt::PlainText) << "markup must show as typed";
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    ASSERT_EQ(seen.buttons.size(), 1);
    // The ampersand marks a keyboard mnemonic, so both "&OK" and "OK" are accepted.
    EXPECT_EQ(QString(seen.buttons.front()).remove(QChar('&')), "OK");
    EXPECT_EQ(seen.title, QApplication::applicationDisplayName());
    // Without this, an empty application name would match an empty title above.
    EXPECT_FALSE(seen.title.isEmpty());
}

// Styles and desktops that put icons on dialog buttons (the generic X11 theme
// does) get none on this box.
TEST(ShowMessage, OkButtonCarriesNoIconWhereTheStyleGivesButtonsIcons) {
    class IconButtons : public QProxyStyle {
    public:
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* data) const override {
            if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
            return QProxyStyle::styleHint(hint, option, widget, data);
        }
    };
    // The name is kept rather than the pointer, because setStyle takes ownership of the new style
    // and deletes the old one.
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new IconButtons);
    const SeenBox seen = ShowAndClose("Hello");
    // Restored before the assertion, which may return early and would leave the icon style on for
    // later tests.
    QApplication::setStyle(styleName);
    ASSERT_TRUE(seen.opened);
    EXPECT_FALSE(seen.buttonIcons);
}

TEST(ShowMessage, BelongsToTheActiveWindow) {
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    const SeenBox seen = ShowAndClose("Hello");
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.parent, &window);
}

// Beside the window it belongs to, so that the window stays in view, where the
// screen has room; otherwise where the platform puts it.
TEST(ShowMessage, LeavesItsWindowInView) {
    QWidget window;
    window.setGeometry(300, 250, 240, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    const SeenBox seen = ShowAndClose("Congratulations !\nYou won this game !!");
    ASSERT_TRUE(seen.opened);
    // Frame geometry includes the title bar and borders, so those may not overlap either.
    EXPECT_FALSE(seen.frame.intersects(window.frameGeometry()));
    EXPECT_TRUE(window.screen()->availableGeometry().contains(seen.frame));
}

// The main window, though not active (no window manager gave it the focus,
// nobody clicked it yet), is kept in view all the same.
TEST(ShowMessage, LeavesTheMainWindowInViewWhenNoWindowIsActive) {
    QWidget window;
    window.setGeometry(300, 250, 240, 200);
    window.show();
    QApplication::setActiveWindow(nullptr);
    // A precondition: with some window still active, the parent check below would prove nothing
    // about the fallback.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const SeenBox seen = ShowAndClose("Hello");
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.parent, &window);
    EXPECT_FALSE(seen.frame.intersects(window.frameGeometry()));
}

// With no room beside the window, the box is centred on the screen, by its
// frame.
TEST(ShowMessage, CentredOnTheScreenWhereNoPlaceBesideTheWindowIsFree) {
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    // Leaves only 20 pixels free on each side, too little for the box.
    window.setGeometry(screen.adjusted(20, 20, -20, -20));
    window.show();
    QApplication::setActiveWindow(&window);
    const SeenBox seen = ShowAndClose("Hello");
    ASSERT_TRUE(seen.opened);
    // Integer centres round down, so a box and screen of differing parity can be one pixel apart.
    EXPECT_LE((seen.frame.center() - screen.center()).manhattanLength(), 1)
        << "box centre " << seen.frame.center().x() << "," << seen.frame.center().y();
}

TEST(FitOnScreen, WhereItFitsElseMovedJustEnoughElseAtTheAreasCorner) {
    // A screen with a panel 30 pixels high along its top.
    const QRect area(0, 30, 640, 450);
    // In this area the frame's left edge can go up to 640 - 270 = 370 and its top to 30 + 450 -
    // 350 = 130, the limits used in the cases below.
    const QSize frame(270, 350);
    struct Case {
        const char* what;
        QPoint wanted;
        QPoint expected;
    };
    for (const Case& c : {
             Case{"fits", {314, 100}, {314, 100}},
             Case{"fits exactly at the far corner", {370, 130}, {370, 130}},
             Case{"below the bottom", {314, 236}, {314, 130}},
             Case{"past the right edge", {500, 100}, {370, 100}},
             Case{"past both", {600, 400}, {370, 130}},
             Case{"above and left of the area", {-50, 0}, {0, 30}},
         }) {
        EXPECT_EQ(FitOnScreen(c.wanted, frame, area), c.expected) << c.what;
    }
    // Larger than the area: its top-left corner, the title bar, stays in view.
    EXPECT_EQ(FitOnScreen({314, 236}, QSize(700, 500), area), QPoint(0, 30));
    // Each axis is handled separately: a frame too tall but narrow enough keeps its x of 314, and
    // one too wide but low enough keeps its y of 236.
    EXPECT_EQ(FitOnScreen({314, 236}, QSize(200, 500), area), QPoint(314, 30));
    EXPECT_EQ(FitOnScreen({500, 236}, QSize(700, 100), area), QPoint(0, 236));
}

TEST(PlaceClearOf, CentredOnTheScreenElseBesideTheAreaElseNowhere) {
    const QRect screen(0, 0, 1000, 800);
    const QSize box(200, 100);
    struct Case {
        const char* what;
        QRect keepClear;
        QRect expected;
    };
    // Beside the area the gap is 8 pixels: 350 + 240 + 8 = 598 on the right, 480 - 8 - 200 = 272
    // on the left. Along the side the box is centred on the area, 399 - 50 = 349, then held on the
    // screen: 49 - 50 = -1 becomes 0. In the last case below would end at 750 + 8 + 100 = 858,
    // past 800, and above would start at 100 - 8 - 100 = -8, so the result is a null rectangle.
    for (const Case& c : {
             Case{"clear of the centre", QRect(20, 20, 200, 150), QRect(400, 350, 200, 100)},
             Case{"over the centre: to the right", QRect(350, 300, 240, 200),
                  QRect(598, 349, 200, 100)},
             Case{"no room on the right: to the left", QRect(480, 300, 500, 200),
                  QRect(272, 349, 200, 100)},
             Case{"kept on the screen along the side", QRect(350, -300, 240, 700),
                  QRect(598, 0, 200, 100)},
             Case{"as wide as the screen: below", QRect(0, 300, 1000, 200),
                  QRect(399, 508, 200, 100)},
             Case{"no room anywhere", QRect(0, 100, 1000, 650), QRect()},
         }) {
        EXPECT_EQ(PlaceClearOf(c.keepClear, box, screen), c.expected) << c.what;
    }
    EXPECT_EQ(PlaceClearOf(QRect(0, 0, 10, 10), QSize(1200, 100), screen), QRect())
        << "a box larger than the screen";
}
