// The main window on a high-density screen: run with QT_SCALE_FACTOR set (the
// test's entries use 2 and 1.5), on Qt's offscreen platform. The board must be
// drawn in the screen's own pixels, and a click on any device pixel must find
// the cell that pixel shows.
#include "BoardWidget.h"
#include "GridObject.h"
#include "Korvel.h"
#include "KorvelGame.h"
#include "PaintBoard.h"
#include "Random.h"
#include "TCanvas.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <optional>

class HighDpiTest : public QObject, private FormFixture {
    Q_OBJECT

private:
    double scale = 1.0;

    BoardWidget& Client() { return *qobject_cast<BoardWidget*>(form->centralWidget()); }

    // The client area as the board's drawing makes it at the given ratio.
    QImage Drawn(double ratio) {
        QImage image(static_cast<int>(std::ceil(Client().width() * ratio)),
                     static_cast<int>(std::ceil(Client().height() * ratio)), QImage::Format_RGB32);
        image.fill(ToQColor(clBtnFace));
        TCanvas canvas(image, ratio);
        PaintBoard(canvas, form->boardSize, *form->grid, *form->game);
        return image;
    }

    // A left click with the pointer on device pixel (dx, dy) of the client area,
    // at the logical position Qt reports for it.
    void ClickDevicePixel(int dx, int dy) {
        static int timestamp = 0;
        QWindow* window = form->windowHandle();
        const QPointF local =
            QPointF(Client().mapTo(form.get(), QPoint(0, 0))) + QPointF(dx, dy) / scale;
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
        scale = Client().devicePixelRatio();
        QVERIFY2(scale > 1.0, "run with QT_SCALE_FACTOR above 1");
    }
    void cleanup() { CloseForm(); }

    void boardIsDrawnInDevicePixels() {
        for (const char* size : {"Size_3", "Size_8"}) {
            Item(*form, size)->trigger();
            KorvelRandom::Seed(5);
            ClickCell(*form, 1, 1);
            ClickCell(*form, 0, 2);
            const QImage screen = ScreenPicture(Client());
            QCOMPARE(ShownBoard(screen, *form->grid, scale), BoardText::BoardRows(*form->game));
            // Exactly what the drawing makes at this ratio, and not the picture
            // of ratio 1 enlarged.
            // The board, above the reset button, in the device columns that lie
            // wholly inside the window (at some ratios its last one does not).
            const QRect board(0, 0, static_cast<int>(Client().width() * scale),
                              TCanvas::DeviceEdge(form->grid->bottom + 2, scale));
            QCOMPARE(screen.copy(board), Drawn(scale).copy(board));
            const QImage enlarged =
                Drawn(1.0).scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            QVERIFY(screen.copy(board) != enlarged.copy(board));
        }
    }

    void clickOnAnyDevicePixelFindsTheCellItShows() {
        Item(*form, "Size_4")->trigger();
        const GridObject& grid = *form->grid;
        // A real click first: the player's mark lands in the cell clicked.
        const QPoint centre = CellCentre(grid, 2, 1);
        ClickDevicePixel(TCanvas::DeviceEdge(centre.x(), scale),
                         TCanvas::DeviceEdge(centre.y(), scale));
        QCOMPARE(BoardText::BoardRows(*form->game)[1][2], 'P');

        // Then only where the clicks land, across the board and down it.
        form->ResetButtonClick();
        QObject::disconnect(&Client(), &BoardWidget::Click, form.get(), &TKorvelForm::FormClick);
        QSignalSpy clicks(&Client(), &BoardWidget::Click);
        const QImage screen = ScreenPicture(Client());
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        const int across = TCanvas::DeviceEdge(CellCentre(grid, 0, 0).y() + 3, scale);
        const int down = TCanvas::DeviceEdge(CellCentre(grid, 0, 0).x() + 3, scale);
        for (const bool horizontal : {true, false}) {
            const int from = TCanvas::DeviceEdge((horizontal ? grid.left : grid.top) - 2, scale);
            const int to = TCanvas::DeviceEdge((horizontal ? grid.right : grid.bottom) + 3, scale);
            // The cell a run of white device pixels belongs to: one more for
            // each grid line passed.
            int lines = 0;
            bool onLine = false;
            for (int d = from; d < to; ++d) {
                const int dx = horizontal ? d : down, dy = horizontal ? across : d;
                const QRgb shown = screen.pixel(dx, dy);
                if (shown == black && !onLine) ++lines;
                onLine = shown == black;
                std::optional<int> expected;
                if (shown == white) expected = lines - 1;
                QVERIFY2(shown == black || shown == white || lines == 0 || lines == 5,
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
