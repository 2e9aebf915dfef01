#pragma once

#include <QDate>
#include <QString>

namespace qv {

class BoundRecord;

// The QSO the robot checks, as the entry window's boxes show it.
struct RobotQso {
    QString callsign;
    QDate date;           // invalid when the date box holds no date
    QString dateText;     // the date box as typed
    double frequency = 0; // the frequency box (MHz)
    double band = 0;      // its band start (0: no band)
    QString mode;
    QString qslIn;
    QString prop;
    QString qslOut;       // an update may mark a new one "B"
    bool includeHF = false; // grid squares count below 30 MHz too
};

// The US state and county of a text, and the text rewritten into the
// "STATE NY,Kings" notation (empty when it needs no rewrite).
struct RobotUsArea {
    QString stateCode;
    QString countyName;
    QString rewritten;
    bool countyFound = false;
    bool stateFound = false;
};

// The award registers the robot records a QSO in. They belong to the award
// subsystem, which the program installs; this base is a program without
// registers: no box has its update and nothing is recorded.
class RobotAwardCalls {
public:
    virtual ~RobotAwardCalls() = default;

    // True when the register update behind a robot box (chkDXCC, chkIOTA, ...)
    // is part of the program; the box stays disabled otherwise.
    virtual bool hasUpdate(const QString& box) const
    {
        (void)box;
        return false;
    }

    // The grid-square register (a 4-character square).
    virtual void grid(const QString& locator, RobotQso& qso) { (void)locator, (void)qso; }
    virtual void dxcc(const QString& country, double code, RobotQso& qso) { (void)country, (void)code, (void)qso; }
    virtual void waz(int zone, RobotQso& qso) { (void)zone, (void)qso; }
    virtual void wae(const QString& country, const QString& waeName, double code, RobotQso& qso)
    {
        (void)country, (void)waeName, (void)code, (void)qso;
    }
    // The QSO's card record (QSL.MDB), with what the country panel shows.
    virtual void qslCard(const RobotQso& qso, const QString& remarks, const QString& country, const QString& cqZone,
                         const QString& ituZone)
    {
        (void)qso, (void)remarks, (void)country, (void)cqZone, (void)ituZone;
    }
    virtual void iota(const QString& reference, RobotQso& qso) { (void)reference, (void)qso; }
    // The US state and county named by a text (remarks or user field).
    virtual RobotUsArea usArea(const QString& callsign, const QString& text, double frequency, const QString& mode)
    {
        (void)callsign, (void)text, (void)frequency, (void)mode;
        return {};
    }
    virtual void usCounty(const RobotUsArea& area, RobotQso& qso) { (void)area, (void)qso; }
    virtual void usState(const RobotUsArea& area, RobotQso& qso) { (void)area, (void)qso; }
    virtual void manager(const QString& manager, RobotQso& qso) { (void)manager, (void)qso; }
    // A WAB square named by a text.
    virtual void wab(const QString& text, RobotQso& qso) { (void)text, (void)qso; }
    // An island programme reference of a text ("IOSA", "USI", "IIA", "IOCA");
    // the reference recorded, or empty.
    virtual QString island(const QString& programme, const QString& text, RobotQso& qso)
    {
        (void)programme, (void)text, (void)qso;
        return {};
    }
    // "<award table> <reference>" at the start of a text.
    virtual void user(const QString& text, RobotQso& qso) { (void)text, (void)qso; }
    // The robot checks one stored QSO (its rowid). What the calls between
    // beginQso and endQso write is rehearsed: asked and shown, the marks they
    // make go into the boxes, and nothing stays in a register. Each call is
    // kept for the QSO and made again from its stored row once the robot's
    // edit of it is stored (the record's write) or it had none (qsoStored): a
    // register slot follows the stored QSO, and an edit refused or never
    // written leaves none.
    virtual void beginQso(qint64 rowid) { (void)rowid; }
    virtual void endQso() {}
    // The QSO's row stands as the robot left it (nothing of its edit is
    // unsaved): the calls kept for it and not yet made are made from the row.
    virtual void qsoStored(const BoundRecord& log, qint64 rowid) { (void)log, (void)rowid; }

    // A walk through many QSOs (the whole log, the search page) begins, has
    // done one more QSO, and ends: the registers may write in batches for it.
    virtual void beginWalk() {}
    virtual void walkStep() {}
    virtual void endWalk() {}
};

// The program's calls (a do-nothing base until the award subsystem installs its own).
RobotAwardCalls& robotAwardCalls();
void installRobotAwardCalls(RobotAwardCalls* calls);

} // namespace qv
