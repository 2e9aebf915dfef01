/*
 * A QLabel that paints its own text cut off with an ellipsis at the contents width and keeps its
 * tool tip in step with it. The tip is the whole text while that text is cut, otherwise the fixed
 * tip given at construction. setPanelText and resizeEvent both call updateTip, since either can
 * change whether the text fits.
 */
#include "mainwindow/StatusPanel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace qv {

StatusPanel::StatusPanel(const QString& tip, QWidget* parent) : QLabel(parent), tip_(tip)
{
    setToolTip(tip_);
    // Plain text keeps the drawn and measured strings equal to text(), which the comparison in
    // updateTip needs.
    setTextFormat(Qt::PlainText);
}

void StatusPanel::setPanelText(const QString& text)
{
    setText(text);
    updateTip();
    update();
}

QString StatusPanel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// The panels share the bar by their stretch, whatever their texts.
QSize StatusPanel::sizeHint() const
{
    // The width comes from minimumWidth, never from the text, so a long text does not widen the
    // panel.
    return QSize(minimumWidth(), QLabel::sizeHint().height());
}

QSize StatusPanel::minimumSizeHint() const
{
    return QSize(minimumWidth(), QLabel::minimumSizeHint().height());
}

void StatusPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect();
    // The text is drawn through the style with the elided string rather than by QLabel's own
    // painting.
    style()->drawItemText(&p, r, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shownText(), foregroundRole());
}

void StatusPanel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateTip();
}

void StatusPanel::updateTip()
{
    // An empty text also keeps the fixed tip.
    setToolTip(shownText() == text() || text().isEmpty() ? tip_ : text());
}

} // namespace qv
