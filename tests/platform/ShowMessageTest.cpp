#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "ShowMessage.h"

namespace {

// What the box showed, read while it was open.
struct SeenBox {
    bool opened = false;
    QString text;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::Information;
    QStringList buttons;
    bool buttonIcons = true;
    QRect frame;
    QWidget* parent = nullptr;
};

// Runs ShowMessage(text), reads the box once it is open and closes it with OK.
// A timer started before the box opens polls for it, since ShowMessage only
// returns once the box is closed.
SeenBox ShowAndClose(const QString& text) {
    SeenBox seen;
    int polls = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Give up after a few seconds rather than hang the test run.
            if (++polls > 1000) std::abort();
            return;
        }
        poll.stop();
        seen.opened = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        seen.parent = box->parentWidget();
        seen.buttonIcons = false;
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            seen.buttonIcons = seen.buttonIcons || !button->icon().isNull();
        }
        seen.frame = box->frameGeometry();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok) {
            ok->click();
        } else {
            box->reject();
        }
    });
    poll.start();
    ShowMessage(text);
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
    EXPECT_EQ(QString(seen.buttons.front()).remove(QChar('&')), "OK");
    EXPECT_EQ(seen.title, QApplication::applicationDisplayName());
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
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new IconButtons);
    const SeenBox seen = ShowAndClose("Hello");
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
    EXPECT_FALSE(seen.frame.intersects(window.frameGeometry()));
    EXPECT_TRUE(window.screen()->availableGeometry().contains(seen.frame));
}

TEST(PlaceClearOf, CentredOnTheScreenElseBesideTheAreaElseNowhere) {
    const QRect screen(0, 0, 1000, 800);
    const QSize box(200, 100);
    struct Case {
        const char* what;
        QRect keepClear;
        QRect expected;
    };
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
