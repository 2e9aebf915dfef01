#pragma once

#include "awards/AwardWindowKind.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

inline const QColor kDeletedBackground{255, 192, 192};

// One SQL text with its values.
struct AwardSql {
    QString text;
    QVariantList binds;
    bool keep = false;   // the worked grid keeps its record source (read again)
};

// The filter state of an award window and the SQL of both grids for each view.
// Values are always bound; sort keys are checked against the table's columns.
class AwardViewState {
public:
    explicit AwardViewState(const AwardWindowKind& kind);

    const AwardWindowKind& kind() const { return *kind_; }

    // Opening values (also after the entity-list update).
    void reset();

    QString listFilter, workedFilter, statusPattern, listTitle, filterLabel, bandOperator, modePattern;
    double bandValue = 0;
    QString listSortKey, workedSortKey, previousWorkedSortKey;
    int selectedEntity = 0;
    QColor background;

    // Columns the sort keys are checked against (set by the window).
    QStringList listColumns, workedColumns;

    AwardSql listSql(const QString& filter) const;
    AwardSql workedSql(const QString& filter) const;

    // Count lines.
    QString lblinfo(int listCount) const;
    QString lblinfo2(int workedCount) const;
    // W: the worked sort key and the one before ("Country, Band").
    QString workedOrder() const;

    // The view buttons 4 to 16: sets the state; the window then rebuilds the
    // entity list with listFilter and the worked grid with the filter returned.
    // False for a button that is no view.
    bool viewButton(int button, QString* getdataFilter, QString* listFilterToBuild);
    // The band and mode boxes.
    void chooseBand(const QString& text);
    void chooseMode(const QString& text);
    // A heading click of the entity list / the worked grid (false: not a column).
    bool sortList(const QString& field);
    bool sortWorked(const QString& field);
    // An entity chosen in the list: the worked grid shows its slots.
    void chooseEntity(int code);

private:
    QString slotRange(QVariantList& binds) const;
    QString checkedOrder(const QString& key, const QStringList& columns) const;
    const AwardWindowKind* kind_;
};

} // namespace qv
