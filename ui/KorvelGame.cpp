#include "KorvelGame.h"

#include "About.h"
#include "GridObject.h"
#include "Korvel.h"
#include "MainIcon.h"
#include "PaintBoard.h"
#include "ShowMessage.h"
#include "TCanvas.h"
#include "ui_KorvelGame.h"

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <string>

TKorvelForm* KorvelForm = nullptr;
QAction* TKorvelForm::checkedSizeItem = nullptr;
QAction* TKorvelForm::checkedLevelItem = nullptr;

namespace {

constexpr int kWindowLeft = 314;
constexpr int kWindowTop = 236;

}  // namespace

TKorvelForm::TKorvelForm(QWidget* owner)
    : QMainWindow(owner), ui(std::make_unique<Ui::TKorvelForm>()) {
    ui->setupUi(this);
    // Fixed size, no maximise box; the window opens where it was designed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(MainIcon());
    move(kWindowLeft, kWindowTop);
    // Every pixel of the client area is painted by FormPaint.
    ui->ClientArea->setAttribute(Qt::WA_OpaquePaintEvent);
    ConnectEvents();

    boardSize = 3;
    ui->Size_3->setChecked(true);
    level = 0;
    ui->Level_0->setChecked(true);
    computerStarts = false;
    Initialize();
}

TKorvelForm::~TKorvelForm() {
    game.reset();
    grid.reset();
    const auto sizeItems = SizeItems();
    if (std::find(sizeItems.begin(), sizeItems.end(), checkedSizeItem) != sizeItems.end()) {
        checkedSizeItem = nullptr;
    }
    const auto levelItems = LevelItems();
    if (std::find(levelItems.begin(), levelItems.end(), checkedLevelItem) != levelItems.end()) {
        checkedLevelItem = nullptr;
    }
}

void TKorvelForm::ConnectEvents() {
    ui->ClientArea->installEventFilter(this);
    ui->ResetButton->installEventFilter(this);
    connect(ui->ResetButton, &QPushButton::clicked, this, &TKorvelForm::ResetButtonClick);
    // A checkable QAction flips its own check mark before it reports the click.
    // The handlers move the marks themselves, so the flip is undone first.
    for (QAction* item : SizeItems()) {
        connect(item, &QAction::triggered, this, [this, item](bool checked) {
            item->setChecked(!checked);
            SizeClick(item);
        });
    }
    for (QAction* item : LevelItems()) {
        connect(item, &QAction::triggered, this, [this, item](bool checked) {
            item->setChecked(!checked);
            LevelClick(item);
        });
    }
    connect(ui->Computerstarts1, &QAction::triggered, this,
            [this] { Computerstarts1Click(ui->Computerstarts1); });
    connect(ui->Versionnumber1, &QAction::triggered, this, &TKorvelForm::Versionnumber1Click);
    connect(ui->Howtoplay1, &QAction::triggered, this, &TKorvelForm::Howtoplay1Click);
}

std::array<QAction*, 11> TKorvelForm::SizeItems() const {
    return {ui->Size_3, ui->Size_4,  ui->Size_5,  ui->Size_6,  ui->Size_7, ui->Size_8,
            ui->Size_9, ui->Size_10, ui->Size_11, ui->Size_12, ui->Size_13};
}

std::array<QAction*, 9> TKorvelForm::LevelItems() const {
    return {ui->Level_0, ui->Level_1, ui->Level_2, ui->Level_3, ui->Level_4,
            ui->Level_5, ui->Level_6, ui->Level_7, ui->Level_8};
}

void TKorvelForm::Initialize() {
    const std::int16_t n = boardSize;
    game = std::make_unique<Korvel>(n, computerStarts);
    // Only now: an opening move made inside the engine's construction is random.
    game->SetLevel(level);

    const std::int16_t margin = 5;
    const std::int16_t cell = 33 - n;
    const std::int16_t boardWidth = n * cell;
    // The layout is worked out from an outer window width; the button's size is
    // the one it was designed with.
    const std::int16_t windowWidth = std::max(230, boardWidth + 2 * margin);
    const std::int16_t boardLeft = (windowWidth - boardWidth - 2 * margin) / 2 + margin - 2;
    grid = std::make_unique<GridObject>(boardLeft, margin, n, n, cell, cell);

    QPushButton* button = ui->ResetButton;
    const std::int16_t buttonLeft = (windowWidth - button->width()) / 2;
    const std::int16_t buttonTop = boardWidth + 2 * margin + 2;
    button->move(buttonLeft, buttonTop);

    // How much of the outer size frame and menu bar take is the platform's, so
    // the client area is sized instead: 3 pixels less than the outer width
    // leaves equal margins left and right of the board at every size, and a
    // margin below the button closes it.
    SetClientSize(windowWidth - 3, buttonTop + button->height() + margin);
}

void TKorvelForm::SetClientSize(int width, int height) {
    // The menu bar lies above the client area; it never wraps onto a second row
    // (Qt folds items that do not fit behind a button instead, and the window's
    // font keeps all four in view). The window keeps its position.
    setFixedSize(width, height + menuBar()->sizeHint().height());
}

void TKorvelForm::Repaint() {
    ui->ClientArea->repaint();
}

