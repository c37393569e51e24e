// Start-up of Korvel Game: the application with its name, version and desktop
// identity, the command line, the main window, the hidden About box and the
// event loop, which runs until the main window closes.
#include "About.h"
#include "GameWindows.h"
#include "KorvelGame.h"
#include "ProjectValues.h"
#include "ScreenRatio.h"
#include "ShowMessage.h"
#include "WindowFrame.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

const char* programPath = KORVEL_PROGRAM;

// The display settings in force, as the user would write them, or "" for none:
// Qt's own options that choose the display come first, as Qt reads them before
// any environment variable.
std::string DisplaySettings(int argc, char* argv[]) {
    std::string settings;
    const auto add = [&settings](const std::string& setting) {
        settings += (settings.empty() ? "" : ", ") + setting;
    };
    for (int i = 1; i + 1 < argc; ++i) {
        for (const char* option : {"-platform", "--platform", "-display", "--display"}) {
            if (std::strcmp(argv[i], option) == 0)
                add(std::string(option) + " \"" + argv[i + 1] + '"');
        }
    }
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') add(std::string(name) + "=\"" + value + '"');
    }
    return settings;
}

// Qt's own options that take a value. Qt passes over one given last, with
// no value after it, as if it were not there: returns that option, if any.
const char* OptionMissingItsValue(int argc, char* argv[]) {
    const auto takesValue = [](const char* argument) {
        const char* name = argument + (std::strncmp(argument, "--", 2) == 0 ? 2
                                       : *argument == '-'                   ? 1
                                                                            : 0);
        if (name == argument) return false;
        for (const char* option :
             {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "geometry",
              "qwindowgeometry", "title", "qwindowtitle", "qwindowicon", "session", "style",
              "stylesheet"}) {
            if (std::strcmp(name, option) == 0) return true;
        }
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        if (!takesValue(argv[i])) continue;
        if (i + 1 == argc) return argv[i];
        ++i;  // its value, whatever it looks like
    }
    return nullptr;
}

void ReportNoDisplay() {
    std::fprintf(stderr,
                 "%s: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Start it from a desktop session, or on a virtual X server:\n"
                 "    xvfb-run -a %s\n",
                 programPath, programPath);
}

// Qt reports a display it cannot open with a fatal message and then aborts,
// leaving a core dump. While the application connects to its display, a fatal
// message ends the program instead, after Qt's own text, with one line that
// says which display failed and how to start the game, and status 1.
QtMessageHandler qtMessageHandler = nullptr;
std::string displaySettings;

void EndOnUnusableDisplay(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    qtMessageHandler(type, context, message);
    if (type != QtFatalMsg) return;
    std::fprintf(stderr,
                 "%s: cannot open the display (%s); start the game from a desktop session, "
                 "or on a virtual X server: xvfb-run -a %s\n",
                 programPath, displaySettings.c_str(), programPath);
    std::fflush(stderr);
    // The application object is half built: leave without running its destructor.
    std::_Exit(1);
}

[[noreturn]] void RefuseCommandLine(const QCommandLineParser& parser, const QString& error) {
    std::fprintf(stderr, "%s: %s\n\n%s", programPath, qPrintable(error),
                 qPrintable(parser.helpText()));
    std::exit(1);
}

// The game takes no arguments of its own: it answers --help and --version, and
// Qt's options (-platform, -style, ...) have been read by the application
// object already; unfinished is a Qt option given without its value, if any.
// Returns only when the game is to start.
void ReadCommandLine(const QCoreApplication& application, const char* unfinished = nullptr) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Korvel Game: fill a row, a column or a diagonal before the computer does."));
    // "-style" is one option, as Qt's own options are, not the letters s, t, y, l, e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    if (unfinished != nullptr) {
        RefuseCommandLine(parser, QStringLiteral("the option '%1' needs a value.")
                                      .arg(QString::fromLocal8Bit(unfinished)));
    }
    if (!parser.parse(application.arguments())) RefuseCommandLine(parser, parser.errorText());
    if (!parser.positionalArguments().isEmpty()) {
        RefuseCommandLine(parser, QStringLiteral("unexpected argument '%1'.")
                                      .arg(parser.positionalArguments().constFirst()));
    }
    parser.process(application);  // --help, --help-all and --version end here
}

// Qt 6.4's Wayland platform now and then hangs in its own teardown, after the
// window has gone (~QWaylandDisplay waits for its event thread, which waits in
// wl_display_read_events for a read that never comes): the process would stay.
// With its windows closed the game has nothing left to write, so on Wayland it
// ends here and the connection closes with the process.
void EndBeforeWaylandTeardown() {
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return;
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 0) programPath = argv[0];
    QCoreApplication::setApplicationName(QStringLiteral(KORVEL_PROGRAM));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KORVEL_APP_ID));

    displaySettings = DisplaySettings(argc, argv);
    const char* unfinished = OptionMissingItsValue(argc, argv);
    if (displaySettings.empty() || unfinished != nullptr) {
        // --help and --version need no display, nor does a refusal.
        QCoreApplication commandLine(argc, argv);
        ReadCommandLine(commandLine, unfinished);
        ReportNoDisplay();
        return 1;
    }
    qtMessageHandler = qInstallMessageHandler(EndOnUnusableDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessageHandler);
    ReadCommandLine(application);
    if (const std::string problem = ScreenRatioProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", programPath, problem.c_str());
        std::exit(1);
    }
    DrawFramesWhereTheCompositorDrawsNone();
    try {
        GameWindows windows;
        windows.MainForm().show();
        QApplication::exec();
    } catch (const std::exception& error) {
        AboutBox = nullptr;
        KorvelForm = nullptr;
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
    EndBeforeWaylandTeardown();
    return 0;
}
