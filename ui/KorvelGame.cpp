#include "KorvelGame.h"

#include "About.h"
#include "BoardCursor.h"
#include "BoardWidget.h"
#include "GameKeys.h"
#include "GridObject.h"
#include "Korvel.h"
#include "MainIcon.h"
#include "MenuCommandKeys.h"
#include "NoRepeatButton.h"
#include "PaintBoard.h"
#include "PlainCheckStyle.h"
#include "ShowMessage.h"
#include "TCanvas.h"
#include "TurnAnnouncement.h"
#include "WindowPlacement.h"
#include "ui_KorvelGame.h"

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTransform>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

TKorvelForm* KorvelForm = nullptr;
QAction* TKorvelForm::checkedSizeItem = nullptr;
QAction* TKorvelForm::checkedLevelItem = nullptr;

namespace {

// Where the window opens on the screen, as it was designed; it is not centred.
constexpr int kWindowLeft = 314;
constexpr int kWindowTop = 236;

// The layout, in logical pixels. The board is worked out in an outer window
// width, frame included, as the window was designed; the client area is then
// sized to the part of that width inside the frame.
//
// Space around the board, and the board's top edge.
constexpr int kMargin = 5;
// A cell is kCellBase - N pixels wide and high: 30 on the 3 x 3 board, one less
// for each larger size, so that the 13 x 13 board (20-pixel cells, 260 pixels)
// still fits a small window while a small board gets large cells.
constexpr int kCellBase = 33;
// The window is never narrower than this, so that the menu bar's four items fit
// and the smaller boards (up to 9 x 9) share one window width.
constexpr int kMinimumWindowWidth = 230;
// The window's left frame is this wide: the board, centred in the outer width,
// is moved left by it to be centred in the client area.
constexpr int kFrameLeft = 2;
// The frame's share of the outer width: the client area is this much narrower,
// which leaves equal margins left and right of the board at every size (its
// drawn width is N x cell plus the last grid line).
constexpr int kFrameWidth = 3;
// The button sits this much further below the board than the margin.
constexpr int kButtonGap = 2;

// What a screen reader says of a mark put on a cell.
QString CrossText(std::int16_t col, std::int16_t row) {
    return QStringLiteral("Cross on %1.").arg(BoardCursor::CellPlace(col, row));
}
QString RingText(std::int16_t col, std::int16_t row) {
    return QStringLiteral("The computer put a ring on %1.").arg(BoardCursor::CellPlace(col, row));
}

// The cell of a computer's mark on game that board did not hold, if any.
std::optional<QPoint> NewRing(const Korvel& game, const std::vector<char>& board) {
    for (std::int16_t row = 0; row < game.size; ++row) {
        for (std::int16_t col = 0; col < game.size; ++col) {
            const auto index = static_cast<std::size_t>(row * game.size + col);
            if (game.IsComputerAt(col, row) &&
                (index >= board.size() || board[index] != Korvel::kComputer)) {
                return QPoint(col, row);
            }
        }
    }
    return std::nullopt;
}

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
    // There while it fits the screen, with its frame, at every size; moved just
    // enough to fit where it does not, and back once it fits again.
    new WindowPlacement(*this, KeepPosition);
    menuStyle = std::make_unique<PlainCheckStyle>();
    ui->SizeMenu->setStyle(menuStyle.get());
    ui->LevelMenu->setStyle(menuStyle.get());
    ConnectEvents();
    AddShortcuts();
    new MenuCommandKeys(ui->MainMenu1);

