#pragma once

#include <QWidget>

class QString;

// Tells screen readers what a turn played: a notification that paints nothing,
// named by the text and shown anew for each text, which is what makes a reader
// speak it (a change of name alone is not spoken).
class TurnAnnouncement : public QWidget {
    Q_OBJECT

public:
    explicit TurnAnnouncement(QWidget* parent = nullptr);

    void Say(const QString& text);
};
