#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

struct AwardWindowKind;

// The ORDER BY of comma-separated sort keys: each a quoted column of the
// table as the table spells it, once; "rowid" when no key is a column. No
// other text reaches the SQL.
QString checkedSortOrder(const QString& keys, const QStringList& columns);

// One SQL text with its values.
struct AwardSql {
    QString text;
    QVariantList binds;
    bool keep = false;   // the worked grid keeps its record source (read again)
};

// The filter state of an award window: the band, mode, view and sort the
// operator chose, and from them the SQL of the list and of the worked grid
// and their count lines. Values are always bound; sort keys are checked
// against the tables' columns. The entity lists (DXCC, WAE) and the reference
// lists (IOTA, WAZ, WAS) read their registers each their own way; the kind row
// says which state a window keeps (AwardWindowKind::newFilter).
class AwardFilter {
public:
    explicit AwardFilter(const AwardWindowKind& kind) : kind_(&kind) {}
    virtual ~AwardFilter() = default;

    const AwardWindowKind& kind() const { return *kind_; }

    // Columns the sort keys are checked against (set by the window).
    QStringList listColumns, workedColumns;
    // The slots the band and mode boxes let through.
    QString bandOperator = QStringLiteral(">");
    double bandValue = 0;
    QString modePattern = QStringLiteral("*");

    // The band and mode boxes. A mode of a kind that groups modes takes every
    // mode it begins ("DIGI MODES" those stored with a blank after them).
    virtual void chooseBand(const QString& text) = 0;
    void chooseMode(const QString& text);
    // A heading click of the list / the worked grid (false: not a column).
    virtual bool sortList(const QString& field) = 0;
    virtual bool sortWorked(const QString& field) = 0;
    // The views the list and the worked grid show now.
    virtual QString listView() const = 0;
    virtual QString workedView() const = 0;

    virtual AwardSql listSql(const QString& view) const = 0;
    virtual AwardSql workedSql(const QString& view) const = 0;
    virtual QString listCountLine(const QString& view, int count) const = 0;
    virtual QString workedCountLine(const QString& view, int count) const = 0;

protected:
    // The band as the count lines show it (with the operator's decimal comma).
    QString bandText() const;
    // The column a heading names, as the table spells it; empty when none.
    static QString columnNamed(const QString& field, const QStringList& columns);

    const AwardWindowKind* kind_;
};

} // namespace qv
