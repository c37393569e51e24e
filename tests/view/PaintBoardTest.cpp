#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <utility>

#include "GridObject.h"
#include "ImageProbe.h"
#include "Korvel.h"
#include "PaintBoard.h"
#include "TCanvas.h"

using probe::kUntouched;

namespace {

constexpr int L = 5, T = 5;

void Put(Korvel& game, std::int16_t col, std::int16_t row, char mark) {
    if (game.At(col, row) == Korvel::kFree && mark != Korvel::kFree) --game.freeCells;
    if (game.At(col, row) != Korvel::kFree && mark == Korvel::kFree) ++game.freeCells;
    game.At(col, row) = mark;
}

QRect Inside(const GridObject& grid, int col, int row) {
    return QRect(grid.left + col * grid.cellWidth + 1, grid.top + row * grid.cellHeight + 1,
                 grid.cellWidth - 1, grid.cellHeight - 1);
}

int CountIn(const QImage& image, const QRect& area, TColor colour) {
    return probe::CountOf(image.copy(area), colour);
}

// The board as the window shows it: painted on an image of the client area that
// was first filled with the window's background.
QImage Paint(const GridObject& grid, const Korvel& game, int width, int height,
             TColor background = kUntouched) {
    QImage image = probe::MakeImage(width, height, background);
    TCanvas canvas(image);
    PaintBoard(canvas, game.size, grid, game);
    return image;
}

}  // namespace

TEST(PaintBoard, EmptyBoardShowsTheGridAndWhiteCellsOnly) {
    const GridObject grid(L, T, 3, 3, 30, 30);
    const Korvel game(3, false);
    QImage image = probe::MakeImage(110, 110);
    TCanvas canvas(image);
    PaintBoard(canvas, 3, grid, game);

    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Width, 1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool onBoard = x >= L && x <= L + 90 && y >= T && y <= T + 90;
            const bool onLine = onBoard && ((x - L) % 30 == 0 || (y - T) % 30 == 0);
            const TColor expected = !onBoard ? kUntouched : onLine ? clBlack : clWhite;
            ASSERT_EQ(probe::At(image, x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(PaintBoard, EachCellShowsOnlyItsOwnMark) {
    const GridObject grid(L, T, 3, 3, 30, 30);
    Korvel game(3, false);
    Put(game, 1, 2, Korvel::kComputer);
    Put(game, 2, 0, Korvel::kComputer);
    Put(game, 0, 0, Korvel::kPlayer);
    Put(game, 1, 1, Korvel::kPlayer);
    const QImage empty = Paint(grid, Korvel(3, false), 110, 110);
    const QImage image = Paint(grid, game, 110, 110);

    for (std::int16_t col = 0; col < 3; ++col) {
        for (std::int16_t row = 0; row < 3; ++row) {
            SCOPED_TRACE(testing::Message() << "cell (" << col << ", " << row << ")");
            const QRect inside = Inside(grid, col, row);
            const int blue = CountIn(image, inside, clBlue);
            const int red = CountIn(image, inside, clRed);
            const int white = CountIn(image, inside, clWhite);
            EXPECT_EQ(blue > 0, game.IsComputerAt(col, row));
            EXPECT_EQ(red > 0, game.IsPlayerAt(col, row));
            EXPECT_EQ(blue + red + white, inside.width() * inside.height());
        }
    }
    // Outside the cells' insides, the marks changed nothing: the grid is still
    // drawn black and one pixel wide, the surroundings untouched.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            std::int16_t col = 0, row = 0;
            if (grid.HitTest(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), &col,
                             &row)) {
                continue;
            }
            ASSERT_EQ(image.pixel(x, y), empty.pixel(x, y)) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(PaintBoard, RepaintingGivesTheSamePixelsAndForgetsTakenMarks) {
    // The largest board the window offers, at its cell size, well filled.
    const GridObject grid(L, T, 13, 13, 20, 20);
    Korvel game(13, false);
    for (std::int16_t col = 0; col < 13; ++col) {
        for (std::int16_t row = 0; row < 13; ++row) {
            const int pick = (col * 7 + row * 3) % 5;
            if (pick == 0) Put(game, col, row, Korvel::kComputer);
            if (pick == 1) Put(game, col, row, Korvel::kPlayer);
        }
    }
    QImage image = probe::MakeImage(275, 275, clBtnFace);
    TCanvas canvas(image);
    PaintBoard(canvas, 13, grid, game);
    const QImage first = image.copy();
    PaintBoard(canvas, 13, grid, game);
    EXPECT_EQ(image, first) << "a ring reads back white on every paint";

    // Repainting over the last picture with the marks gone shows an empty board.
    Korvel emptyGame(13, false);
    PaintBoard(canvas, 13, grid, emptyGame);
    EXPECT_EQ(image, Paint(grid, emptyGame, 275, 275, clBtnFace));
    EXPECT_EQ(probe::CountOf(image, clBlue) + probe::CountOf(image, clRed), 0);
}

// Leaves pictures of a small board beside the test binary, for a person to
// look at: blue rings and red crosses of width 5 centred in their cells on a
// black 1-pixel grid, on the window's background, as a screen of ratio 1 and
// one of ratio 2 show them.
TEST(PaintBoard, WritesASampleBoardPicture) {
    const GridObject grid(5, 5, 3, 3, 30, 30);
    Korvel game(3, false);
    Put(game, 0, 0, Korvel::kPlayer);
    Put(game, 1, 1, Korvel::kComputer);
    Put(game, 2, 1, Korvel::kPlayer);
    Put(game, 1, 2, Korvel::kComputer);
    for (const auto& [ratio, name] : {std::pair{1.0, "board.png"}, {2.0, "board-x2.png"}}) {
        const QImage image = RenderBoard(QSize(101, 101), ratio, QPoint(), 3, grid, game);
        EXPECT_EQ(image.size(), QSize(101, 101) * ratio);
        const QString path = QStringLiteral(KORVEL_VIEW_OUTPUT_DIR "/") + QString::fromLatin1(name);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}
