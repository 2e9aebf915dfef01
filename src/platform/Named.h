#pragma once

#include <QPushButton>
#include <QString>

namespace qv {

// A new widget with the object name that settings, tests and the frame's
// tables find it by: `named(new QLabel(this), "lblInfo")`.
template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A new push button with its caption and object name.
inline QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent)
{
    return named(new QPushButton(caption, parent), name);
}

} // namespace qv
