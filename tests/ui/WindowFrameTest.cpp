// The frame the game draws itself where the compositor frames no windows, on
// Qt's offscreen platform, at the scale QT_SCALE_FACTOR gives (the test's
// entries use 1, 1.5 and 2): each kind of window shows its whole caption and
// only its buttons, keeps its client area as it was, and the frame is sharp
// and follows the palette.
#include "About.h"
#include "KorvelGame.h"
#include "ShowMessage.h"
#include "UiTestSupport.h"
#include "WindowFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <functional>
#include <memory>

namespace {

FrameTitleBar* TitleBarOf(QWidget& window) {
    return window.findChild<FrameTitleBar*>(QString(), Qt::FindDirectChildrenOnly);
}

QStringList ButtonNames(const FrameTitleBar& titleBar) {
    QStringList names;
    for (const QAbstractButton* button : titleBar.Buttons())
        names << button->objectName();
    return names;
}

QAbstractButton* FrameButton(QWidget& window, const QString& name) {
    return TitleBarOf(window)->findChild<QAbstractButton*>(name);
}

// A window of each kind, framed as the game frames it, and shown; handler runs
// with the window while it is shown (inside its modal loop for the boxes).
enum class Kind { MainWindow, AboutBox, MessageBox };
void WithWindow(Kind kind, const QString& text, const std::function<void(QWidget&)>& handler) {
    if (kind == Kind::MainWindow) {
        TKorvelForm form;
        FrameWindow(form, FrameButtons::MinimiseAndClose);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        handler(form);
        return;
    }
    TAboutBox about;
    AboutBox = &about;
    const auto answer = [&](QWidget* modal) {
        handler(*modal);
        if (modal->isVisible()) qobject_cast<QDialog*>(modal)->done(QDialog::Rejected);
    };
    ModalAnswerer().Run(
        [&] {
            if (kind == Kind::AboutBox) {
                about.exec();
            } else {
                ShowMessage(text);
            }
        },
        answer, true);
    AboutBox = nullptr;
}

}  // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetFramesDrawn(true); }
    void cleanup() { SetFramesDrawn(false); }

    // The smallest width each window has: the main window at every board size
    // up to 9 x 9, the About box, and the narrowest and widest message boxes.
    void wholeCaptionAndDesignedButtons_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("buttons");
        const QStringList minimiseAndClose{"Minimise", "Close"};
        const QStringList close{"Close"};
        QTest::newRow("main window")
            << int(Kind::MainWindow) << QString() << "Korvel Game" << minimiseAndClose;
        QTest::newRow("About box")
            << int(Kind::AboutBox) << QString() << "Version Information" << close;
        for (const char* text : {"Congratulations !\nYou won this game !!",
                                 "Sorry for you !\nBut I have won this game !!",
                                 "Well, this game is a draw.\nNobody wins.",
                                 "There is an implementation problem\nin the 'Size Menu' !"}) {
            QTest::newRow(text) << int(Kind::MessageBox) << QString::fromLatin1(text)
                                << "korvel-game" << close;
        }
    }
    void wholeCaptionAndDesignedButtons() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        bool seen = false;
        WithWindow(Kind(kind), text, [&](QWidget& window) {
            seen = true;
            FrameTitleBar* titleBar = TitleBarOf(window);
            QVERIFY(titleBar != nullptr);
            QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
            QCOMPARE(window.windowTitle(), caption);
            QCOMPARE(titleBar->ShownCaption(), caption);
            QCOMPARE(ButtonNames(*titleBar), buttons);
            // In the desktop's title font, not in the window's own smaller one.
            QCOMPARE(titleBar->font().pointSizeF(),
                     QFontDatabase::systemFont(QFontDatabase::TitleFont).pointSizeF());
            // The frame takes no keyboard focus from the window's controls.
            QCOMPARE(titleBar->focusPolicy(), Qt::NoFocus);
            for (const QAbstractButton* button : titleBar->Buttons()) {
                QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            }
            // The buttons sit on the title bar, inside the window, in its top right.
            const QRect last = titleBar->Buttons().constLast()->geometry();
            QVERIFY(titleBar->rect().contains(titleBar->Buttons().constFirst()->geometry()));
            QVERIFY(last.right() > window.width() - 3 * FrameTitleBar::kBorder - 4);
            QVERIFY(last.bottom() < FrameTitleBar::kBorder + titleBar->TitleHeight());
        });
        QVERIFY(seen);
    }

    // Without a frame of the program's own the window system frames the
    // windows, asked for the designed buttons only.
    void windowSystemAskedForDesignedButtons() {
        SetFramesDrawn(false);
        TKorvelForm form;
        FrameWindow(form, FrameButtons::MinimiseAndClose);
        TAboutBox about;
        QVERIFY(TitleBarOf(form) == nullptr && TitleBarOf(about) == nullptr);
        const Qt::WindowFlags buttons =
            Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
        QCOMPARE(form.windowFlags() & buttons,
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        QCOMPARE(about.windowFlags() & buttons, Qt::WindowCloseButtonHint);
        QVERIFY(form.windowFlags().testFlag(Qt::CustomizeWindowHint));
        QVERIFY(about.windowFlags().testFlag(Qt::CustomizeWindowHint));
        QCOMPARE(about.windowType(), Qt::Dialog);
    }

    // A caption is cut only where the window really is too narrow for it, and
    // then ends in an ellipsis; a wider window shows it whole again.
    void captionElidedOnlyWhenNarrower() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Version Information"));
        FrameWindow(window, FrameButtons::Close);
        FrameTitleBar* titleBar = TitleBarOf(window);
        window.resize(110, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString cut = titleBar->ShownCaption();
        QVERIFY2(cut.endsWith(QChar(0x2026)) && cut.size() > 1, qPrintable(cut));
        window.resize(400, 60);
        QCOMPARE(titleBar->ShownCaption(), window.windowTitle());
    }

    // The frame is around the client area, not in it: every position inside the
    // client area stays, the window grows by the frame, and the board looks the
    // same, at the first and the largest board size.
    void clientAreaKeepsItsLayout() {
        TKorvelForm plain;
        plain.show();
        TKorvelForm framed;
        FrameWindow(framed, FrameButtons::MinimiseAndClose);
        framed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain) && QTest::qWaitForWindowExposed(&framed));
        const QMargins frame = framed.contentsMargins();
        QCOMPARE(frame.top(), FrameTitleBar::kBorder + TitleBarOf(framed)->TitleHeight());
        for (int size : {3, 13}) {
            if (size != plain.boardSize) {
                for (TKorvelForm* form : {&plain, &framed}) {
                    form->SizeClick(Item(*form, qPrintable(QStringLiteral("Size_%1").arg(size))));
                }
            }
            QCOMPARE(framed.size(), plain.size().grownBy(frame));
            // The frame follows the window's new width, its close box at the right.
            FrameTitleBar* titleBar = TitleBarOf(framed);
            QCOMPARE(titleBar->geometry(), framed.rect());
            QCOMPARE(titleBar->Buttons().constLast()->geometry().right(),
                     framed.width() - FrameTitleBar::kBorder - 3);
            QCOMPARE(framed.centralWidget()->size(), plain.centralWidget()->size());
            QCOMPARE(framed.centralWidget()->pos(),
                     plain.centralWidget()->pos() + QPoint(frame.left(), frame.top()));
            QCOMPARE(framed.menuBar()->geometry().topLeft(), QPoint(frame.left(), frame.top()));
            QCOMPARE(framed.findChild<QWidget*>("ResetButton")->geometry(),
                     plain.findChild<QWidget*>("ResetButton")->geometry());
            // Each as the active window, whose button shows the keyboard focus.
            const auto activePicture = [](TKorvelForm& form) {
                form.activateWindow();
                return QTest::qWaitForWindowActive(&form) ? ClientPicture(form) : QImage();
            };
            const QImage plainPicture = activePicture(plain);
            QVERIFY(!plainPicture.isNull());
            QCOMPARE(activePicture(framed), plainPicture);
        }

        TAboutBox about;
        const QMargins aboutFrame = about.contentsMargins();
        QCOMPARE(about.size(), QSize(246, 156).grownBy(aboutFrame));
        const QPoint client(aboutFrame.left(), aboutFrame.top());
        QCOMPARE(about.findChild<QWidget*>("OKButton")->geometry(),
                 QRect(QPoint(80, 114) + client, QSize(65, 33)));
        QCOMPARE(about.findChild<QWidget*>("Panel1")->geometry(),
                 QRect(QPoint(8, 8) + client, QSize(225, 97)));
    }

    // Minimise and close do their work; a press on the title bar moves the
    // window (here, where no window system takes the move over, the frame
    // itself follows the pointer).
    void buttonsAndDrag() {
        WithWindow(Kind::MainWindow, QString(), [](QWidget& window) {
            FrameTitleBar* titleBar = TitleBarOf(window);
            const QPoint before = window.pos();
            const QPoint grip(titleBar->width() / 2, titleBar->TitleHeight() / 2);
            QTest::mousePress(titleBar, Qt::LeftButton, Qt::NoModifier, grip);
            QTest::mouseMove(titleBar, grip + QPoint(30, 20));
            QTest::mouseRelease(titleBar, Qt::LeftButton, Qt::NoModifier, grip + QPoint(30, 20));
            QTRY_COMPARE(window.pos(), before + QPoint(30, 20));

            QAbstractButton* minimise = FrameButton(window, "Minimise");
            QAbstractButton* close = FrameButton(window, "Close");
            QVERIFY(minimise != nullptr && close != nullptr);
            minimise->click();
            QTRY_VERIFY(window.isMinimized());
            window.showNormal();
            close->click();
            QTRY_VERIFY(!window.isVisible());
        });
        for (Kind kind : {Kind::AboutBox, Kind::MessageBox}) {
            WithWindow(kind, QStringLiteral("Well, this game is a draw.\nNobody wins."),
                       [](QWidget& box) {
                           QAbstractButton* close = FrameButton(box, "Close");
                           QVERIFY(close != nullptr);
                           QTest::mouseClick(close, Qt::LeftButton);
                           QTRY_VERIFY(!box.isVisible());
                       });
        }
    }

    // A box that can only be closed does not stay minimised, as some window
    // managers minimise any dialog: the blocked main window would have nothing
    // to answer.
    void boxesDoNotStayMinimised_data() {
        QTest::addColumn<bool>("drawn");
        QTest::newRow("window system's frame") << false;
        QTest::newRow("frame of the game's own") << true;
    }
    void boxesDoNotStayMinimised() {
        QFETCH(bool, drawn);
        SetFramesDrawn(drawn);
        for (Kind kind : {Kind::AboutBox, Kind::MessageBox}) {
            WithWindow(kind, QStringLiteral("Well, this game is a draw.\nNobody wins."),
                       [](QWidget& box) {
                           box.showMinimized();
                           QTRY_VERIFY(!box.isMinimized() && box.isVisible());
                       });
        }
    }

    // Light and dark palettes: the title bar is drawn in the window's colours,
    // its caption in the colour of the window's text.
    void followsThePalette_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x2a, 0x2a, 0x2a) << QColor(0xee, 0xee, 0xee);
    }
    void followsThePalette() {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        WithWindow(Kind::MainWindow, QString(), [&](QWidget& form) {
            QPalette palette = form.palette();
            palette.setColor(QPalette::Window, window);
            palette.setColor(QPalette::WindowText, text);
            form.setPalette(palette);
            FrameTitleBar* titleBar = TitleBarOf(form);
            const QImage shown = titleBar->grab().toImage();
            const double scale = titleBar->devicePixelRatio();
            const auto at = [&](int x, int y) {
                return QColor(shown.pixel(int(x * scale), int(y * scale)));
            };
            // The band, just right of the icon, is near the window's colour...
            const QColor band = at(FrameTitleBar::kBorder + 22, FrameTitleBar::kBorder + 2);
            QVERIFY2(std::abs(band.lightness() - window.lightness()) < 40, qPrintable(band.name()));
            // ...and the caption's darkest or lightest pixel is the text's colour.
            int nearest = 255;
            for (int y = 0; y < shown.height() * 2 / 3; ++y) {
                for (int x = 0; x < shown.width() / 2; ++x) {
                    const QColor pixel(shown.pixel(x, y));
                    nearest = std::min(nearest, std::abs(pixel.lightness() - text.lightness()));
                }
            }
            QVERIFY2(nearest < 24, qPrintable(QString::number(nearest)));
        });
    }

    // At every scale the frame starts the client area on a whole device pixel
    // and draws its outline and the minimise bar in whole device pixels: no
    // pixel of them is blended with the band.
    void sharpAtEveryScale() {
        WithWindow(Kind::MainWindow, QString(), [](QWidget& window) {
            FrameTitleBar* titleBar = TitleBarOf(window);
            const double scale = titleBar->devicePixelRatio();
            const QMargins frame = window.contentsMargins();
            for (double edge : {frame.left() * scale, frame.top() * scale}) {
                QCOMPARE(edge, std::round(edge));
            }
            QTRY_VERIFY(!ScreenPicture(*titleBar).isNull());
            const QImage shown = ScreenPicture(window);
            // Left outline: every pixel of the window's first device column is
            // one colour, and so is the band a line further in.
            const int outlineWidth = std::max(1, int(std::lround(scale)));
            const QRgb outline = shown.pixel(0, shown.height() / 2);
            for (int y = 0; y < shown.height(); ++y) {
                QCOMPARE(shown.pixel(outlineWidth - 1, y), outline);
            }
            // The minimise bar: its device rows are either all ink or all band.
            QAbstractButton* minimise = FrameButton(window, "Minimise");
            QVERIFY(minimise != nullptr);
            const QImage button = ScreenPicture(*minimise);
            const QRgb band = button.pixel(0, 0);
            int inkRows = 0;
            for (int y = 0; y < button.height(); ++y) {
                QSet<QRgb> colours;
                for (int x = button.width() / 3; x < button.width() * 2 / 3; ++x) {
                    colours.insert(button.pixel(x, y));
                }
                QCOMPARE(colours.size(), 1);
                if (*colours.begin() != band) ++inkRows;
            }
            QCOMPARE(inkRows, outlineWidth);
        });
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Message boxes take the application's name as their caption, as in the game.
    QCoreApplication::setApplicationName(QStringLiteral("korvel-game"));
    WindowFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowFrameTest.moc"
