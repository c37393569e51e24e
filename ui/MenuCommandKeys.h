#pragma once

#include <QObject>

class QMenuBar;

// Lets Enter and Space act on a menu bar item that opens no menu (the
// who-starts item) when the keyboard has highlighted it, as a click does; Qt's
// menu bar answers them only for items with a menu.
class MenuCommandKeys : public QObject {
    Q_OBJECT

public:
    explicit MenuCommandKeys(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* bar;
};
