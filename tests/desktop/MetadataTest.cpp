// What the desktop files, the manual page, the package's change log and
// control data say about the game, read as a desktop, a software centre, man
// and dpkg read them, against what CMake builds and installs: the program's
// name, the application's id and the version. The expected values come from
// CMake's command line of this test, not from the files under test.
#include "About.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

const QString kVersion = QStringLiteral(KORVEL_EXPECTED_VERSION);
const QString kAppId = QStringLiteral(KORVEL_EXPECTED_APP_ID);
// The file name under which the package installs the program.
const QString kProgram = QFileInfo(QStringLiteral(KORVEL_PROGRAM_FILE)).fileName();

QString ReadText(const char* path) {
    QFile file(QString::fromUtf8(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path;
    return QString::fromUtf8(file.readAll());
}

// The keys of the [Desktop Entry] group.
QMap<QString, QString> DesktopEntry() {
    QMap<QString, QString> keys;
    bool inEntry = false;
    for (const QString& line : ReadText(KORVEL_DESKTOP_FILE).split(u'\n')) {
        if (line.startsWith(u'[')) inEntry = line == QStringLiteral("[Desktop Entry]");
        const qsizetype equals = line.indexOf(u'=');
        if (inEntry && equals > 0) keys.insert(line.left(equals).trimmed(), line.mid(equals + 1));
    }
    return keys;
}

// What the AppStream data says, element by element.
struct Metainfo {
    QString id;
    QString launchable;
    QStringList binaries;
    QStringList categories;
    QStringList releases;  // newest first, as AppStream lists them
};

Metainfo ReadMetainfo() {
    Metainfo info;
    QXmlStreamReader xml(ReadText(KORVEL_METAINFO_FILE));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == u"release") {
            info.releases << xml.attributes().value(QStringLiteral("version")).toString();
        } else if (name == u"launchable") {
            info.launchable = xml.readElementText();
        } else if (name == u"id" || name == u"binary" || name == u"category") {
            const QString text = xml.readElementText();
            if (name == u"id") info.id = text;
            if (name == u"binary") info.binaries << text;
            if (name == u"category") info.categories << text;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return info;
}

// The value a CPack variable is set to in CPack's configuration.
QString CPackValue(const QString& name) {
    const QRegularExpression setting(QString::fromLatin1(R"re(^set\(%1 "([^"]*)"\)$)re").arg(name),
                                     QRegularExpression::MultilineOption);
    return setting.match(ReadText(KORVEL_CPACK_CONFIG)).captured(1);
}

TEST(Metadata, TheMenuEntryStartsTheInstalledProgramUnderTheApplicationsId) {
    EXPECT_EQ(QFileInfo(QStringLiteral(KORVEL_DESKTOP_FILE)).fileName(), kAppId + ".desktop");
    const auto entry = DesktopEntry();
    // Exec holds a bare name, found on the PATH, and the name is the program's.
    EXPECT_EQ(entry.value(QStringLiteral("Exec")).split(u' ').constFirst(), kProgram);
    EXPECT_EQ(entry.value(QStringLiteral("Icon")), kAppId);
    EXPECT_EQ(entry.value(QStringLiteral("StartupWMClass")), kProgram);
    EXPECT_TRUE(entry.value(QStringLiteral("Categories")).split(u';').contains(u"Game"))
        << entry.value(QStringLiteral("Categories")).toStdString();
}

TEST(Metadata, TheAppStreamDataNamesTheProgramTheEntryAndTheCategory) {
    const Metainfo info = ReadMetainfo();
    EXPECT_EQ(info.id, kAppId);
    EXPECT_EQ(info.launchable, QFileInfo(QStringLiteral(KORVEL_DESKTOP_FILE)).fileName());
    EXPECT_EQ(info.binaries, QStringList{kProgram});
    EXPECT_TRUE(info.categories.contains(u"Game")) << info.categories.join(u' ').toStdString();
}

TEST(Metadata, EveryPlaceThatShowsTheVersionShowsCMakesVersion) {
    QProcess program;
    program.start(QStringLiteral(KORVEL_PROGRAM_FILE), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(20000));
    const QString versionLine = QString::fromUtf8(program.readAllStandardOutput()).trimmed();

    TAboutBox about;
    const QString aboutVersion = about.findChild<QLabel*>(QStringLiteral("Version"))->text();

    const Metainfo info = ReadMetainfo();
    const QString newestRelease = info.releases.value(0);

    // .TH TITLE SECTION DATE SOURCE MANUAL: the source names the version.
    const QString manHeader = ReadText(KORVEL_MAN_PAGE).section(u'\n', 0, 0);
    const QString manSource =
        QRegularExpression(QString::fromLatin1(R"re(^\.TH \S+ 6 "[^"]*" "([^"]*)")re"))
            .match(manHeader)
            .captured(1);

    // The change log's first entry: "package (version) distribution; urgency".
    const QString changelogHead = ReadText(KORVEL_CHANGELOG).section(u'\n', 0, 0);

    const struct {
        const char* where;
        QString shown;
        QString expected;
    } places[] = {
        {"--version", versionLine, kProgram + u' ' + kVersion},
        {"the About box", aboutVersion, QStringLiteral("Version ") + kVersion},
        {"the newest AppStream release", newestRelease, kVersion},
        {"the manual page's header", manSource, QStringLiteral("Korvel Game ") + kVersion},
        {"the change log's first entry", changelogHead.section(u' ', 0, 1),
         kProgram + QStringLiteral(" (") + kVersion + u')'},
        {"the package's version", CPackValue(QStringLiteral("CPACK_PACKAGE_VERSION")), kVersion},
        {"the package's name", CPackValue(QStringLiteral("CPACK_PACKAGE_NAME")), kProgram},
    };
    for (const auto& place : places)
        EXPECT_EQ(place.shown, place.expected) << "in " << place.where;
}

}  // namespace
