#include "MainIcon.h"

#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QPixmap>
#include <QString>

QPixmap MainIconPixmap() {
    return QPixmap(QStringLiteral(":/MAINICON.xpm"));
}

QIcon MainIcon() {
    QIcon icon(MainIconPixmap());
    // The other sizes, drawn in the same design, spare a desktop that shows a
    // smaller or larger window icon the scaling of the 32 x 32 picture.
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    return icon;
}