    boardSize = 3;
    ui->Size_3->setChecked(true);
    level = 0;
    ui->Level_0->setChecked(true);
    computerStarts = false;
    Initialize();
    ui->ResetButton->setFocus();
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
    connect(ui->ClientArea, &BoardWidget::Paint, this, &TKorvelForm::FormPaint);
    connect(ui->ClientArea, &BoardWidget::MouseDown, this, &TKorvelForm::FormMouseDown);
    connect(ui->ClientArea, &BoardWidget::Click, this, &TKorvelForm::FormClick);
    connect(ui->ClientArea, &BoardWidget::MouseDown, ui->Board, &BoardCursor::MousePressed);
    ui->Board->SetEntrance(ui->ResetButton);
    connect(ui->Board, &BoardCursor::Play, this, [this](int col, int row) {
        PlayCell(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
    });
    connect(ui->Board, &BoardCursor::Leave, this, &TKorvelForm::FocusResetButton);
    connect(ui->Board, &BoardCursor::CursorChanged, ui->ClientArea, qOverload<>(&QWidget::update));
    connect(ui->ResetButton, &NoRepeatButton::clicked, this, &TKorvelForm::ResetButtonClick);
    connect(ui->ResetButton, &NoRepeatButton::MouseDown, this, &TKorvelForm::ResetButtonMouseDown);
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

void TKorvelForm::AddShortcuts() {
    // The menus' captions carry no accelerator marker, which would underline a
    // letter of each; keys open them as a marker would.
    const auto open = [this](QMenu* menu) { ui->MainMenu1->setActiveAction(menu->menuAction()); };
    for (const GameKeys::Row& row : GameKeys::Table()) {
        if (row.scope != GameKeys::Scope::Window) continue;
        for (const GameKeys::Binding& binding : row.bindings) {
            auto* shortcut = new QShortcut(QKeySequence(binding.keys), this);
            // Held down, a key acts once: its repeats start no second game.
            shortcut->setAutoRepeat(false);
            connect(shortcut, &QShortcut::activated, this, [this, open, binding] {
                using GameKeys::Command;
                switch (binding.command) {
                    case Command::NewGame:
                        ResetButtonClick();
                        break;
                    case Command::Rules:
                        Howtoplay1Click();
                        break;
                    case Command::Quit:
                        close();
                        break;
                    case Command::OpenSizeMenu:
                        open(ui->SizeMenu);
                        break;
                    case Command::OpenLevelMenu:
                        open(ui->LevelMenu);
                        break;
                    case Command::OpenHelpMenu:
                        open(ui->Help1);
                        break;
                    default:
                        break;
                }
            });
        }
    }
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

    const std::int16_t cell = kCellBase - n;
    const std::int16_t boardWidth = n * cell;
    // The button keeps the size it was designed with.
    const std::int16_t windowWidth = std::max(kMinimumWindowWidth, boardWidth + 2 * kMargin);
    const std::int16_t boardLeft =
        (windowWidth - boardWidth - 2 * kMargin) / 2 + kMargin - kFrameLeft;
    grid = std::make_unique<GridObject>(boardLeft, kMargin, n, n, cell, cell);

    NoRepeatButton* button = ui->ResetButton;
    const std::int16_t buttonLeft = (windowWidth - button->width()) / 2;
    const std::int16_t buttonTop = boardWidth + 2 * kMargin + kButtonGap;
    button->move(buttonLeft, buttonTop);

    // How much of the outer size frame and menu bar take is the platform's, so
    // the client area is sized instead, a margin below the button closing it.
    SetClientSize(windowWidth - kFrameWidth, buttonTop + button->height() + kMargin);
    ui->Board->SetBoard(game.get(), grid.get());
}

void TKorvelForm::SetClientSize(int width, int height) {
    // The menu bar lies above the client area; it never wraps onto a second row
    // (Qt folds items that do not fit behind a button instead, and the window's
    // font keeps all four in view). Its placement keeps the window's position.
    // A frame the program draws itself lies in the contents margins.
    setFixedSize(QSize(width, height + menuBar()->sizeHint().height()).grownBy(contentsMargins()));
}

void TKorvelForm::Repaint() {
    ui->ClientArea->repaint();
    ui->Board->MarksChanged();
}

void TKorvelForm::FocusResetButton() {
    ui->ResetButton->setFocus(Qt::OtherFocusReason);
}

void TKorvelForm::FormPaint() {
    // The window's size changes inside SizeClick, between the engine and the grid
    // being rebuilt; should a platform paint right then, there is no board yet.
    if (!game || !grid) return;
    QWidget* client = ui->ClientArea;
    // Drawn in the screen's own pixels, so that on a high-density screen the
    // marks are as smooth as the text beside them rather than enlarged. The
    // window's own ratio is the one Qt places the pointer by; the widget's is
    // rounded to a 65536th.
    const QWindow* window = client->window()->windowHandle();
    const double ratio =
        window != nullptr ? window->devicePixelRatio() : client->devicePixelRatio();
    const QPoint origin = client->mapTo(client->window(), QPoint(0, 0));
    QImage image = RenderBoard(client->size(), ratio, origin, boardSize, *grid, *game);
    {
        // The keyboard's cursor over the board, where it is shown.
        TCanvas canvas(image, ratio, origin);
        ui->Board->DrawCursor(canvas);
    }
    // Each picture pixel on the device pixel it was drawn for, neither resampled
    // nor moved by a fraction of a pixel.
    const QPoint corner = TCanvas::DeviceArea(QRect(origin, client->size()), ratio).topLeft();
    QPainter painter(client);
    painter.setWorldTransform(QTransform::fromTranslate(corner.x(), corner.y()) *
                              painter.deviceTransform().inverted());
    painter.drawImage(0, 0, image);
}

void TKorvelForm::FormClick(QPoint pixel) {
    // A click leaves the keyboard on the button, even one that plays nothing.
    FocusResetButton();
    std::int16_t col = 0;
    std::int16_t row = 0;
    if (!grid->HitTest(static_cast<std::int16_t>(pixel.x()), static_cast<std::int16_t>(pixel.y()),
                       &col, &row)) {
        return;
    }
    PlayCell(col, row);
}

void TKorvelForm::PlayCell(std::int16_t col, std::int16_t row) {
    if (!game->PlayerMove(col, row)) return;
    QString told = CrossText(col, row);
    // The player's mark shows before the computer starts to think.
    Repaint();
    if (game->playerWon) {
        ui->TurnNews->Say(told);
        ShowMessage(QStringLiteral("Congratulations !\nYou won this game !!"));
        FocusResetButton();
        return;
    }
    if (!game->gameOver) {
        const std::vector<char> before = game->board;
        game->ComputerMove();
        Repaint();
        if (const auto ring = NewRing(*game, before)) {
            told += QLatin1Char(' ') + RingText(static_cast<std::int16_t>(ring->x()),
                                                static_cast<std::int16_t>(ring->y()));
        }
        ui->TurnNews->Say(told);
        if (game->computerWon) {
            ShowMessage(QStringLiteral("Sorry for you !\nBut I have won this game !!"));
            FocusResetButton();
            return;
        }
    } else {
        ui->TurnNews->Say(told);
    }
    if (game->gameOver) {
        ShowMessage(QStringLiteral("Well, this game is a draw.\nNobody wins."));
        FocusResetButton();
    }
}

void TKorvelForm::TellOpeningMove(const std::vector<char>& before) {
    if (const auto ring = NewRing(*game, before)) {
        ui->TurnNews->Say(
            RingText(static_cast<std::int16_t>(ring->x()), static_cast<std::int16_t>(ring->y())));
    }
}

void TKorvelForm::ResetButtonClick() {
    game->Reset();
    FocusResetButton();
    ui->Board->NewGame();
    Repaint();
    TellOpeningMove({});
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

bool TKorvelForm::MoveCheckMark(QAction*& checkedItem, QAction* (TKorvelForm::*findChecked)() const,
                                QAction* clicked, const QString& problem) {
    if (checkedItem == nullptr) checkedItem = (this->*findChecked)();
    if (checkedItem == nullptr) {
        ShowMessage(problem);
        return false;
    }
    checkedItem->setChecked(false);
    clicked->setChecked(true);
    checkedItem = clicked;
    return true;
}

void TKorvelForm::SizeClick(QAction* sender) {
    const auto n = static_cast<std::int16_t>(NumberFromCaption(sender->text()));
    if (n == boardSize) return;
    // A new size discards the running game without asking.
    game.reset();
    grid.reset();
    boardSize = n;
    Initialize();
    FocusResetButton();
    TellOpeningMove({});
    // The new size stays in force even when the check mark cannot move.
    if (!MoveCheckMark(
            checkedSizeItem, &TKorvelForm::FindCheckedSizeItem, sender,
            QStringLiteral("There is an implementation problem\nin the 'Size Menu' !"))) {
        return;
    }
    Repaint();
}

void TKorvelForm::LevelClick(QAction* sender) {
    const std::int32_t n = NumberFromCaption(sender->text());
    level = static_cast<std::int16_t>(n);
    // The running game goes on; the computer's next move uses the new level.
    game->SetLevel(static_cast<std::int16_t>(n));
    FocusResetButton();
    MoveCheckMark(checkedLevelItem, &TKorvelForm::FindCheckedLevelItem, sender,
                  QStringLiteral("There is an implementation problem\nin the 'Level Menu' !"));
}

void TKorvelForm::Computerstarts1Click(QAction* sender) {
    computerStarts = !computerStarts;
    // Opens the game at once only on an untouched board; otherwise it counts
    // from the next new game.
    const std::vector<char> before = game->board;
    game->SetComputerStarts(computerStarts);
    FocusResetButton();
    // The caption shows the setting in force, not what the next click does.
    sender->setText(computerStarts ? QStringLiteral("Computer starts")
                                   : QStringLiteral("Player starts"));
    Repaint();
    TellOpeningMove(before);
}

void TKorvelForm::Versionnumber1Click() {
    AboutBox->exec();
    FocusResetButton();
}

void TKorvelForm::Howtoplay1Click() {
    ShowMessage(QStringLiteral(
        "The goal of this game is to fill a line, horizontal, vertical or diagonal.\n"
        "The winner is the one who has reached this goal first.\n\n"
        "One can play on a square by clicking the left mouse button on it.\n"
        "It is only possible to play on empty squares.\n\n"
        "It is also possible to choose from the menu who plays first."));
    FocusResetButton();
}
