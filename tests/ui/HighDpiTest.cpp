// The main window at a device pixel ratio: run with QT_SCALE_FACTOR set (the
// test's entries cover ratios from 1 to 3), on Qt's offscreen platform. Every
// device pixel of the client area must show what the ratio-1 drawing puts on
// the logical pixel that Qt reports for it, and a click on any device pixel must
// find the cell that pixel shows.
#include "BoardWidget.h"
#include "GridObject.h"
#include "Korvel.h"
#include "KorvelGame.h"
#include "PaintBoard.h"
#include "Random.h"
#include "TCanvas.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// A well-filled board: rings and crosses in every row and column.
BoardText::Rows Marked(int n) {
    BoardText::Rows rows(static_cast<std::size_t>(n),
                         std::string(static_cast<std::size_t>(n), '.'));
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const int pick = (col * 2 + row) % 3;
            if (pick != 2)
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                    pick ? 'C' : 'P';
        }
    }
    return rows;
}

}  // namespace

class HighDpiTest : public QObject, private FormFixture {
    Q_OBJECT

private:
    double scale = 1.0;

    BoardWidget& Client() { return *qobject_cast<BoardWidget*>(form->centralWidget()); }
    QPoint Origin() { return Client().mapTo(form.get(), QPoint(0, 0)); }

    // What the window shows now, in its device pixels.
    QImage Window() {
        const auto* store = dynamic_cast<QImage*>(form->backingStore()->paintDevice());
        if (store == nullptr) qFatal("the window has no backing store image");
        QImage picture = store->convertToFormat(QImage::Format_RGB32);
        picture.setDevicePixelRatio(1.0);
        return picture;
    }

    // The client area's logical pixel that Qt reports for the window's device
    // pixel (dx, dy).
    QPoint LogicalOf(int dx, int dy) {
        return QPoint(TCanvas::LogicalPixel(dx / scale), TCanvas::LogicalPixel(dy / scale)) -
               Origin();
    }

    // The device pixels the client area paints: those Qt gives it, less a pixel
    // round the reset button, which paints itself.
    bool ClientPaints(int dx, int dy) {
        const QPoint origin = Origin();
        const QRect area(QPoint(qRound(origin.x() * scale), qRound(origin.y() * scale)),
                         QPoint(qRound((origin.x() + Client().width()) * scale) - 1,
                                qRound((origin.y() + Client().height()) * scale) - 1));
        const QRect button =
            form->findChild<QPushButton*>(QStringLiteral("ResetButton"))->geometry();
        return area.contains(dx, dy) && !button.adjusted(-1, -1, 1, 1).contains(LogicalOf(dx, dy));
    }

    void ShowBoard(const char* size, const BoardText::Rows& rows) {
        Item(*form, size)->trigger();
        BoardText::SetBoard(*form->game, rows);
        Client().repaint();
    }

    // A left click with the pointer on the window's device pixel (dx, dy), at
    // the logical position Qt reports for it.
    void ClickDevicePixel(int dx, int dy) {
        static int timestamp = 0;
        QWindow* window = form->windowHandle();
        const QPointF local = QPointF(dx, dy) / scale;
        const QPointF global = window->mapToGlobal(local);
        // Far apart in time, so that no two clicks make a double click.
        timestamp += 10000;
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, timestamp);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, timestamp + 10);
    }

