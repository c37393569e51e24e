#pragma once

#include <memory>

class TAboutBox;
class TKorvelForm;

// The program's two forms as start-up makes them, in its order: the window
// icon, the main window with its designed frame, then the hidden About box,
// each reachable through its global (KorvelForm, AboutBox) while they live.
// The game's main() and the frame gallery of the tests build them alike.
class GameWindows {
public:
    GameWindows();
    ~GameWindows();
    GameWindows(const GameWindows&) = delete;
    GameWindows& operator=(const GameWindows&) = delete;

    TKorvelForm& MainForm() const { return *mainForm; }
    TAboutBox& AboutBox() const { return *aboutBox; }

private:
    std::unique_ptr<TKorvelForm> mainForm;
    std::unique_ptr<TAboutBox> aboutBox;
};
