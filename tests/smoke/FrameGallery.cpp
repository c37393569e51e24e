// Shows one kind of the game's windows, framed as the game frames it, on the
// display Qt finds, for the frame tests that cannot open the boxes with input
// (Weston's headless backend has none):
//
//   FrameGallery main|about|result|rules picture.png [dark]
//
// Once the window is on the screen it saves a picture of it, as it paints it,
// in device pixels, and prints one line: "shown", whether the program draws the
// frame, the caption the title bar shows, the window's title, the buttons, and
// the window's size in logical pixels. It stays until it is ended. "dark" gives
// the application a dark palette.
#include "About.h"
#include "GameWindows.h"
#include "KorvelGame.h"
#include "ShowMessage.h"
#include "WindowFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

QPalette DarkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

void Report(QWidget& window, const QString& picture) {
    window.grab().save(picture);
    const auto* titleBar = window.findChild<FrameTitleBar*>();
    QStringList buttons;
    if (titleBar != nullptr) {
        for (const QAbstractButton* button : titleBar->Buttons())
            buttons << button->objectName();
    }
    std::printf("shown drawn=%d caption=\"%s\" title=\"%s\" buttons=%s size=%d,%d\n",
                FramesDrawn() ? 1 : 0,
                titleBar != nullptr ? qPrintable(titleBar->ShownCaption()) : "",
                qPrintable(window.windowTitle()), qPrintable(buttons.join(',')), window.width(),
                window.height());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("korvel-game"));
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: FrameGallery main|about|result|rules picture.png [dark]\n");
        return 2;
    }
    const QString kind = arguments.at(1);
    const QString picture = arguments.at(2);
    if (arguments.size() > 3 && arguments.at(3) == QStringLiteral("dark")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
    }
    // As the game decides.
    DrawFramesWhereTheCompositorDrawsNone();
    GameWindows windows;
    TKorvelForm& mainForm = windows.MainForm();
    TAboutBox& aboutBox = windows.AboutBox();

    // Reports the window once it is exposed and has painted.
    QWidget* reported = nullptr;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window =
            kind == QStringLiteral("main") ? &mainForm : QApplication::activeModalWidget();
        if (window == nullptr || window == reported || window->windowHandle() == nullptr ||
            !window->windowHandle()->isExposed()) {
            return;
        }
        reported = window;
        Report(*window, picture);
    });
    poll.start();
    if (kind == QStringLiteral("main")) {
        mainForm.show();
    } else if (kind == QStringLiteral("about")) {
        QTimer::singleShot(0, &aboutBox, &TAboutBox::exec);
    } else {
        const QString text = kind == QStringLiteral("result")
                                 ? QStringLiteral("Congratulations !\nYou won this game !!")
                                 : QStringLiteral(
                                       "The goal of this game is to fill a line, horizontal, "
                                       "vertical or diagonal.\nThe winner is the one who has "
                                       "reached this goal first.\n\nOne can play on a square by "
                                       "clicking the left mouse button on it.\nIt is only "
                                       "possible to play on empty squares.\n\nIt is also "
                                       "possible to choose from the menu who plays first.");
        QTimer::singleShot(0, [text] { ShowMessage(text); });
    }
    const int status = QApplication::exec();
    // As the game does: Qt's Wayland platform may hang in its teardown.
    std::fflush(nullptr);
    std::_Exit(status);
}
