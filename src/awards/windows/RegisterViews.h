#pragma once

#include "awards/AwardWindowKind.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qv {

// One SQL text with its values.
struct RegisterSql {
    QString text;
    QVariantList binds;
};

// The filter state of one of these windows and the SQL of both grids. Values
// are always bound; sort keys are checked against the tables' columns.
class RegisterViewState {
public:
    explicit RegisterViewState(const AwardWindowKind& kind);
    const AwardWindowKind& kind() const { return *kind_; }

    QString view = QStringLiteral("ALL");
    QString continent = QStringLiteral("*"); // REF prefix (IOTA)
    QString bandOperator = QStringLiteral(">");
    double bandValue = 0;
    QString modePattern = QStringLiteral("*");
    QString listSort, previousListSort, workedSort, previousWorkedSort;
    QString selectedKey; // one reference, zone or state of the worked grid's key view
    QStringList listColumns, workedColumns;

    void chooseBand(const QString& text);
    void chooseMode(const QString& text);
    void chooseContinent(const QString& text);
    // Sets the view of a toolbar button; false for a button that is no view.
    bool viewButton(int button);
    bool sortList(const QString& field);
    bool sortWorked(const QString& field);

    RegisterSql listSql(const QString& view) const;
    // The worked grid for a view, or for the selected key when view is "Key".
    RegisterSql workedSql(const QString& view) const;

    QString listCountLine(const QString& view, int count) const;
    QString workedCountLine(const QString& view, int count) const;

private:
    QString slotCondition(QVariantList& binds) const;
    QString order(const QString& keys, const QStringList& columns) const;
    const AwardWindowKind* kind_;
};

// The UPF file of the IOTA membership program: one line per slot shown,
// reference with its dash, two blanks, callsign, two blanks, CR LF, then an
// empty line. Returns the number of lines written; raises QvError when the
// file cannot be written (nothing is left half-written under its name).
struct UpfSlot {
    QString reference;
    QString callsign;
};
int writeUpf(const QString& path, const QVector<UpfSlot>& slots);

// "EU005" as the grids show it: "EU-005".
QString iotaDashForm(const QString& reference);

} // namespace qv
