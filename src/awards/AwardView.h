#pragma once

#include "awards/AwardFilter.h"
#include "awards/AwardWindowKind.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

inline const QColor kDeletedBackground{255, 192, 192};

// The filter state of an entity list's window (DXCC, WAE): the list's status
// filter and the worked grid's filter chosen apart, the band a range of the
// band plan.
class AwardViewState : public AwardFilter {
public:
    explicit AwardViewState(const AwardWindowKind& kind);

    // Opening values (also after the entity-list update).
    void reset();

    QString listFilter, workedFilter, statusPattern, listTitle, filterLabel;
    QString listSortKey, workedSortKey, previousWorkedSortKey;
    int selectedEntity = 0;
    QColor background;

    AwardSql listSql(const QString& filter) const override;
    AwardSql workedSql(const QString& filter) const override;
    QString listView() const override { return listFilter; }
    QString workedView() const override { return workedFilter; }

    // Count lines.
    QString lblinfo(int listCount) const;
    QString lblinfo2(int workedCount) const;
    QString listCountLine(const QString&, int count) const override { return lblinfo(count); }
    QString workedCountLine(const QString&, int count) const override { return lblinfo2(count); }
    // W: the worked sort key and the one before ("Country, Band").
    QString workedOrder() const;

    // The view buttons 4 to 16: sets the state; the window then rebuilds the
    // entity list with listFilter and the worked grid with the filter returned.
    // False for a button that is no view.
    bool viewButton(int button, QString* getdataFilter, QString* listFilterToBuild);
    // The band and mode boxes.
    void chooseBand(const QString& text) override;
    bool sortList(const QString& field) override;
    bool sortWorked(const QString& field) override;
    // An entity chosen in the list: the worked grid shows its slots.
    void chooseEntity(int code);

private:
    QString slotRange(QVariantList& binds) const;
};

} // namespace qv
