#pragma once

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

namespace qv {

// Widens a box, and its least width, so that the text it holds now shows
// whole: an address or a folder should be read at a glance, not scrolled
// through. The widening stops at `most` pixels, past which the box scrolls.
inline void widenForText(QLineEdit* edit, int most = 480)
{
    if (!edit)
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins text = edit->textMargins();
    // The frame on either side, the box's inner margins and a little air.
    const int need = edit->fontMetrics().horizontalAdvance(edit->displayText()) + 2 * option.lineWidth
                     + text.left() + text.right() + 12;
    const int width = std::min(need, most);
    if (edit->minimumWidth() < width)
        edit->setMinimumWidth(width);
}

// The same for a combo box and the text it shows now (a tag typed or stored
// that its list does not hold).
inline void widenForText(QComboBox* box, int most = 480)
{
    if (!box)
        return;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    // What the arrow and the frame take from the box's width.
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int chrome = box->width() - field.width();
    const int width = std::min(box->fontMetrics().horizontalAdvance(box->currentText()) + chrome + 8, most);
    if (box->minimumWidth() < width)
        box->setMinimumWidth(width);
}

} // namespace qv
