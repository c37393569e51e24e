#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QEvent;
class QWidget;

// How a test framework hears of a failure found while modal windows are
// answered, and whether the running test has failed already.
struct FailureReporter {
    std::function<void(const QString& what)> fail;
    std::function<bool()> failed;
};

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
class ModalWindowAnswerer {
public:
    using Handler = std::function<void(QWidget* modal)>;

    explicit ModalWindowAnswerer(FailureReporter reporter);

    // The texts of the message boxes shown during action, in order.
    QStringList Run(const std::function<void()>& action, const Handler& other = {},
                    bool answerBoxes = false);

    // Whether some answerer is running an action now.
    static bool Answering();

private:
    FailureReporter reporter;
};

// While it lives, a modal window that opens with no answerer running fails
// the test at once, naming the box's text (or the window's title), and is
// closed, so that the test goes on instead of waiting, unanswered, for the
// test runner's time-out.
class UnexpectedModalGuard : public QObject {
public:
    explicit UnexpectedModalGuard(FailureReporter reporter);
    ~UnexpectedModalGuard() override;
    UnexpectedModalGuard(const UnexpectedModalGuard&) = delete;
    UnexpectedModalGuard& operator=(const UnexpectedModalGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FailureReporter reporter;
};
