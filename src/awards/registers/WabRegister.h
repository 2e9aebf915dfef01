#pragma once

#include "awards/registers/RegisterGridLogic.h"

class QDate;

namespace qv {

// The callsign under which WAB books are kept: a regional call of the form
// G?... or M?... with D, I, J, M, U or W second loses that letter (GW4ABC and
// G4ABC share one entry); any other callsign is returned unchanged.
QString stripcall(const QString& callsign);

// True for a WAB area the ADD button takes: two letters and two digits (SU12),
// or C, D, H or J and two digits (H12); any case. One letter and three digits
// (A123) is no area.
bool isWabArea(const QString& area);

// The boxes of the WAB entry frame as one QSO of the register.
struct WabEntry {
    QString area, callsign, county, authority, date, band;
};

// frmWAB: the worked WAB areas of WAB.MDB, filtered by area prefix.
class WabRegisterLogic : public RegisterGridLogic {
public:
    QString primarySort = QStringLiteral("Area");
    QString secondarySort = QStringLiteral(", County");
    QString prefix = QStringLiteral("*");
    // False at load and after each ADD: the next prefix pick lists everything.
    bool firstPick = false;
    // The register has the Authority field (older registers lack it).
    bool hasAuthority = true;

    enum class Listing { Load, Everything, Prefix, ListAll };
    Listing listing = Listing::Load;

    // A pick in the prefix list: the first after load or ADD lists everything.
    void pickPrefix(const QString& text);
    void listAll();
    // A header click; "Country" sorts by the county.
    bool sortBy(const QString& field) override;

    QString mainTable() const override { return QStringLiteral("WAB"); }
    GridSql mainSql() const override;
    QString countLine(int count) const override;
    QVariant cell(const QString& field, const QString& text, const QVariant& old) const override;
    QVector<GridSql> findCriteria(const QMap<QString, QString>& row) const override;

    // The row ADD or EDIT writes (field name -> value, Null for an empty box);
    // empty when ADD refuses the boxes (checkArea) or a box is missing.
    QVector<QPair<QString, QVariant>> rowValues(const WabEntry& e, bool forAdd) const;
    // The books of a callsign.
    static GridSql booksSql(const QString& callsign);
};

} // namespace qv
