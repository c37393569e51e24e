#include "About.h"

#include "ui_About.h"

#include <QLabel>
#include <QPushButton>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    // The labels are one line each and take the width their text needs in the
    // platform's font.
    for (QLabel* label : {ui->ProductName, ui->Version, ui->Copyright, ui->Comments, ui->Label1}) {
        label->adjustSize();
    }
    setFixedSize(246, 156);
    // No owner: QDialog then centres the box on the screen each time it opens.
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    ui->OKButton->setFocus();
}

TAboutBox::~TAboutBox() = default;
