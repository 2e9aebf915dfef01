#include "mainwindow/MenuBarKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace qv {

int accessKeyOf(const QString& caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? 0 : int(mnemonic[0].key());
}

MenuBarKeys::MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar)
{
    bar_->installEventFilter(this);
    for (QAction* a : bar_->actions())
        if (QMenu* m = a->menu())
            m->installEventFilter(this);
}

QList<QAction*> MenuBarKeys::sharing(int key) const
{
    QList<QAction*> out;
    if (key == 0)
        return out;
    for (QAction* a : bar_->actions())
        if (a->isVisible() && a->isEnabled() && accessKeyOf(a->text()) == key)
            out << a;
    return out;
}

void MenuBarKeys::open(QAction* entry)
{
    bar_->setActiveAction(entry);
    // Opened from the keyboard: its first entry is lit, ready for Enter (a
    // submenu there stays closed, as Down leaves it).
    if (QMenu* m = entry->menu(); m && m->isVisible() && !m->activeAction()) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(m, &down);
    }
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bar_ && event->type() == QEvent::Shortcut && !passing_) {
        // Alt and a shared key reaches the bar for each of the menus in turn
        // (a hidden one among them). The bar opens the one it was sent for,
        // as from the keyboard (Escape gives the keys back to where they
        // were); then the first shown takes its place, every time.
        auto* se = static_cast<QShortcutEvent*>(event);
        if (!se->isAmbiguous() || se->key().count() != 1 || !(se->key()[0].keyboardModifiers() & Qt::AltModifier))
            return false;
        const QList<QAction*> menus = sharing(int(se->key()[0].key()));
        if (menus.isEmpty())
            return false;
        passing_ = true;
        QCoreApplication::sendEvent(bar_, event);
        passing_ = false;
        if (bar_->activeAction() != menus.first())
            open(menus.first());
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const int key = ke->key();
    const QList<QAction*> menus = sharing(key);
    if (menus.size() < 2)
        return false;
    const qsizetype at = menus.indexOf(bar_->activeAction());
    if (watched == bar_) {
        // The bar has the keys (Alt pressed alone): the first of them, or the
        // next after the one lit.
        open(menus.at(at < 0 ? 0 : (at + 1) % menus.size()));
        return true;
    }
    // One of them is open: unless one of its entries has the key, on to the next.
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || at < 0 || menus.at(at)->menu() != menu)
        return false;
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled() && accessKeyOf(a->text()) == key)
            return false;
    open(menus.at((at + 1) % menus.size()));
    return true;
}

} // namespace qv
