#pragma once

#include <QObject>

class QMenuBar;

// Lets Enter and Space act on a menu bar item that opens no menu (the
// who-starts item) when the arrow keys have highlighted it, as a click does.
// Reached from an open menu, the highlight leaves Qt's menu bar without the
// keyboard, and the keys would go to the window's focus widget instead.
class MenuCommandKeys : public QObject {
    Q_OBJECT

public:
    explicit MenuCommandKeys(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* bar;
    // The bar's highlight came from the arrow keys, not from the mouse.
    bool highlightedByKeys = false;
};
