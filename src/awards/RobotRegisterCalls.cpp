#include "awards/RobotRegisterCalls.h"

#include "awards/AwardUpdate.h"
#include "awards/GridAwardUpdate.h"
#include "awards/RegisterConnections.h"
#include "awards/updates/EntityMove.h"
#include "awards/updates/ReferenceRowUpdates.h"
#include "awards/updates/ReferenceTags.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/updates/UsCounty.h"
#include "awards/updates/WabQslUpdates.h"
#include "entry/robot/RobotAwardCalls.h"
#include "platform/Prompter.h"

#include <QElapsedTimer>

#include <utility>

#include <memory>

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
    QString entityChanged(int oldCode, int newCode, const QString& country, bool oldSlotStillWorked,
                          const RobotQso& q) override
    {
        const EntityMoveQso move{q.callsign, q.frequency, q.mode, oldCode, newCode, country, oldSlotStillWorked};
        QStringList failed;
        for (const auto& [name, outcome] : {std::pair{"DXCC", MoveDxccSlots(move)}, std::pair{"WAE", MoveWaeSlots(move)}})
            if (!outcome.error.isEmpty())
                failed << QString::fromLatin1(name) + QStringLiteral(".MDB: ") + outcome.error;
        if (failed.isEmpty())
            return {};
        return QStringLiteral("The award registers still count ") + q.callsign + QStringLiteral(" under entity ")
            + QString::number(oldCode) + QStringLiteral(" (the log now says ") + QString::number(newCode)
            + QStringLiteral("):\r\n") + failed.join(QStringLiteral("\r\n"))
            + QStringLiteral("\r\nCorrect the slot in the award window of each once the register can be written.");
    }

    // A walk writes each register in one transaction, committed every few
    // seconds (so a stopped or failed run keeps what it did) and at its end.
    void beginWalk() override
    {
        batch_ = std::make_unique<RegisterBatch>();
        sinceCommit_.start();
    }
    void walkStep() override
    {
        if (batch_ && sinceCommit_.elapsed() >= kWalkCommitMs) {
            commitWalk();
            sinceCommit_.restart();
        }
    }
    void endWalk() override
    {
        if (!batch_)
            return;
        commitWalk();
        batch_.reset();
    }

private:
    static constexpr int kWalkCommitMs = 2000;
    void commitWalk()
    {
        QString error;
        if (!batch_->commit(&error))
            Prompter::instance().message(QStringLiteral("AWARD DATABASE NOT UPDATED: the robot's last updates were undone")
                                             + QStringLiteral("\r\n") + error,
                                         QString(), QMessageBox::Ok, QMessageBox::Warning);
    }
    std::unique_ptr<RegisterBatch> batch_;
    QElapsedTimer sinceCommit_;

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
