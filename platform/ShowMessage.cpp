#include "ShowMessage.h"

#include "WindowFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QString>

#include <algorithm>

namespace {

// Space left between the box and the window it keeps clear of.
constexpr int kGap = 8;

// A message box that, once it knows its size, moves out of its window's way.
class ClearMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        // The base sizes the box to its text and buttons first.
        QMessageBox::showEvent(event);
        const QWidget* owner = parentWidget();
        if (owner == nullptr || screen() == nullptr) return;
        const QRect frame = frameGeometry();
        const QRect place = PlaceClearOf(owner->window()->frameGeometry(), frame.size(),
                                         screen()->availableGeometry());
        if (!place.isNull()) move(pos() + place.topLeft() - frame.topLeft());
    }
};

}  // namespace

void ShowMessage(const QString& text) {
    ClearMessageBox box(QApplication::activeWindow());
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
