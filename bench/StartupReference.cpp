// The floor the game's start-up is measured against: a Qt program that builds
// the same main window, menu bar and button from the game's own form (with
// plain widgets in place of the game's board and button classes), at the
// game's 3 x 3 size, and does nothing else.
#include "ui_ReferenceWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    Ui::TKorvelForm form;
    form.setupUi(&window);
    // The game's window and button for a 3 x 3 board, at its start position.
    form.ResetButton->move(66, 102);
    window.setFixedSize(227, 150);
    window.move(314, 236);
    window.show();
    return QApplication::exec();
}
