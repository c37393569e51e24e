// Start-up of Korvel Game: the application, the main window, the hidden About
// box and the event loop, which runs until the main window closes.
#include "About.h"
#include "KorvelGame.h"
#include "MainIcon.h"
#include "ShowMessage.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// Without a display Qt aborts with a core dump; say plainly what is missing.
bool HasDisplay(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0) return true;
    }
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay(argc, argv)) {
        std::fprintf(stderr,
                     "%s: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it from a desktop session, or on a virtual X server:\n"
                     "    xvfb-run -a %s\n",
                     argv[0], argv[0]);
        return 1;
    }
    QApplication application(argc, argv);
    try {
        QApplication::setWindowIcon(MainIcon());
        TKorvelForm mainForm;
        KorvelForm = &mainForm;
        TAboutBox aboutBox;
        AboutBox = &aboutBox;
        mainForm.show();
        QApplication::exec();
        AboutBox = nullptr;
        KorvelForm = nullptr;
    } catch (const std::exception& error) {
        AboutBox = nullptr;
        KorvelForm = nullptr;
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
