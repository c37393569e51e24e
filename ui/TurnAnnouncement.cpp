#include "TurnAnnouncement.h"

#include "BoardAccessible.h"

#include <QString>

TurnAnnouncement::TurnAnnouncement(QWidget* parent) : QWidget(parent) {
    BoardAccessible::Install();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Nothing to show until the first turn.
    setVisible(false);
}

void TurnAnnouncement::Say(const QString& text) {
    setAccessibleName(text);
    // Hidden and shown again, so that the same text twice is spoken twice.
    hide();
    show();
}
