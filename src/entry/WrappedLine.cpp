/*
 * Shows a message line that wraps inside the width its layout gives it. On a tooltip request, it
 * shows the whole text only when some word is wider than the line's content width.
 */
#include "entry/WrappedLine.h"

#include <QEvent>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QToolTip>

namespace qv {

WrappedLine::WrappedLine(const QString& name, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setWordWrap(true);
    // An ignored horizontal size policy means the layout never widens the window for a long text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

bool WrappedLine::cutsAWord() const
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Room is the content width less both margins and indents. A word wider than that is cut at
    // the edge.
    const int room = contentsRect().width() - 2 * margin() - 2 * indent();
    const QFontMetrics fm = fontMetrics();
    for (const QString& word : text().split(blanks, Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > room)
            return true;
    return false;
}

bool WrappedLine::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && !text().isEmpty() && cutsAWord()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        return true;
    }
    // When no word is cut, or the event is not a tooltip request, QLabel handles it as usual.
    return QLabel::event(e);
}

} // namespace qv
