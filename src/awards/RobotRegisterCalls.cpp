#include "awards/RobotRegisterCalls.h"

#include "awards/AwardPlan.h"
#include "awards/AwardUpdate.h"
#include "awards/EntryAwardChecks.h"
#include "awards/GridAwardUpdate.h"
#include "awards/RegisterConnections.h"
#include "awards/updates/ReferenceRowUpdates.h"
#include "awards/updates/ReferenceTags.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/updates/UsCounty.h"
#include "awards/updates/WabQslUpdates.h"
#include "callsign/CountryNameByCode.h"
#include "convert/BandPlans.h"
#include "entry/BoundRecord.h"
#include "entry/QsoFields.h"
#include "entry/robot/RobotAwardCalls.h"
#include "platform/Prompter.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qv {

namespace {

// A call kept for the QSO the robot checks, made again from its stored row:
// the row as the calls read it, and its entity code (0: none).
using KeptCall = std::function<void(RobotQso& stored, int storedCode)>;

// The stored row as the robot's calls read a QSO.
RobotQso robotQsoOf(const StoredQso& row)
{
    RobotQso q;
    q.callsign = row.value(QsoField::Callsign).toString();
    const QVariant date = row.value(QsoField::Date);
    q.date = date.toDate();
    if (!q.date.isValid())
        q.date = QDate::fromString(date.toString().left(10), Qt::ISODate);
    q.dateText = date.toString();
    q.frequency = row.value(QsoField::Band).toDouble();
    q.band = GetBandFromFreq(q.frequency);
    q.mode = row.value(QsoField::Mode).toString();
    q.qslIn = row.value(QsoField::QSLIn).toString();
    q.qslOut = row.value(QsoField::QSLOut).toString();
    q.prop = row.value(QsoField::Prop).toString();
    return q;
}

// The entity a kept call counts the stored QSO under: the one the call read,
// unless the stored QSO has another (the robot corrected its code since).
struct EntityOf {
    QString country;
    double code;
    bool same;
};
EntityOf entityOf(const QString& country, double code, int storedCode)
{
    if (storedCode <= 0 || storedCode == int(code))
        return {country, code, true};
    return {GetCountryNameByCode(storedCode), double(storedCode), false};
}

// The robot's calls, one award update each. Within a QSO's check they are
// rehearsed on the QSO on screen and kept; the kept calls write once the QSO
// is stored as the robot left it, from its stored row (AwardPlan).
class RegisterCalls : public RobotAwardCalls {
public:
    bool hasUpdate(const QString& box) const override
    {
        static const QStringList built = {"chkDXCC", "chkVHF",  "chkIOTA",     "chkWAZ",  "chkWAS",
                                          "chkWAB",  "chkWAE",  "chkUSCH",     "chkManagers", "chkUser",
                                          "chkIOCA", "chkUSI",  "chkIOSA",     "chkIIA",  "chkAutoAddQSL"};
        return built.contains(box);
    }

    void beginQso(qint64 rowid) override
    {
        endQso();
        owner_ = rowid;
        kept_.clear();
        rehearsal_.emplace(rowid);
    }
    void endQso() override
    {
        if (!rehearsal_)
            return;
        rehearsal_.reset();
        const QList<KeptCall> calls = std::exchange(kept_, {});
        // One step per QSO: a check of the same QSO again (the walk started
        // once more on a QSO whose edit was not stored) replaces it.
        AwardPlan::addStep(owner_, QStringLiteral("Robot"), [calls](const StoredQso& row) {
                const RobotQso q = robotQsoOf(row);
                const int code = int(row.value(QsoField::Code).toDouble());
                for (const KeptCall& call : calls) {
                    RobotQso each = q;
                    call(each, code);
                }
            });
    }
    void qsoStored(const BoundRecord& log, qint64 rowid) override
    {
        // The record's write made the calls already (EntryAwardChecks::qsoStored):
        // only a plan still waiting is written here.
        if (!AwardPlan::pendingFor(rowid))
            return;
        const std::optional<StoredQso> row = readStoredQso(log, rowid);
        if (row)
            AwardPlan::store(rowid, *row);
        else
            AwardPlan::drop();
    }

