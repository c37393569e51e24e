// Times the paint of the largest board, 13 x 13 in the window's client area,
// empty and with a mark on every cell, at device pixel ratios 1 and 2: the
// game's own RenderBoard beside a plain QPainter drawing the same shapes (grid
// lines, white cells, rings, crosses) into a QImage of the same size, in the
// same run. Each is timed in several repetitions; the table at the end gives
// the fastest repetition of each and their ratio.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BoardText.h"
#include "GridObject.h"
#include "Korvel.h"
#include "LeastTimeReporter.h"
#include "PaintBoard.h"
#include "TCanvas.h"

namespace {

// The main window's layout at 13 x 13: 20-pixel cells, the board 3 pixels
// from the client area's left and 5 from its top.
constexpr int kSize = 13;
constexpr int kCell = 20;
const QSize kClient(267, 302);
const GridObject kGrid(3, 5, kSize, kSize, kCell, kCell);
constexpr int kRepetitions = 7;

// Every cell marked, rings and crosses mixed, or none.
std::unique_ptr<Korvel> Board(bool full) {
    BoardText::Rows rows = BoardText::Empty(kSize);
    if (full) {
        for (int row = 0; row < kSize; ++row) {
            for (int col = 0; col < kSize; ++col)
                rows[row][col] = (col + row) % 2 ? Korvel::kComputer : Korvel::kPlayer;
        }
    }
    return BoardText::MakeGame(rows);
}

void Project(benchmark::State& state, bool full, double ratio) {
    const auto game = Board(full);
    for (auto _ : state) {
        QImage image = RenderBoard(kClient, ratio, QPoint(), kSize, kGrid, *game);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The same shapes, drawn as Qt's own examples would: lines with a 1-pixel pen,
// filled rectangles, and ellipses and lines with a 5-pixel round pen, all
// without smoothing, on an image of the screen's ratio.
void PlainQPainter(benchmark::State& state, bool full, double ratio) {
    const auto game = Board(full);
    const QColor face = ToQColor(clBtnFace);
    const QPen gridPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap);
    const QPen ringPen(Qt::blue, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen crossPen(Qt::red, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QSize device(static_cast<int>(kClient.width() * ratio),
                       static_cast<int>(kClient.height() * ratio));
    for (auto _ : state) {
        QImage image(device, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(face);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(gridPen);
        for (int k = 0; k <= kSize; ++k) {
            const double x = kGrid.left + k * kCell + 0.5, y = kGrid.top + k * kCell + 0.5;
            painter.drawLine(QLineF(x, kGrid.top, x, kGrid.bottom + 1));
            painter.drawLine(QLineF(kGrid.left, y, kGrid.right + 1, y));
        }
        for (std::int16_t col = 0; col < kSize; ++col) {
            for (std::int16_t row = 0; row < kSize; ++row) {
                const int left = kGrid.left + col * kCell, top = kGrid.top + row * kCell;
                painter.fillRect(left + 1, top + 1, kCell - 1, kCell - 1, Qt::white);
                // Through the centres of the pixels 5 inside the cell's lines.
                const double near = 5.5, far = kCell - 4.5;
                if (game->IsComputerAt(col, row)) {
                    painter.setPen(ringPen);
                    painter.setBrush(Qt::white);
                    painter.drawEllipse(QRectF(left + near, top + near, far - near, far - near));
                } else if (game->IsPlayerAt(col, row)) {
                    painter.setPen(crossPen);
                    painter.drawLine(QLineF(left + near, top + near, left + far, top + far));
                    painter.drawLine(QLineF(left + near, top + far, left + far, top + near));
                }
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

struct Case {
    std::string name;
    bool full;
    double ratio;
    // How many times the plain QPainter's time the game's paint may take.
    double allowance;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The window's palette gives the background colour; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const std::vector<Case> cases{{"13x13 empty ratio 1", false, 1.0, 1.5},
                                  {"13x13 full ratio 1", true, 1.0, 1.5},
                                  {"13x13 empty ratio 2", false, 2.0, 2.0},
                                  {"13x13 full ratio 2", true, 2.0, 2.0}};
    const auto fastest = [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    };
    for (const Case& c : cases) {
        for (const bool game : {true, false}) {
            benchmark::RegisterBenchmark((c.name + (game ? "/game" : "/qpainter")).c_str(),
                                         game ? Project : PlainQPainter, c.full, c.ratio)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.1)
                ->Repetitions(kRepetitions)
                ->ComputeStatistics("min", fastest)
                ->DisplayAggregatesOnly(true);
        }
    }
    LeastTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-22s %12s %12s %8s %8s\n", "case (fastest of 7)", "game ms", "QPainter ms",
                "ratio", "allowed");
    for (const Case& c : cases) {
        const auto game = reporter.seconds.find(c.name + "/game");
        const auto plain = reporter.seconds.find(c.name + "/qpainter");
        if (game == reporter.seconds.end() || plain == reporter.seconds.end()) continue;
        std::printf("%-22s %12.4f %12.4f %7.2fx %7.1fx\n", c.name.c_str(), game->second * 1e3,
                    plain->second * 1e3, game->second / plain->second, c.allowance);
    }
    benchmark::Shutdown();
    return 0;
}
