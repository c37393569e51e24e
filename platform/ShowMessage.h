#pragma once

class QString;

// Shows text in a modal message box with one OK button and waits until the user
// closes it. The text is shown exactly as given, "\n" breaking lines; the box has
// no icon and carries the application's name as its title. It is centred on the
// active window when there is one.
void ShowMessage(const QString& text);
