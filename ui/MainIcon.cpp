#include "MainIcon.h"

#include "ProjectValues.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace {

const QString kDesignedPicture = QStringLiteral(":/MAINICON.xpm");
constexpr int kDesignedSize = 32;

QIcon BuildMainIcon() {
    // Given with their sizes, the files are not opened here: a desktop that
    // shows one size decodes that one alone. Sizes above these come from the
    // icon theme the package installs, under the application's id.
    QIcon icon;
    for (const int size : kWindowIconSizes) {
        icon.addFile(
            size == kDesignedSize ? kDesignedPicture : QStringLiteral(":/icons/%1.png").arg(size),
            QSize(size, size));
    }
    return icon;
}

}  // namespace

QPixmap MainIconPixmap() {
    return QPixmap(kDesignedPicture);
}

QIcon MainIcon() {
    static const QIcon icon = BuildMainIcon();
    return icon;
}
