#include "awards/RobotRegisterCalls.h"

#include "awards/AwardUpdate.h"
#include "awards/GridAwardUpdate.h"
#include "awards/updates/ReferenceRowUpdates.h"
#include "awards/updates/ReferenceTags.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/updates/UsCounty.h"
#include "awards/updates/WabQslUpdates.h"
#include "entry/robot/RobotAwardCalls.h"

namespace qv {

namespace {

// The robot's calls, one award update each, for the QSO on screen.
class RegisterCalls : public RobotAwardCalls {
public:
    bool hasUpdate(const QString& box) const override
    {
        static const QStringList built = {"chkDXCC", "chkVHF",  "chkIOTA",     "chkWAZ",  "chkWAS",
                                          "chkWAB",  "chkWAE",  "chkUSCH",     "chkManagers", "chkUser",
                                          "chkIOCA", "chkUSI",  "chkIOSA",     "chkIIA",  "chkAutoAddQSL"};
        return built.contains(box);
    }

    void grid(const QString& locator, RobotQso& q) override
    {
        QuickVHFUpdate(locator, q.callsign, q.date, q.qslIn, q.qslOut, q.band, q.mode, q.prop, true, true, q.includeHF,
                       boxes(q));
    }
    void dxcc(const QString& country, double code, RobotQso& q) override
    {
        QuickDXCCUpdate(country, q.callsign, q.date, q.band, q.mode, q.qslIn, true, true, code, boxes(q));
    }
    void waz(int zone, RobotQso& q) override
    {
        QuickWAZUpdate(zone, q.callsign, q.date, q.band, q.mode, q.qslIn, true, boxes(q));
    }
    void wae(const QString& country, const QString& waeName, double code, RobotQso& q) override
    {
        QuickWAEUpdate(country, waeName, q.callsign, q.band, q.mode, q.qslIn, code, boxes(q));
    }
    void qslCard(const RobotQso& q, const QString& remarks, const QString& country, const QString& cqZone,
                 const QString& ituZone) override
    {
        QuickAddQSL(QslCardQso{q.callsign, q.date, q.band, q.mode, remarks, country, cqZone, ituZone});
    }
    void iota(const QString& reference, RobotQso& q) override
    {
        QuickIOTAUpdate(reference, q.callsign, q.date, q.band, q.mode, q.qslIn, true, boxes(q));
    }
    RobotUsArea usArea(const QString& callsign, const QString& text, double frequency, const QString& mode) override
    {
        const USCountyInfo info = ParseCounty(callsign, text, frequency, mode);
        return {info.stateCode, info.countyName, info.convertedRemarks, info.countyFound, info.stateFound};
    }
    void usCounty(const RobotUsArea& area, RobotQso& q) override
    {
        QuickUSCHCountyUpdate(area.stateCode, area.countyName, entryQso(q), q.band, q.qslIn, false);
    }
    void usState(const RobotUsArea& area, RobotQso& q) override
    {
        QuickWASUpdate(area.stateCode, q.callsign, q.band, q.mode, q.qslIn, false, boxes(q));
    }
    void manager(const QString& manager, RobotQso& q) override
    {
        QuickUpdateManager(q.callsign, manager, q.qslIn, q.date);
    }
    void wab(const QString& text, RobotQso& q) override
    {
        const WabSquare w = StripWAB(text);
        if (!w.square.isEmpty() && !q.callsign.isEmpty())
            QuickWABUpdate(q.callsign, w.square, w.country, q.date, q.frequency);
    }
    QString island(const QString& programme, const QString& text, RobotQso& q) override
    {
        struct Programme {
            const char* name;
            QString (*find)(const QString&);
            void (*update)(const QString&, const QString&, const EntryQso&, RobotState&);
        };
        static const Programme programmes[] = {{"IOSA", CheckValidIOSA, QuickIOSA},
                                               {"USI", CheckValidUSI, QuickUSICheck},
                                               {"IIA", CheckValidIIA, QuickIIACheck},
                                               {"IOCA", CheckValidIOCA, QuickIOCA}};
        for (const Programme& p : programmes) {
            if (programme != QLatin1String(p.name))
                continue;
            const QString ref = p.find(text);
            if (!ref.isEmpty())
                p.update(ref, q.qslIn, entryQso(q), robotState());
            return ref;
        }
        return {};
    }
    void user(const QString& text, RobotQso& q) override { QuickUserUpdate(text, q.qslIn, entryQso(q)); }

private:
    static AwardEntryBoxes boxes(RobotQso& q) { return AwardEntryBoxes{q.date, &q.qslOut}; }
    static EntryQso entryQso(const RobotQso& q) { return EntryQso{q.callsign, q.date, q.frequency, q.mode}; }
};

} // namespace

void installRobotRegisterCalls()
{
    static RegisterCalls calls;
    installRobotAwardCalls(&calls);
}

} // namespace qv
