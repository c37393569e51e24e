#include "ShowMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

void ShowMessage(const QString& text) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::NoIcon);
    // Plain text: a message is never read as markup, whatever characters it holds.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // An empty title leaves the legacy X11 title (WM_NAME) empty on some window
    // managers; naming the application explicitly shows it everywhere.
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.exec();
}
