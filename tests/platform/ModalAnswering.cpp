#include "ModalAnswering.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// How long a modal window may stay open unanswered: far longer than any box of
// the game takes to answer, far shorter than the test runner's time-out.
constexpr int kModalPatienceMs = 5000;

int answering = 0;

void CloseAllModals() {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->done(QDialog::Rejected);
        } else {
            modal->hide();
        }
    }
}

}  // namespace

ModalWindowAnswerer::ModalWindowAnswerer(FailureReporter reporter)
    : reporter(std::move(reporter)) {}

bool ModalWindowAnswerer::Answering() {
    return answering > 0;
}

QStringList ModalWindowAnswerer::Run(const std::function<void()>& action, const Handler& other,
                                     bool answerBoxes) {
    QStringList messages;
    QWidget* seen = nullptr;
    QElapsedTimer seenFor;
    QTimer poll;
    // A zero interval polls on every pass of the modal window's own event loop.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (reporter.failed()) {
            CloseAllModals();
            return;
        }
        if (modal != seen) {
            seen = modal;
            seenFor.start();
        } else if (seenFor.elapsed() > kModalPatienceMs) {
            reporter.fail(QStringLiteral("a modal window stayed open: ") + modal->windowTitle());
            CloseAllModals();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box != nullptr) messages << box->text();
        if (box != nullptr && !answerBoxes) {
            box->button(QMessageBox::Ok)->click();
        } else if (other) {
            other(modal);
            // A check that failed inside the handler returned from it early.
            if (reporter.failed()) CloseAllModals();
        }
    });
    poll.start();
    ++answering;
    action();
    --answering;
    poll.stop();
    return messages;
}

UnexpectedModalGuard::UnexpectedModalGuard(FailureReporter reporter)
    : reporter(std::move(reporter)) {
    qApp->installEventFilter(this);
}

UnexpectedModalGuard::~UnexpectedModalGuard() {
    qApp->removeEventFilter(this);
}

bool UnexpectedModalGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || ModalWindowAnswerer::Answering()) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || dialog->windowModality() == Qt::NonModal) {
        return false;
    }
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // One failure per test is enough; the later boxes are only closed.
    if (!reporter.failed())
        reporter.fail(box != nullptr
                          ? QStringLiteral("a message box nobody answers: \"%1\"").arg(box->text())
                          : QStringLiteral("a modal window nobody answers: \"%1\"")
                                .arg(dialog->windowTitle()));
    // Closed from its own event loop, once that runs.
    QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
    return false;
}