private slots:
    void init() {
        QVERIFY(OpenForm());
        scale = form->windowHandle()->devicePixelRatio();
        QVERIFY2(scale >= 1.0, "run with QT_SCALE_FACTOR of 1 or more");
    }
    void cleanup() { CloseForm(); }

    // The window shows the picture RenderBoard makes at its ratio, each pixel
    // where it was drawn, and at a ratio of 2 or more not the picture of ratio 1
    // enlarged.
    void boardIsDrawnInDevicePixels() {
        for (const char* size : {"Size_3", "Size_8"}) {
            Item(*form, size)->trigger();
            KorvelRandom::Seed(5);
            ClickCell(*form, 1, 1);
            ClickCell(*form, 0, 2);
            QCOMPARE(ShownBoard(ScreenPicture(Client()), *form->grid, scale),
                     BoardText::BoardRows(*form->game));
            const QImage screen = Window();
            const QImage drawn = RenderBoard(Client().size(), scale, Origin(), form->boardSize,
                                             *form->grid, *form->game);
            const QPoint corner =
                TCanvas::DeviceArea(QRect(Origin(), Client().size()), scale).topLeft();
            const QImage enlarged =
                RenderBoard(Client().size(), 1.0, Origin(), form->boardSize, *form->grid,
                            *form->game)
                    .scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            int differentFromEnlarged = 0;
            for (int dy = 0; dy < screen.height(); ++dy) {
                for (int dx = 0; dx < screen.width(); ++dx) {
                    if (!ClientPaints(dx, dy)) continue;
                    const int x = dx - corner.x(), y = dy - corner.y();
                    if (Rgb(screen, dx, dy) != Rgb(drawn, x, y))
                        QFAIL(qPrintable(QStringLiteral("device pixel %1,%2").arg(dx).arg(dy)));
                    differentFromEnlarged += Rgb(screen, dx, dy) != Rgb(enlarged, x, y);
                }
            }
            if (scale >= 2.0) QVERIFY2(differentFromEnlarged > 100, "enlarged, not drawn");
        }
    }

    // Every device pixel of the client area, its edges included, against what
    // the ratio-1 drawing means there: grid lines, cell insides and background
    // exactly as the logical pixel Qt reports for it; a mark's pixels only on
    // or beside the mark's ratio-1 pixels, all over its solid middle, and
    // mirrored in device pixels within its cell.
    void wholeClientAreaMeansTheRatioOneDrawing() {
        for (const char* size : {"Size_3", "Size_7", "Size_13"}) {
            const int n = QString::fromLatin1(size + 5).toInt();
            ShowBoard(size, Marked(n));
            const GridObject& grid = *form->grid;
            const QImage screen = Window();
            const QImage plain =
                RenderBoard(Client().size(), 1.0, QPoint(), form->boardSize, grid, *form->game);
            const QRgb face = Rgb(plain, 0, 0);
            // The ratio-1 colour at a client pixel; beyond the area's right and
            // bottom edges lies only the window's background.
            const auto logical = [&](int x, int y) {
                return plain.valid(x, y) ? Rgb(plain, x, y) : face;
            };
            const auto markOf = [&](int x, int y) -> std::optional<QRgb> {
                std::int16_t col = 0, row = 0;
                if (!grid.HitTest(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), &col,
                                  &row)) {
                    return std::nullopt;
                }
                if (form->game->IsComputerAt(col, row)) return kBlue;
                if (form->game->IsPlayerAt(col, row)) return kRed;
                return std::nullopt;
            };
            int checked = 0;
            for (int dy = 0; dy < screen.height(); ++dy) {
                for (int dx = 0; dx < screen.width(); ++dx) {
                    if (!ClientPaints(dx, dy)) continue;
                    ++checked;
                    const QPoint p = LogicalOf(dx, dy);
                    const QRgb shown = Rgb(screen, dx, dy);
                    const std::optional<QRgb> mark = markOf(p.x(), p.y());
                    const char* fault = nullptr;
                    if (!mark) {
                        if (shown != logical(p.x(), p.y())) fault = "differs";
                    } else {
                        int lit = 0;
                        for (int ny = -1; ny <= 1; ++ny) {
                            for (int nx = -1; nx <= 1; ++nx)
                                lit += logical(p.x() + nx, p.y() + ny) == *mark;
                        }
                        if (shown != *mark && shown != kWhite) fault = "neither mark nor white";
                        if (lit == 9 && shown != *mark) fault = "left out of the mark";
                        if (lit == 0 && shown != kWhite) fault = "lit off the mark";
                    }
                    if (fault != nullptr) {
                        QFAIL(qPrintable(QStringLiteral("%1: device pixel %2,%3 (logical %4,%5) %6")
                                             .arg(size)
                                             .arg(dx)
                                             .arg(dy)
                                             .arg(p.x())
                                             .arg(p.y())
                                             .arg(fault)));
                    }
                }
            }
            QVERIFY(checked > Client().width() * Client().height() / 2);

            // Each mark mirrored about the middle of the device area of the
            // pixels it spans, 5 inside its cell's lines, as far as the pen reaches.
            const int reach = static_cast<int>(std::ceil(2.5 * scale)) + 1;
            for (std::int16_t col = 0; col < n; ++col) {
                for (std::int16_t row = 0; row < n; ++row) {
                    const int x = Origin().x() + grid.left + col * grid.cellWidth;
                    const int y = Origin().y() + grid.top + row * grid.cellHeight;
                    const int left = TCanvas::DeviceEdge(x + 5, scale) - reach;
                    const int right = TCanvas::DeviceEdge(x + grid.cellWidth - 4, scale) + reach;
                    const int top = TCanvas::DeviceEdge(y + 5, scale) - reach;
                    const int bottom = TCanvas::DeviceEdge(y + grid.cellHeight - 4, scale) + reach;
                    for (int dy = top; dy < bottom; ++dy) {
                        for (int dx = left; dx < right; ++dx) {
                            const int mx = left + right - 1 - dx, my = top + bottom - 1 - dy;
                            if (Rgb(screen, dx, dy) != Rgb(screen, mx, dy) ||
                                Rgb(screen, dx, dy) != Rgb(screen, dx, my)) {
                                QFAIL(qPrintable(QStringLiteral("%1: cell %2,%3 at %4,%5")
                                                     .arg(size)
                                                     .arg(col)
                                                     .arg(row)
                                                     .arg(dx)
                                                     .arg(dy)));
                            }
                        }
                    }
                }
            }
        }
    }

    void clickOnAnyDevicePixelFindsTheCellItShows() {
        Item(*form, "Size_4")->trigger();
        const GridObject& grid = *form->grid;
        const QPoint origin = Origin();
        // A real click first: the player's mark lands in the cell clicked.
        const QPoint centre = CellCentre(grid, 2, 1) + origin;
        ClickDevicePixel(TCanvas::DeviceEdge(centre.x(), scale),
                         TCanvas::DeviceEdge(centre.y(), scale));
        QCOMPARE(BoardText::BoardRows(*form->game)[1][2], 'P');

        // Then only where the clicks land, across the board and down it.
        form->ResetButtonClick();
        QObject::disconnect(&Client(), &BoardWidget::Click, form.get(), &TKorvelForm::FormClick);
        QSignalSpy clicks(&Client(), &BoardWidget::Click);
        const QImage screen = Window();
        const int across = TCanvas::DeviceEdge(origin.y() + CellCentre(grid, 0, 0).y() + 3, scale);
        const int down = TCanvas::DeviceEdge(origin.x() + CellCentre(grid, 0, 0).x() + 3, scale);
        for (const bool horizontal : {true, false}) {
            const int start = horizontal ? origin.x() + grid.left : origin.y() + grid.top;
            const int end = horizontal ? origin.x() + grid.right : origin.y() + grid.bottom;
            const int from = TCanvas::DeviceEdge(start - 2, scale);
            const int to = TCanvas::DeviceEdge(end + 3, scale);
            // The cell a run of white device pixels belongs to: one more for
            // each grid line passed.
            int lines = 0;
            bool onLine = false;
            for (int d = from; d < to; ++d) {
                const int dx = horizontal ? d : down, dy = horizontal ? across : d;
                const QRgb shown = Rgb(screen, dx, dy);
                if (shown == kBlack && !onLine) ++lines;
                onLine = shown == kBlack;
                std::optional<int> expected;
                if (shown == kWhite) expected = lines - 1;
                QVERIFY2(shown == kBlack || shown == kWhite || lines == 0 || lines == 5,
                         qPrintable(QStringLiteral("device pixel %1,%2").arg(dx).arg(dy)));

                clicks.clear();
                ClickDevicePixel(dx, dy);
                std::optional<int> found;
                if (clicks.size() == 1) {
                    const QPoint pixel = clicks.at(0).at(0).toPoint();
                    std::int16_t col = -1, row = -1;
                    if (grid.HitTest(static_cast<std::int16_t>(pixel.x()),
                                     static_cast<std::int16_t>(pixel.y()), &col, &row)) {
                        found = horizontal ? col : row;
                        QCOMPARE(horizontal ? row : col, 0);
                    }
                }
                QVERIFY2(found == expected,
                         qPrintable(QStringLiteral("device pixel %1,%2: cell %3, shows %4")
                                        .arg(dx)
                                        .arg(dy)
                                        .arg(found ? *found : -1)
                                        .arg(expected ? *expected : -1)));
            }
            QCOMPARE(lines, 5);
        }
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HighDpiTest.moc"
