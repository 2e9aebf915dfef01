/*
 * Places items left to right at their size hints and starts a new line when the next item would
 * pass the right edge. arrange walks the items both to place them, from setGeometry, and to
 * measure the height it returns. sizeHint assumes a single line, and minimumSize asks only for the
 * largest item. The layout owns its items and deletes them when destroyed.
 */
#include "platform/FlowLayout.h"

#include <QWidget>

namespace qv {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop after every item has been
    // deleted.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_ << item;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    // An index out of range gives nullptr instead of failing.
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const
{
    // The widest single item: everything else may wrap.
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All on one line.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        // Spacing goes only between items: widths 40 and 60 with spacing 6 give 106.
        width += (width ? spacing_ : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // An item wraps only when it is not first on its line, so an item wider than the area sits
        // alone on its line. right() is x + width − 1: with area x 0 and width 100, an item at x
        // 60 of width 41 reaches 101 > 100 and wraps, while width 40 fits.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + spacing_;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing_;
        lineHeight = qMax(lineHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    // Gives the height from rect's top to the bottom of the last line, plus the bottom margin.
    return y + lineHeight - rect.y() + m.bottom();
}

} // namespace qv
