#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

// The "Version Information" box: the program's name, version, notices and icon.
// It is built once, hidden, at start-up and shown modally from the Help menu;
// OK (or Enter, as OK is the default button) closes it and the next "Version
// number" shows the same box again.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner = nullptr);
    ~TAboutBox() override;

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

// The one About box of the program; main() fills it.
extern TAboutBox* AboutBox;
