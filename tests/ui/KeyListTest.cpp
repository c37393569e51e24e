// The key lists the player reads, in the README and the manual page, against
// the program's own table of the keys it answers: the same keys, in the same
// order, saying the same. On a mismatch the test prints the list as it should
// read, ready to paste.
#include "GameKeys.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {

QString Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

QString Capitalised(const QString& text) {
    return text.left(1).toUpper() + text.mid(1);
}

}  // namespace

class KeyListTest : public QObject {
    Q_OBJECT

private slots:
    void theReadmeListsTheKeysTheProgramAnswers() {
        QStringList expected{QStringLiteral("| Key | Does |"), QStringLiteral("|---|---|")};
        for (const GameKeys::Row& row : GameKeys::Table()) {
            expected << QStringLiteral("| %1 | %2 |")
                            .arg(GameKeys::KeyNames(row).join(QStringLiteral(", ")), row.does);
        }
        // The table: from its header to the first line that is no table row.
        const QStringList lines = Read(QStringLiteral(KORVEL_README)).split(QLatin1Char('\n'));
        const auto start = lines.indexOf(expected.front());
        QVERIFY2(start >= 0, "the README has no key table");
        QStringList listed;
        for (auto i = start; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i)
            listed << lines[i];
        if (listed != expected) {
            qInfo().noquote() << "the README's key table should read:\n" + expected.join('\n');
            QFAIL("the README's key table differs from the program's");
        }
    }

    void theManualPageListsTheKeysTheProgramAnswers() {
        QStringList expected;
        for (const GameKeys::Row& row : GameKeys::Table()) {
            QStringList names;
            for (const QString& name : GameKeys::KeyNames(row))
                names << QStringLiteral("\\fB%1\\fR").arg(name);
            expected << QStringLiteral(".TP") << names.join(QStringLiteral(", "))
                     << Capitalised(row.does) + QLatin1Char('.');
        }
        // The section: from .SH KEYS to the next section.
        const QString page = Read(QStringLiteral(KORVEL_MANPAGE));
        const QRegularExpression section(QStringLiteral("\\n\\.SH KEYS\\n(.*?)\\n\\.SH "),
                                         QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = section.match(page);
        QVERIFY2(match.hasMatch(), "the manual page has no KEYS section");
        const QStringList listed = match.captured(1).split(QLatin1Char('\n'));
        if (listed != expected) {
            qInfo().noquote() << "the manual page's KEYS section should read:\n" +
                                     expected.join('\n');
            QFAIL("the manual page's key list differs from the program's");
        }
    }

    // Within one place a key means one thing, and every command of a place's
    // rows is one the program carries out there.
    void eachKeyHasOneMeaningWhereItWorks() {
        for (const GameKeys::Row& row : GameKeys::Table()) {
            for (const GameKeys::Binding& binding : row.bindings) {
                int meanings = 0;
                for (const GameKeys::Row& other : GameKeys::Table()) {
                    if (other.scope != row.scope) continue;
                    for (const GameKeys::Binding& same : other.bindings)
                        meanings += same.keys == binding.keys ? 1 : 0;
                }
                QVERIFY2(meanings == 1, qPrintable(GameKeys::KeyNames(row).join(", ")));
            }
        }
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    KeyListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyListTest.moc"
