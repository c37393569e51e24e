#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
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

TEST(ShowMessage, BelongsToTheActiveWindow) {
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    const SeenBox seen = ShowAndClose("Hello");
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.parent, &window);
}
