/*
 * Unites the screen rectangles of the visible QSO boxes, each mapped from its own origin. A null
 * or hidden form, or no visible box, gives an empty QRect.
 */
#include "entry/EntryBoxesArea.h"

#include "entry/LogForm.h"
#include "entry/QsoFields.h"

#include <QLineEdit>

namespace qv {

QRect entryBoxesArea(const LogForm* form)
{
    QRect area;
    if (!form || !form->isVisible())
        return area;
    for (int f = 0; f < QsoField::Count; ++f) {
        const QLineEdit* box = form->box(f);
        if (box && box->isVisible())
            area |= QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    }
    return area;
}

} // namespace qv
