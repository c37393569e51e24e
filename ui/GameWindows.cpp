/*
 * Builds the main window, then the About box, and publishes each through a global pointer; the
 * destructor clears both globals before the forms themselves are destroyed.
 */
#include "GameWindows.h"

#include "About.h"
#include "KorvelGame.h"
#include "MainIcon.h"
#include "WindowFrame.h"

#include <QApplication>

GameWindows::GameWindows() {
    QApplication::setWindowIcon(MainIcon());
    mainForm = std::make_unique<TKorvelForm>();
    FrameWindow(*mainForm, FrameButtons::MinimiseAndClose);
    KorvelForm = mainForm.get();
    aboutBox = std::make_unique<TAboutBox>();
    ::AboutBox = aboutBox.get();
}

GameWindows::~GameWindows() {
    ::AboutBox = nullptr;
    KorvelForm = nullptr;
}
