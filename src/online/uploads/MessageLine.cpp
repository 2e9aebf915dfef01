/*
 * Keeps the message line's caption, colour and visibility, and copies all three to the label after
 * each change. The label is fetched through the callback each time, so it may come and go between
 * changes.
 */
#include "online/uploads/MessageLine.h"

#include <QLabel>

namespace qv {

MessageLine::MessageLine(std::function<QLabel*()> label)
    : label_(std::move(label))
{
}

void MessageLine::setCaption(const QString& text)
{
    caption_ = text;
    copyToLabel();
}

void MessageLine::setRed(bool red)
{
    red_ = red;
    copyToLabel();
}

void MessageLine::setVisible(bool visible)
{
    visible_ = visible;
    copyToLabel();
}

void MessageLine::apply(const UploadOutcome& o)
{
    if (o.setCaption)
        caption_ = o.caption;
    if (o.colourSet)
        red_ = o.red;
    // An outcome can show the line but never hides it.
    if (o.show)
        visible_ = true;
    copyToLabel();
}

void MessageLine::copyToLabel()
{
    QLabel* l = label_ ? label_() : nullptr;
    // With no callback, or no label from it, the state is kept for the next copy.
    if (!l)
        return;
    QString t = caption_;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Captions carry services' replies: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(t);
    l->setStyleSheet(red_ ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
    l->setVisible(visible_);
    if (visible_)
        l->raise();
}

} // namespace qv
