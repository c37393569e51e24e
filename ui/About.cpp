#include "About.h"

#include "ProjectValues.h"
#include "WindowFrame.h"
#include "WindowPlacement.h"
#include "ui_About.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    ui->Version->setText(QStringLiteral("Version " KORVEL_VERSION));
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
    // Centred on the screen by its frame, not over the window it was opened
    // from (where QDialog would put it).
    new WindowPlacement(*this, [](const QRect& frame, const QRect& available) {
        QRect centred = frame;
        centred.moveCenter(available.center());
        return FitOnScreen(centred.topLeft(), frame.size(), available);
    });
}

TAboutBox::~TAboutBox() = default;
