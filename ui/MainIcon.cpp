#include "MainIcon.h"

#include <QIcon>
#include <QPixmap>

QPixmap MainIconPixmap() {
    return QPixmap(QStringLiteral(":/MAINICON.xpm"));
}

QIcon MainIcon() {
    return QIcon(MainIconPixmap());
}