    void grid(const QString& locator, RobotQso& q) override
    {
        make(q, [locator, includeHF = q.includeHF](RobotQso& s, int) {
            QuickVHFUpdate(locator, s.callsign, s.date, s.qslIn, s.qslOut, s.band, s.mode, s.prop, true, true,
                           includeHF, boxes(s));
        });
    }
    void dxcc(const QString& country, double code, RobotQso& q) override
    {
        make(q, [country, code](RobotQso& s, int stored) {
            EntityOf e = entityOf(country, code, stored);
            QuickDXCCUpdate(e.country, s.callsign, s.date, s.band, s.mode, s.qslIn, true, true, e.code, boxes(s));
        });
    }
    void waz(int zone, RobotQso& q) override
    {
        make(q, [zone](RobotQso& s, int) { QuickWAZUpdate(zone, s.callsign, s.date, s.band, s.mode, s.qslIn, true, boxes(s)); });
    }
    void wae(const QString& country, const QString& waeName, double code, RobotQso& q) override
    {
        make(q, [country, waeName, code](RobotQso& s, int stored) {
            EntityOf e = entityOf(country, code, stored);
            // A WAE region belongs to the entity whose remarks named it.
            QuickWAEUpdate(e.country, e.same ? waeName : QString(), s.callsign, s.band, s.mode, s.qslIn, e.code, boxes(s));
        });
    }
    void qslCard(const RobotQso& q, const QString& remarks, const QString& country, const QString& cqZone,
                 const QString& ituZone) override
    {
        RobotQso shown = q;
        make(shown, [remarks, country, cqZone, ituZone](RobotQso& s, int) {
            QuickAddQSL(QslCardQso{s.callsign, s.date, s.band, s.mode, remarks, country, cqZone, ituZone});
        });
    }
    void iota(const QString& reference, RobotQso& q) override
    {
        make(q, [reference](RobotQso& s, int) {
            QuickIOTAUpdate(reference, s.callsign, s.date, s.band, s.mode, s.qslIn, true, boxes(s));
        });
    }
    RobotUsArea usArea(const QString& callsign, const QString& text, double frequency, const QString& mode) override
    {
        const USCountyInfo info = ParseCounty(callsign, text, frequency, mode);
        return {info.stateCode, info.countyName, info.convertedRemarks, info.countyFound, info.stateFound};
    }
    void usCounty(const RobotUsArea& area, RobotQso& q) override
    {
        make(q, [area](RobotQso& s, int) {
            QuickUSCHCountyUpdate(area.stateCode, area.countyName, entryQso(s), s.band, s.qslIn, false);
        });
    }
    void usState(const RobotUsArea& area, RobotQso& q) override
    {
        make(q, [area](RobotQso& s, int) {
            QuickWASUpdate(area.stateCode, s.callsign, s.band, s.mode, s.qslIn, false, boxes(s));
        });
    }
    void manager(const QString& manager, RobotQso& q) override
    {
        make(q, [manager](RobotQso& s, int) { QuickUpdateManager(s.callsign, manager, s.qslIn, s.date); });
    }
    void wab(const QString& text, RobotQso& q) override
    {
        const WabSquare w = StripWAB(text);
        if (w.square.isEmpty() || q.callsign.isEmpty())
            return;
        make(q, [w](RobotQso& s, int) {
            if (!s.callsign.isEmpty())
                QuickWABUpdate(s.callsign, w.square, w.country, s.date, s.frequency);
        });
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
                make(q, [ref, update = p.update](RobotQso& s, int) { update(ref, s.qslIn, entryQso(s), robotState()); });
            return ref;
        }
        return {};
    }
    void user(const QString& text, RobotQso& q) override
    {
        make(q, [text](RobotQso& s, int) { QuickUserUpdate(text, s.qslIn, entryQso(s)); });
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

    // Makes the call on the QSO on screen: within a QSO's check a rehearsal,
    // and the call is kept for its stored row; outside one it writes now.
    void make(RobotQso& shown, const KeptCall& call)
    {
        if (rehearsal_)
            kept_.push_back(call);
        call(shown, 0);
    }

    qint64 owner_ = 0;
    std::optional<AwardPlan::Rehearsal> rehearsal_;
    QList<KeptCall> kept_;
};

} // namespace

void installRobotRegisterCalls()
{
    static RegisterCalls calls;
    installRobotAwardCalls(&calls);
}

} // namespace qv