void TKorvelForm::FormPaint() {
    // The window's size changes inside SizeClick, between the engine and the grid
    // being rebuilt; should a platform paint right then, there is no board yet.
    if (!game || !grid) return;
    QWidget* client = ui->ClientArea;
    QImage image(client->size(), QImage::Format_RGB32);
    image.fill(ToQColor(clBtnFace));
    {
        TCanvas canvas(image);
        PaintBoard(canvas, boardSize, *grid, *game);
    }
    QPainter(client).drawImage(0, 0, image);
}

bool TKorvelForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->ClientArea) {
        switch (event->type()) {
            case QEvent::Paint:
                FormPaint();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                // A quick second click is still a click of its own.
                auto* mouse = static_cast<QMouseEvent*>(event);
                FormMouseDown(mouse);
                if (mouse->button() == Qt::LeftButton) clickPressed = true;
                return true;
            }
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton || !clickPressed) return true;
                clickPressed = false;
                // The client area holds the mouse while the button is down, so
                // the release can lie outside it: that is no click.
                const QPoint position = mouse->position().toPoint();
                if (ui->ClientArea->rect().contains(position)) FormClick(position);
                return true;
            }
            default:
                break;
        }
    } else if (watched == ui->ResetButton && event->type() == QEvent::MouseButtonPress) {
        ResetButtonMouseDown(static_cast<QMouseEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TKorvelForm::FormClick(QPoint position) {
    std::int16_t col = 0;
    std::int16_t row = 0;
    if (!grid->HitTest(static_cast<std::int16_t>(position.x()),
                       static_cast<std::int16_t>(position.y()), &col, &row)) {
        return;
    }
    if (!game->PlayerMove(col, row)) return;
    // The player's mark shows before the computer starts to think.
    Repaint();
    if (game->playerWon) {
        ShowMessage(QStringLiteral("Congratulations !\nYou won this game !!"));
        return;
    }
    if (!game->gameOver) {
        game->ComputerMove();
        Repaint();
        if (game->computerWon) {
            ShowMessage(QStringLiteral("Sorry for you !\nBut I have won this game !!"));
            return;
        }
    }
    if (game->gameOver) ShowMessage(QStringLiteral("Well, this game is a draw.\nNobody wins."));
}

void TKorvelForm::ResetButtonClick() {
    game->Reset();
    Repaint();
}

void TKorvelForm::FormMouseDown(QMouseEvent* /*event*/) {}

void TKorvelForm::ResetButtonMouseDown(QMouseEvent* /*event*/) {}

std::int32_t TKorvelForm::NumberFromCaption(QString caption) {
    std::string digits;
    digits.reserve(static_cast<std::size_t>(caption.size()));
    // Anything else, such as the "&" of a menu's accelerator, is skipped.
    for (const QChar ch : caption) {
        if (ch.unicode() >= u'0' && ch.unicode() <= u'9') {
            digits.push_back(static_cast<char>(ch.unicode()));
        }
    }
    return static_cast<std::int32_t>(std::strtol(digits.c_str(), nullptr, 10));
}

QAction* TKorvelForm::FindCheckedSizeItem() const {
    for (QAction* item : SizeItems()) {
        if (item->isChecked()) return item;
    }
    return nullptr;
}

QAction* TKorvelForm::FindCheckedLevelItem() const {
    for (QAction* item : LevelItems()) {
        if (item->isChecked()) return item;
    }
    return nullptr;
}

void TKorvelForm::SizeClick(QAction* sender) {
    const auto n = static_cast<std::int16_t>(NumberFromCaption(sender->text()));
    if (n == boardSize) return;
    // A new size discards the running game without asking.
    game.reset();
    grid.reset();
    boardSize = n;
    Initialize();

    if (checkedSizeItem == nullptr) checkedSizeItem = FindCheckedSizeItem();
    if (checkedSizeItem == nullptr) {
        ShowMessage(QStringLiteral("There is an implementation problem\nin the 'Size Menu' !"));
        return;
    }
    checkedSizeItem->setChecked(false);
    sender->setChecked(true);
    checkedSizeItem = sender;
    Repaint();
}

void TKorvelForm::LevelClick(QAction* sender) {
    const std::int32_t n = NumberFromCaption(sender->text());
    level = static_cast<std::int16_t>(n);
    // The running game goes on; the computer's next move uses the new level.
    game->SetLevel(static_cast<std::int16_t>(n));

    if (checkedLevelItem == nullptr) checkedLevelItem = FindCheckedLevelItem();
    if (checkedLevelItem == nullptr) {
        ShowMessage(QStringLiteral("There is an implementation problem\nin the 'Level Menu' !"));
        return;
    }
    checkedLevelItem->setChecked(false);
    sender->setChecked(true);
    checkedLevelItem = sender;
}

void TKorvelForm::Computerstarts1Click(QAction* sender) {
    computerStarts = !computerStarts;
    // Opens the game at once only on an untouched board; otherwise it counts
    // from the next new game.
    game->SetComputerStarts(computerStarts);
    // The caption shows the setting in force, not what the next click does.
    sender->setText(computerStarts ? QStringLiteral("Computer starts")
                                   : QStringLiteral("Player starts"));
    Repaint();
}

void TKorvelForm::Versionnumber1Click() {
    AboutBox->exec();
}

void TKorvelForm::Howtoplay1Click() {
    ShowMessage(QStringLiteral(
        "The goal of this game is to fill a line, horizontal, vertical or diagonal.\n"
        "The winner is the one who has reached this goal first.\n\n"
        "One can play on a square by clicking the left mouse button on it.\n"
        "It is only possible to play on empty squares.\n\n"
        "It is also possible to choose from the menu who plays first."));
}
