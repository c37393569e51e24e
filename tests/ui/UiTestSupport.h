#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class GridObject;
class Korvel;
class QAction;
class QImage;
class QPoint;
class QWidget;
class TKorvelForm;

// Runs an action during which modal windows may open, and answers each one as
// it appears (from a timer polling QApplication::activeModalWidget, as a user
// would answer it). Message boxes are read and closed with their OK button;
// any other modal window goes to the handler given, and so does every message
// box when answerBoxes is set.
//
// A check that fails inside a handler, or a modal window that is still open
// after a few seconds, closes every modal window at once, so that the action
// returns and the test fails there instead of waiting for the test runner's
// time-out.
class ModalAnswerer {
public:
    using Handler = std::function<void(QWidget* modal)>;

    // The texts of the message boxes shown during action, in order.
    QStringList Run(const std::function<void()>& action, const Handler& other = {},
                    bool answerBoxes = false);
};

// Sets up a position on the engine: rows from top to bottom, one letter per
// cell ('F', 'P' or 'C'); freeCells follows the board.
void SetPosition(Korvel& game, std::initializer_list<const char*> rows);

// The client-area point at the middle of a cell.
QPoint CellCentre(const GridObject& grid, int col, int row);

// The marks a picture of the client area shows, row by row as the engine's
// board stores them: 'P' for a red cross, 'C' for a blue ring on white, 'F' for
// an empty white cell and '?' for anything else.
// A picture in device pixels (ScreenPicture) is read at scale, its device pixel
// ratio: each logical pixel by its first device pixel.
QString ShownBoard(const QImage& client, const GridObject& grid, double scale = 1.0);
QString EngineBoard(const Korvel& game);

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
