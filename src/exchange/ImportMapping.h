#pragma once

#include "exchange/AdifReader.h"

#include <QHash>
#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

namespace qv {

// The import window's option boxes (none is stored in the settings file).
struct ImportOptions {
    bool includeStateCounty = false;  // chkIncludeStateCounty
    bool addEntityCode = false;       // chkEntityCode
    bool normalToIaru = false;        // chkNormaltoIARU
    bool iaruToNormal = false;        // chkIARUConvert (own files only)
    bool includeGridHf = false;       // chkIncludeVHF
    bool addNameQthToUser = false;    // chkImportAddNameQTH
    bool addNameQthEnabled = true;    //   ... is enabled (not a QRZ download)
    bool checkDuplicates = false;     // chkLogDuplicates
    bool addComment = false;          // chkAddComment + txtAddComment
    QString commentText;
    bool addPower = false;            // chkAddpower + txtAddPower
    QString powerText;
    bool excludeSerials = false;      // chkExcludeSerialNumbers
    bool addDistance = false;         // chkAddDistance
    bool distanceToRemarks = true;    // optaddRemarksUse(0); false: to the User field
    QString unit = QStringLiteral("Km"); // OptKmMiles caption: "Km", "Mls" or empty
    bool qrzDownload = false;         // QRZFrame shown
    bool includeName = false;         // chkIncludeName
    bool includeQth = false;          // chkIncludeQTH
};

// OptKmMiles: "Km" -> "Mls" -> "" -> "Km".
QString NextDistanceUnit(const QString& caption);

// getBand: an ADIF band name ("20m", "630M", "2") to the log's MHz value, 0 when unlisted.
double getBand(const QString& band);
// getmode: an IARU emission designator to the log mode, empty when unlisted.
QString getmode(const QString& designator);

// One mapped record: the log columns 0 to 14 (a null QVariant is a column not
// written) and what the duplicate search needs.
struct MappedQso {
    std::array<QVariant, 15> columns;
    QString callsign;
    QDate date;
    QString startTime;
    QString frequencyText;
    QString bandText; // the MHz text of BAND, empty when the record had none
    QString modeText;
    double frequency = 0; // FREQ in MHz when it named one (the Band column then holds it), else 0
};

// IMPORT2's mapping of one record into the log's columns. The entity resolver
// gives the DXCC code of a callsign at a date and start time (the resolver in
// use decides Club Log or prefix database).
class ImportMapping {
public:
    using EntityCodeFn = std::function<int(const QString& callsign, const QDate& date, const QString& startTime)>;
    // A QSO's path from the station: kilometres and miles, or nothing when the
    // locator gives none.
    struct Distance {
        bool valid = false;
        int km = 0;
        int miles = 0;
    };
    using DistanceFn = std::function<Distance(const QString& locator)>;

    ImportMapping(ImportOptions options, bool ownFile, EntityCodeFn entity = {}, DistanceFn distance = {});

    // resolveEntity false leaves the entity look-up out (the check pass needs
    // only to know whether the row would be whole).
    MappedQso map(const AdifRecord& record, bool resolveEntity = true) const;

private:
    ImportOptions o_;
    bool own_;
    EntityCodeFn entity_;
    DistanceFn distance_;
    // The ADIF mode of each mode text met in this pass (a file repeats a few
    // modes thousands of times, and the mode table does not change mid-pass).
    QString importMode(const QString& mode) const;
    mutable QHash<QString, QString> importModes_;
};

} // namespace qv
