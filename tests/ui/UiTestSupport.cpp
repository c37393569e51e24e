/*
 * Supports the UI tests: it owns the windows under test, feeds them mouse and key input and reads
 * back what they painted. The fixture publishes its windows through the globals AboutBox and
 * KorvelForm, so each global must be set and cleared in step with the object it points to. Input
 * goes in as clicks on the central widget or as key events on the native window. Output comes back
 * as an image cut from the window's backing store, which can then be decoded into rows of text for
 * comparison. Broken preconditions, such as a window not yet shown, end the process through
 * qFatal.
 */
#include "UiTestSupport.h"

#include "About.h"
#include "GridObject.h"
#include "Korvel.h"
#include "KorvelGame.h"
#include "TCanvas.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <string>

FormFixture::FormFixture()
    : about(std::make_unique<TAboutBox>()), unexpectedModals(QtTestReporter()) {
    AboutBox = about.get();
}

FormFixture::~FormFixture() {
    // The main window goes first, while AboutBox still points to a live object; the About box
    // itself is destroyed only after this body, as a member.
    CloseForm();
    AboutBox = nullptr;
}

bool FormFixture::OpenForm() {
    form = std::make_unique<TKorvelForm>();
    KorvelForm = form.get();
    form->show();
    return QTest::qWaitForWindowExposed(form.get());
}

void FormFixture::CloseForm() {
    // Cleared before the reset, so code that runs during the form's destruction finds null instead
    // of a dying window.
    KorvelForm = nullptr;
    form.reset();
}

FailureReporter QtTestReporter() {
    // qFail records the failure but doesn't leave the calling function, hence the second callable,
    // which lets the caller ask whether to stop. The reported location is this line, not the
    // test's.
    return {[](const QString& what) { QTest::qFail(qPrintable(what), __FILE__, __LINE__); },
            [] { return QTest::currentTestFailed(); }};
}

ModalAnswerer::ModalAnswerer() : ModalWindowAnswerer(QtTestReporter()) {}

// Halves round down: with left 10 and cells 25 wide, column 2 gives 10 + 50 + 12 = 72.
QPoint CellCentre(const GridObject& grid, int col, int row) {
    return QPoint(grid.left + col * grid.cellWidth + grid.cellWidth / 2,
                  grid.top + row * grid.cellHeight + grid.cellHeight / 2);
}

BoardText::Rows ShownBoard(const QImage& client, const GridObject& grid, double scale) {
    constexpr QRgb kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
    // The mask drops the alpha byte that pixel() returns, which would otherwise make every
    // comparison with the constants fail.
    const auto colour = [&](int x, int y) {
        return client.pixel(TCanvas::DeviceEdge(x, scale), TCanvas::DeviceEdge(y, scale)) &
               0xFFFFFF;
    };
    BoardText::Rows shown(static_cast<std::size_t>(grid.rows));
    for (int row = 0; row < grid.rows; ++row) {
        std::string& line = shown[static_cast<std::size_t>(row)];
        for (int col = 0; col < grid.columns; ++col) {
            const QPoint centre = CellCentre(grid, col, row);
            // The ring's stroke crosses the cell's middle row 5 pixels inside its
            // left line; a cross leaves that pixel white and covers the centre.
            const QRgb middle = colour(centre.x(), centre.y());
            const QRgb ringSide = colour(grid.left + col * grid.cellWidth + 5, centre.y());
            if (middle == kRed && ringSide == kWhite) {
                line += 'P';
            } else if (middle == kWhite && ringSide == kBlue) {
                line += 'C';
            } else if (middle == kWhite && ringSide == kWhite) {
                line += '.';
            } else {
                line += '?';
            }
        }
    }
    return shown;
}

template <>
char* QTest::toString(const BoardText::Rows& rows) {
    std::string text;
    for (const std::string& row : rows)
        text += (text.empty() ? "" : "/") + row;
    return qstrdup(text.c_str());
}

QImage ScreenPicture(QWidget& widget) {
    QBackingStore* store = widget.window()->backingStore();
    const auto* screen = store != nullptr ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (screen == nullptr) qFatal("the window has no backing store image");
    const double scale = widget.devicePixelRatio();
    const QPoint origin = widget.mapTo(widget.window(), QPoint(0, 0));
    // The widget's device pixels start at its logical origin times the ratio.
    const auto device = [scale](int v) { return static_cast<int>(std::ceil(v * scale)); };
    const QRect area(QPoint(device(origin.x()), device(origin.y())),
                     QSize(device(widget.width()), device(widget.height())));
    // The copy is detached from the store, so later painting can't alter it, and the fixed format
    // and ratio let pictures from different windows compare pixel by pixel.
    QImage picture = screen->copy(area).convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(1.0);
    return picture;
}

QImage ClientPicture(TKorvelForm& form) {
    return ScreenPicture(*form.centralWidget());
}

void ClickClient(TKorvelForm& form, const QPoint& position) {
    QTest::mouseClick(form.centralWidget(), Qt::LeftButton, Qt::NoModifier, position);
}

void ClickCell(TKorvelForm& form, int col, int row) {
    ClickClient(form, CellCentre(*form.grid, col, row));
}

namespace {

void SendKey(QWidget& widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
             bool autoRepeat) {
    QWindow* window = widget.window()->windowHandle();
    if (window == nullptr) qFatal("the widget's window is not shown");
    // Only Return and Space carry text; any other key arrives with an empty string.
    const QString text = key == Qt::Key_Return  ? QStringLiteral("\r")
                         : key == Qt::Key_Space ? QStringLiteral(" ")
                                                : QString();
    qt_handleKeyEvent(window, type, key, modifiers, text, autoRepeat);
}

}  // namespace

void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    SendKey(widget, QEvent::KeyPress, key, modifiers, autoRepeat);
}

void ReleaseKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    SendKey(widget, QEvent::KeyRelease, key, modifiers, false);
}

void TapKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    PressKey(widget, key, modifiers);
    ReleaseKey(widget, key, modifiers);
}

QAction* Item(TKorvelForm& form, const char* name) {
    auto* item = form.findChild<QAction*>(QString::fromLatin1(name));
    if (item == nullptr) qFatal("the window has no menu item %s", name);
    return item;
}

QStringList CheckedItems(TKorvelForm& form) {
    QStringList checked;
    for (QAction* item : form.findChildren<QAction*>()) {
        if (item->isChecked()) checked << item->objectName();
    }
    // Sorting makes the result independent of child order, but it compares text, so Size_13 comes
    // before Size_3.
    checked.sort();
    return checked;
}
