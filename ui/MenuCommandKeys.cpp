#include "MenuCommandKeys.h"

#include "GameKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

MenuCommandKeys::MenuCommandKeys(QMenuBar* bar) : QObject(bar), bar(bar) {
    // From an open menu the arrow keys move the highlight onto the item and
    // close the menu; the next keys then go to the window's focus widget, not
    // to the menu bar.
    QApplication::instance()->installEventFilter(this);
}

bool MenuCommandKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::HoverMove:
        case QEvent::Enter:
        case QEvent::MouseButtonPress:
            // The mouse highlights the items it passes over: Enter then stays
            // with the focus widget, as it always has.
            if (watched == bar) highlightedByKeys = false;
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
    }
    if (!watched->isWidgetType()) return false;
    const auto& press = static_cast<QKeyEvent&>(*event);
    if (press.key() == Qt::Key_Left || press.key() == Qt::Key_Right) {
        // Moving along the menu bar, from an open menu or on the bar itself.
        if (watched == bar || qobject_cast<QMenu*>(watched) != nullptr) highlightedByKeys = true;
        return false;
    }
    QAction* item = bar->activeAction();
    if (!highlightedByKeys || item == nullptr || item->menu() != nullptr || !item->isEnabled() ||
        static_cast<QWidget*>(watched)->window() != bar->window() ||
        GameKeys::CommandFor(GameKeys::Scope::MenuCommand, press) !=
            GameKeys::Command::TriggerItem) {
        return false;
    }
    // First the highlight goes, and with it the menu bar's keyboard mode, which
    // gives the focus back to where it was, so that the item's own handler has
    // the last word on it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar, &escape);
    highlightedByKeys = false;
    item->trigger();
    return true;
}
