#pragma once

#include "awards/AwardView.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace qv {

// One item of the shared pop-up menu as an award window sets it up before
// popping the menu: shown with a caption and a Tag, or (shown false) left
// hidden with only its Tag set, for an item whose Tag another item reads.
struct AwardPopItem {
    QString name;
    QString caption;
    QString tag;
    bool shown = true;
};

// The fields of the row under the pointer that the items need.
struct AwardPopRow {
    QString country;
    QString prefix;
    QString callsign;
    QVariant band;
    QVariant code;
};

// The entity list's items (any column). Empty when the row has no entity
// number to offer (a Null Code). In the WAE window an entity that counts for
// WAE only (number above 1000, or 0) is tagged with its prefix.
QVector<AwardPopItem> entityListPopItems(const AwardWindowKind& kind, const AwardPopRow& row);

// The worked grid's items for the current column (0 to 7) and the current
// cell's text; empty where no menu opens (an empty cell; Date, Mode, Code).
QVector<AwardPopItem> workedGridPopItems(int column, const QString& cellText, const AwardPopRow& row);

} // namespace qv
