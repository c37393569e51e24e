#include "MenuCommandKeys.h"

#include "GameKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

MenuCommandKeys::MenuCommandKeys(QMenuBar* bar) : QObject(bar), bar(bar) {
    bar->installEventFilter(this);
}

bool MenuCommandKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != bar || event->type() != QEvent::KeyPress) return false;
    const auto& press = static_cast<QKeyEvent&>(*event);
    QAction* item = bar->activeAction();
    if (item == nullptr || item->menu() != nullptr || !item->isEnabled() ||
        GameKeys::CommandFor(GameKeys::Scope::MenuCommand, press) !=
            GameKeys::Command::TriggerItem) {
        return false;
    }
    // First out of the menu bar's keyboard mode, which gives the focus back to
    // where it was, so that the item's own handler has the last word on it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar, &escape);
    item->trigger();
    return true;
}
