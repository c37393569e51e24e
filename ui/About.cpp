#include "About.h"

#include "WindowFrame.h"
#include "ui_About.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QScreen>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    // The labels are one line each and take the width their text needs in the
    // platform's font.
    for (QLabel* label : {ui->ProductName, ui->Version, ui->Copyright, ui->Comments, ui->Label1}) {
        label->adjustSize();
    }
    setFixedSize(246, 156);
    // A dialog frame: it can be closed, not minimised or maximised.
    FrameWindow(*this, FrameButtons::Close);
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    ui->OKButton->setFocus();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent* event) {
    // Centred on the screen, not over the window it was opened from (where
    // QDialog would put it).
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
    QDialog::showEvent(event);
}
