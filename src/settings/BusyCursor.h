#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace qv {

// The hourglass while a file is read, when there is a screen to show it on.
class BusyCursor {
public:
    BusyCursor()
        : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (on_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (on_)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool on_;
};

} // namespace qv
