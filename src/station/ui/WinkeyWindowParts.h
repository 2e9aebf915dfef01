#pragma once

#include "platform/Named.h"

#include <QColor>
#include <QLabel>
#include <QSlider>
#include <QString>

// Small pieces the keyer window's files share: its captions, the lamp paint
// and the slider factory.
namespace qv::winkeyui {

inline QString n(const char* s) { return QString::fromLatin1(s); }

inline constexpr const char* kSend = "&S E N D";
inline constexpr const char* kStop = "&S T O P";
inline const QColor kPink(255, 234, 232);

// A lamp already in its colour is left alone: the keyer reports every
// character, and a palette change (with the repaint it brings) for each would
// be the user-interface thread's main work while sending.
inline void paintLamp(QLabel* l, const QColor& c)
{
    if (l->palette().color(QPalette::Window) == c)
        return;
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

inline QSlider* slider(const QString& name, int lo, int hi, int value)
{
    auto* s = named(new QSlider(Qt::Horizontal), name);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

} // namespace qv::winkeyui
