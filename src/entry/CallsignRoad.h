#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace qv {

class EntryCore;

// A look-up for the search page (SearchLogFast): SQL with bound values, the
// page's title, the callsign it names and whether tags may be copied from the
// last QSO found into the new Remarks.
struct LogSearch {
    QString sql;
    QVariantList binds;
    QString title;
    QString callsign;
    bool allowCopy = false;
};

// The windows of later subsystems the callsign road reaches. This base stands
// for windows that are not open: the duplicate question goes through the
// prompter; the search page is the one the program registered, if any.
class RoadServices {
public:
    virtual ~RoadServices() = default;
    // frmDuplicatePop ("DUPLICATE - ALLOW?"): true for YES.
    virtual bool allowDuplicate(const QString& callsign);
    // The search page: shows what the search finds, through the program's
    // SearchLogFast (nothing while no search page is loaded); the last one is
    // kept for windows that open later.
    virtual void searchLogFast(const LogSearch& search);
    LogSearch lastSearch;
    // The CW keyer window.
    virtual bool keyerWindowOpen() const { return false; }
    virtual void sendToWinkey(const QString& message) { (void)message; }
    virtual void keyerDxCallsign(const QString& callsign) { (void)callsign; }
    // The info-link window for a callsign with a link (findcall).
    virtual void showInfoLink(const QString& callsign) { (void)callsign; }
};

// The callsign box's key handler: every key is filtered and stamps the QSO with
// the frame's UTC date and time; Enter runs the road from the duplicate test to
// the hand-over of the focus.
class CallsignRoad {
public:
    explicit CallsignRoad(EntryCore& core) : core_(core) {}

    // A character typed into the callsign box (8 backspace, 13 Enter, 27 Esc).
    // Returns what the box gets: the character in upper case, or 0 (swallowed).
    int keyPress(int code);
    // Enter in the callsign box (other windows run it after filling the box).
    void enter();
    // A key released in the callsign box: the keyer's DX call and the typing-time
    // search.
    void keyUp();

    // The message label lblinfo: what the last Enter has to tell (a window it
    // asked for that the program has not got, a callbook text that did not fit).
    QString lblinfo;

private:
    bool skipRule(const QString& call) const;
    // The contest duplicate test; false when the operator answered NO.
    bool duplicateTest(const QString& call, bool& searched, bool& allowed);
    void workedBefore(const QString& call);
    void netList(const QString& call);
    // Steps reaching other windows (RoadNeighbourSteps.cpp); those giving text
    // give a line for lblinfo.
    QString callbookStep(const QString& call);
    void managerToRemarks(const QString& call);
    QString managerWindowStep(const QString& call);
    void mapStep();
    void hamCapStep(const QString& call);

    EntryCore& core_;
};

} // namespace qv
