#include "ShowMessage.h"

#include "WindowFrame.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QString>

#include <algorithm>

namespace {

// Space left between the box and the window it keeps clear of.
constexpr int kGap = 8;

// The window a box belongs to: the active one, else the program's main window
// (the first window on show), so that a box opened before any window was
// activated still keeps clear of it.
QWidget* Owner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) return window;
    }
    return nullptr;
}

// Where a box goes: clear of its owner (PlaceClearOf) where the screen has
// room, else centred on the screen, as much of it on the screen as fits.
QPoint BoxPlace(const QWidget* owner, const QRect& frame, const QRect& available) {
    if (owner != nullptr) {
        const QRect place = PlaceClearOf(owner->frameGeometry(), frame.size(), available);
        if (!place.isNull()) return place.topLeft();
    }
    QRect centred(QPoint(), frame.size());
    centred.moveCenter(available.center());
    return FitOnScreen(centred.topLeft(), frame.size(), available);
}

}  // namespace

void ShowMessage(const QString& text) {
    QWidget* owner = Owner();
    QMessageBox box(owner);
    // Placed by its frame once it knows its size, and again when the window
    // manager has framed it.
    new WindowPlacement(box, [owner](const QRect& frame, const QRect& available) {
        return BoxPlace(owner, frame, available);
    });
    box.setIcon(QMessageBox::NoIcon);
    // Plain text: a message is never read as markup, whatever characters it holds.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Styles may put an icon on the standard buttons; this box shows none.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    // An empty title leaves the legacy X11 title (WM_NAME) empty on some window
    // managers; naming the application explicitly shows it everywhere.
    box.setWindowTitle(QApplication::applicationDisplayName());
    FrameWindow(box, FrameButtons::Close, FrameWidth::WholeCaption);
    box.exec();
}

QRect PlaceClearOf(const QRect& keepClear, const QSize& size, const QRect& screen) {
    const auto fits = [&](const QRect& place) {
        return screen.contains(place) && !place.intersects(keepClear);
    };
    // Centred along a side of keepClear, as far as the screen allows.
    const auto alongY = [&](int x) {
        const int centred = keepClear.center().y() - size.height() / 2;
        const int y = std::clamp(centred, screen.top(), screen.bottom() + 1 - size.height());
        return QRect(QPoint(x, y), size);
    };
    const auto alongX = [&](int y) {
        const int centred = keepClear.center().x() - size.width() / 2;
        const int x = std::clamp(centred, screen.left(), screen.right() + 1 - size.width());
        return QRect(QPoint(x, y), size);
    };
    QRect centred(QPoint(), size);
    centred.moveCenter(screen.center());
    if (size.width() > screen.width() || size.height() > screen.height()) return {};
    for (const QRect& place :
         {centred, alongY(keepClear.right() + 1 + kGap),
          alongY(keepClear.left() - kGap - size.width()), alongX(keepClear.bottom() + 1 + kGap),
          alongX(keepClear.top() - kGap - size.height())}) {
        if (fits(place)) return place;
    }
    return {};
}
