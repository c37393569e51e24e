#pragma once

class QRect;
class QSize;
class QString;

// Shows text in a modal message box with one OK button and waits until the user
// closes it. The text is shown exactly as given, "\n" breaking lines; neither
// the box nor its button carries an icon, and the title is the application's
// name. The box belongs to the active window, or when none is active to the
// program's main window, and its frame is placed where it leaves that window
// in view if the screen has room (see PlaceClearOf), so that a finished game
// stays visible beside its result; otherwise centred on the screen, as much of
// it on the screen as fits.
void ShowMessage(const QString& text);

// Where a box of size goes on screen (both in screen coordinates) so that it
// does not cover keepClear: centred on the screen when that leaves keepClear
// uncovered, otherwise beside it, to the right, the left, below or above, in
// that order, centred along its side and kept on the screen. A null rectangle
// when there is no such place.
QRect PlaceClearOf(const QRect& keepClear, const QSize& size, const QRect& screen);
