#pragma once

#include "BoardText.h"
#include "ModalAnswering.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

class GridObject;
class QAction;
class QImage;
class QPoint;
class QWidget;
class TAboutBox;
class TKorvelForm;

// The program's two windows for a test object, each registered where the
// program looks for it (AboutBox, KorvelForm): the About box for the whole
// run, and a main window that init() opens and cleanup() closes for each test
// function. A modal window that opens while no ModalAnswerer runs fails the
// test at once.
class FormFixture {
protected:
    FormFixture();
    ~FormFixture();
    FormFixture(const FormFixture&) = delete;
    FormFixture& operator=(const FormFixture&) = delete;

    // A new main window, shown; false when it never gets exposed.
    [[nodiscard]] bool OpenForm();
    void CloseForm();

    std::unique_ptr<TKorvelForm> form;

private:
    std::unique_ptr<TAboutBox> about;
    UnexpectedModalGuard unexpectedModals;
};

// The answerer of modal windows (see ModalWindowAnswerer), failing the running
// Qt Test function.
class ModalAnswerer : public ModalWindowAnswerer {
public:
    ModalAnswerer();
};

// Qt Test's way to hear of failures met while modal windows are answered.
FailureReporter QtTestReporter();

// The client-area point at the middle of a cell.
QPoint CellCentre(const GridObject& grid, int col, int row);

// The marks a picture of the client area shows, in the notation of
// BoardText::BoardRows: "P" for a red cross, "C" for a blue ring on white, "."
// for an empty white cell and "?" for anything else.
// A picture in device pixels (ScreenPicture) is read at scale, its device pixel
// ratio: each logical pixel by its first device pixel.
BoardText::Rows ShownBoard(const QImage& client, const GridObject& grid, double scale = 1.0);

// What the screen shows of widget now, in device pixels: the part of its
// window's backing store that the widget covers. On the offscreen platform the
// backing store is the screen, and it holds only what was painted and flushed,
// so a missing repaint shows. (QWidget::grab would paint afresh, and
// QScreen::grabWindow cuts the store to its logical size at ratios above 1.)
QImage ScreenPicture(QWidget& widget);
// What the window's client area shows now.
QImage ClientPicture(TKorvelForm& form);

// A left click at a client-area point, delivered to the client area.
void ClickClient(TKorvelForm& form, const QPoint& position);
void ClickCell(TKorvelForm& form, int col, int row);

// Keys as the platform delivers them to the window that holds widget: to its
// focus widget, shortcuts first. autoRepeat marks a press the X server repeats
// while the key is held.
void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
              bool autoRepeat = false);
void ReleaseKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void TapKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// A menu item of the window by its component name.
QAction* Item(TKorvelForm& form, const char* name);
// The component names of the Size and Level items whose check mark is set.
QStringList CheckedItems(TKorvelForm& form);

// A board in a failed comparison, its rows joined by '/'.
template <>
char* QTest::toString(const BoardText::Rows& rows);
