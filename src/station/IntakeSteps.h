#pragma once

#include "station/IntakeEntry.h"

#include <QDateTime>
#include <QString>

namespace qv {

struct AdifRecord;

// The award updates a QSO intake runs before the save; the award bookkeeping
// provides the real ones. This base does nothing (no registers yet).
class IntakeAwards {
public:
    virtual ~IntakeAwards() = default;
    virtual void QuickDXCCUpdate(const QString& country, const QString& call, const QDate& date, double band,
                                 const QString& mode, const QString& qslIn, bool ask, bool flagNew, int code) {}
    virtual void QuickVHFUpdate(const QString& locator, const QString& call, const QDate& date, const QString& qslIn,
                                const QString& qslOut, double band, const QString& mode, const QString& prop, bool ask,
                                bool flagNew) {}
};

// The intake options of the two option frames (section MixWOPTIONS).
struct IntakeOptions {
    // The WSJT-X / file-watch frame.
    bool addBandOnly = false;        // chkFullFrequency "Add Band Only"
    bool addInfoToRemarks = false;   // chkAddRemarks
    bool addInfoToUser = false;      // chkAddUser
    bool addDxccToUser = false;      // chkAutoaddDXCC "Add DXCC to User"
    // The N1MM / ADIF frame.
    bool n1mmBandOnly = false;       // chkFullFrequencyN1MM
    bool n1mmAddExchange = false;    // chkAddContestExchangeN1MM "Include serial nr exch."
    bool n1mmCommentToRemarks = false;   // chkAddRemarksN1MM "Comment to 'Remarks'"
    bool n1mmContestToUser = false;  // chkAddContestN1MM
};

// How the propagation mode follows the distance after a grid update.
enum class PropRule { Wsjtx, Adif, None };

// The steps every intake shares, on the entry window as it stands.
namespace intake {

// Saves a QSO the entry window holds before an intake overwrites it. False
// when the save was refused (the QSO is still in the window): the intake then
// leaves the window alone, so the typed QSO is not overwritten, and the QSO it
// brought waits (IntakeQueue).
bool savePending(IntakeEntry& entry, const QString& computerName);
// The operator is told and the error log keeps the QSO that was refused (a
// QSO that breaks the one rule: `reason` is the rule's words); a burst of
// refusals keeps its count and last few on the message line.
void refuseQso(IntakeEntry* entry, const QString& source, const QString& label, const QString& call,
               const QString& reason);
// One QSO for the duplicate check: callsign, band, mode, date and start time.
QString qsoKey(const QString& call, double mhz, const QString& mode, const QDate& date, const QString& start);
// The log's mode for a received mode: the SUBMODE of the mode table when there
// is one, else its MODE.
QString logMode(const QString& mode);
// The band box's number (MHz), 0 when it holds none.
double bandValue(const IntakeEntry& entry);
// The entry window's country labels for a look-up's answer.
void showCountryLabels(IntakeEntry& entry, const CountryInfo& info);
// The country look-up while "&Auto Check" is on: country labels and CodeText;
// CodeText "0" while it is off. True when the look-up ran.
bool lookUpCountry(IntakeEntry& entry, const QDateTime& when, int code, bool byCode, const QString& remarks,
                   bool clearPath, bool dxccToUser);
// DXCC register update when the register is there and the QSO names its band,
// entity and mode.
void dxccUpdate(IntakeEntry& entry, IntakeAwards& awards);
// Grid register update from the first four characters of Remarks, then the
// propagation and distance rules.
void gridUpdate(IntakeEntry& entry, IntakeAwards& awards, PropRule rule);
// The first record of a datagram or hand-over file, read by the program's one
// ADIF reader; false when the text holds no record closed by its <EOR>.
bool readOneRecord(const QString& text, AdifRecord& record);
// "<a> <b>" trimmed, cut to width and trimmed again.
QString joinInfo(const QString& a, const QString& b, int width);

} // namespace intake

} // namespace qv
