#pragma once

#include "awards/AwardFilter.h"
#include "awards/AwardWindowKind.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qv {

// The filter state of a reference list's window (IOTA, WAZ, WAS): one view
// for the list and the worked grid, the band one value, IOTA's continent.
class RegisterViewState : public AwardFilter {
public:
    explicit RegisterViewState(const AwardWindowKind& kind);

    QString view = QStringLiteral("ALL");
    QString continent = QStringLiteral("*"); // REF prefix (IOTA)
    QString listSort, previousListSort, workedSort, previousWorkedSort;
    QString selectedKey; // one reference, zone or state of the worked grid's key view

    void chooseBand(const QString& text) override;
    void chooseContinent(const QString& text);
    // Sets the view of a toolbar button; false for a button that is no view.
    bool viewButton(int button);
    bool sortList(const QString& field) override;
    bool sortWorked(const QString& field) override;
    QString listView() const override { return view; }
    QString workedView() const override { return view; }

    AwardSql listSql(const QString& view) const override;
    // The worked grid for a view, or for the selected key when view is "Key".
    AwardSql workedSql(const QString& view) const override;

    QString listCountLine(const QString& view, int count) const override;
    QString workedCountLine(const QString& view, int count) const override;

private:
    QString slotCondition(QVariantList& binds) const;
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
