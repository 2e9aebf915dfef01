#include "awards/EntryAwardChecks.h"

#include "awards/AwardPlan.h"
#include "awards/AwardUpdate.h"
#include "awards/GridAwardUpdate.h"
#include "awards/SlotTakeBack.h"
#include "awards/updates/ReferenceRowUpdates.h"
#include "awards/updates/ReferenceTags.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/updates/UsCounty.h"
#include "awards/updates/WabQslUpdates.h"
#include "convert/IotaText.h"
#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "callsign/PrefixResolver.h"
#include "callsign/PrefixState.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/QslMarks.h"
#include "entry/EntryCore.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QPointer>
#include <QSqlQuery>

#include <array>
#include <memory>
#include <optional>

namespace qv {

namespace {

// The Remarks text whose county was last kept in the CTY form, so the operator
// hears of it once.
QString& keptCountyTextTold()
{
    static QString text;
    return text;
}

bool has(const QString& text, const char* what)
{
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

// VB's conversions that fail on a text that is no number or no date.
double bandNumber(const QString& text)
{
    const auto v = ReadDecimal(text);
    if (!v)
        throw QvError(13, QStringLiteral("Type mismatch"));
    return *v;
}

} // namespace

QString waeRegionFromRemarks(const QString& entityCode, const QString& remarks)
{
    struct Tag {
        const char* tag;
        const char* region;
    };
    static const Tag tags[] = {{"WAE Shetland", "Shetland Islands"}, {"WAE Bear", "Bear Island"},
                               {"WAE Sicily", "Sicily"}, {"WAE Vienna", "United Nations Vienna"},
                               {"WAE Turkey", "European Turkey"}};
    static const QStringList codes = {"296", "279", "259", "248", "206", "390"};
    QString region;
    if (codes.contains(entityCode.trimmed()))
        for (const Tag& t : tags)
            if (has(remarks, t.tag))
                region = QString::fromLatin1(t.region);
    if (has(remarks, "WAE Kosovo"))
        region = QStringLiteral("Kosovo");
    return region;
}

bool EntryAwardChecks::IgnoreZeroReport(const QString& reportIn, bool ignore, const QString& callsign)
{
    if (jet::like(callsign, QStringLiteral("CQ")) || jet::like(callsign, QStringLiteral("TEST*")))
        return true;
    if (reportIn.isEmpty() && !ignore)
        return AwardPlan::ask(QStringLiteral("IS THIS A VALID QSO? (NO 'REPORT IN' ENTERED)"), QString(),
                              QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    return true;
}

// The QSO the checks read and change: the entry window's boxes and country
// panel while the QSO is typed, a copy of its stored row once it is stored.
// What the checks change in the copy goes nowhere; on the window (onScreen)
// every change is made in the box or label as well, when it is made.
struct EntryAwardChecks::CheckedQso {
    std::array<QString, QsoField::Count> text;
    std::array<QString, 8> label;
    bool newRecord = true;
    QString remarksLocator;
    EntryCore* window = nullptr;   // the window shows what the checks find
};

namespace {

// Whose plan the checks add to: the QSO being typed, or the stored one shown.
qint64 planOwner(const BoundRecord& rec)
{
    if (rec.isNewRecord() || !rec.hasCurrentRecord() || !rec.recordset())
        return AwardPlan::NewQso;
    return rec.recordset()->bookmark().toLongLong();
}

// The rows of a log table by the entry window's fields: the statement made
// once for as many rows as are read.
class StoredRows {
public:
    StoredRows(Database& log, const QString& tableName)
    {
        const QString table = log.tableName(tableName);
        const QStringList columns = log.columnNames(table);
        QStringList names;
        for (int f = 0; f < QsoField::Count; ++f)
            for (const QString& c : columns)
                if (c.compare(qsoFieldName(f), Qt::CaseInsensitive) == 0) {
                    names << Database::quoteIdentifier(c);
                    fields_ << f;
                }
        if (!names.isEmpty())
            read_ = std::make_unique<SqliteStatement>(
                log.handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                  .arg(names.join(QStringLiteral(", ")), Database::quoteIdentifier(table)));
    }
    // The row at rowid, as the table holds it.
    std::optional<StoredQso> read(qint64 rowid)
    {
        if (!read_)
            return std::nullopt;
        read_->reset();
        read_->bindInt64(1, rowid);
        if (!read_->step())
            return std::nullopt;
        StoredQso q;
        q.rowid = rowid;
        for (int f = 0; f < QsoField::Count; ++f)
            q.values.push_back(QVariant());
        for (int i = 0; i < fields_.size(); ++i)
            q.values[fields_.at(i)] = read_->value(i);
        read_->reset();
        return q;
    }

private:
    QList<int> fields_;
    std::unique_ptr<SqliteStatement> read_;
};

// The row the table holds at rowid, by the entry window's fields.
std::optional<StoredQso> readStored(Database& log, const QString& tableName, qint64 rowid)
{
    return StoredRows(log, tableName).read(rowid);
}

} // namespace

std::optional<StoredQso> readStoredQso(const BoundRecord& rec, qint64 rowid)
{
    const DatabasePtr db = rec.database();
    if (!db || rec.table().isEmpty())
        return std::nullopt;
    return readStored(*db, rec.table(), rowid);
}

EntryAwardChecks::CheckedQso EntryAwardChecks::onScreen(EntryCore& core)
{
    CheckedQso q;
    const BoundRecord& rec = core.Data1();
    for (int f = 0; f < QsoField::Count; ++f)
        q.text.at(size_t(f)) = rec.text(f);
    // The call and mode as the log will store them (a "cw" typed where the
    // mode list says A1A is stored A1A): the questions name what is written,
    // and the stored row's run finds them answered.
    const QsoRuleInput stored = core.shownQsoAsStored();
    q.text.at(QsoField::Callsign) = stored.call;
    q.text.at(QsoField::Mode) = stored.mode;
    for (int i = 0; i < int(q.label.size()); ++i)
        q.label.at(size_t(i)) = core.panel().countryLabel(i);
    q.newRecord = rec.isNewRecord();
    q.window = &core;
    return q;
}

EntryAwardChecks::CheckedQso EntryAwardChecks::fromStored(EntryCore& core, const StoredQso& stored,
                                                          const CheckedQso& checked)
{
    CheckedQso q;
    const BoundRecord& rec = core.Data1();
    for (int f = 0; f < QsoField::Count; ++f)
        q.text.at(size_t(f)) = rec.displayText(f, stored.value(f));
    q.newRecord = checked.newRecord;
    const auto same = [&](int f) {
        return q.text.at(size_t(f)).trimmed().compare(checked.text.at(size_t(f)).trimmed(), Qt::CaseInsensitive) == 0;
    };
    const int code = int(LeadingNumber(q.text.at(QsoField::Code)));
    if (same(QsoField::Callsign) && code == int(LeadingNumber(checked.text.at(QsoField::Code)))) {
        q.label = checked.label;
        return q;
    }
    // Another call or entity than the checks saw: the panel as the stored
    // QSO gives it, its entity the one the log holds.
    const QDate date = rec.parseDate(q.text.at(QsoField::Date));
    const QDateTime when(date.isValid() ? date : QDate::currentDate(), QTime(0, 0));
    const CountryInfo info =
        core.countries().resolve(q.text.at(QsoField::Callsign), when, code, code > 0, q.text.at(QsoField::Remarks));
    q.label = {info.Country,  info.Continent, info.Status,
               info.CQZone,   info.ITUZone,   info.Remarks.isEmpty() ? info.StationRemark : info.Remarks,
               info.Capital,  info.Code > 0 ? QString::number(info.Code) : QString()};
    return q;
}

void EntryAwardChecks::plan(EntryCore& core, const QString& name, const CheckedQso& checked,
                            std::function<void(EntryCore&, CheckedQso&)> check)
{
    const BoundRecord& rec = core.Data1();
    const qint64 owner = planOwner(rec);
    // Only a QSO that will be stored gets a plan: a record with no call is none.
    if (owner == AwardPlan::NewQso && !rec.holdsTypedQso())
        return;
    QPointer<EntryCore> window(&core);
    AwardPlan::addStep(owner, name, [this, window, checked, check](const StoredQso& stored) {
        if (!window)
            return;
        CheckedQso q = fromStored(*window, stored, checked);
        check(*window, q);
    });
    // A stored QSO with nothing unsaved on screen: the checks read what the
    // log holds, so what they found is written now.
    if (owner != AwardPlan::NewQso && !rec.anyChanged())
        qsoStored(core, owner, false);
}

void EntryAwardChecks::qsoStored(EntryCore& core, const QVariant& rowid, bool added)
{
    const qint64 row = rowid.toLongLong();
    const qint64 owner = added ? AwardPlan::NewQso : row;
    // A stored QSO edited in what the registers count (its call, band, mode,
    // entity or texts): the slots of the QSO as it was are taken back, and it
    // is counted as it stands now, in the same transaction of each register.
    // Its checks run over the stored row as on a save: a question asked for it
    // keeps its answer, one never asked is answered Yes.
    if (!added && takeEditedQso(row)) {
        CheckedQso none;
        none.newRecord = false;
        QPointer<EntryCore> window(&core);
        AwardPlan::addStep(owner, QStringLiteral("CheckAll"), [this, window, none](const StoredQso& stored) {
            if (!window)
                return;
            CheckedQso q = fromStored(*window, stored, none);
            checkAll(*window, q);
        });
    }
    if (!AwardPlan::pendingFor(owner)) {
        endEditedQsoCount();
        return;
    }
    const std::optional<StoredQso> stored = readStoredQso(core.Data1(), row);
    if (!stored) {
        AwardPlan::drop();
        endEditedQsoCount();
        return;
    }
    AwardPlan::store(owner, *stored);
    endEditedQsoCount();
}

void EntryAwardChecks::qsoDropped() { AwardPlan::drop(); }

void EntryAwardChecks::storedEdited(EntryCore& core, Database& log, const QString& table, const QList<qint64>& rowids)
{
    QPointer<EntryCore> window(&core);
    StoredRows rows(log, table);
    for (const qint64 row : rowids) {
        // Only a QSO whose old slots were taken back (still stored) is counted.
        if (!takeEditedQso(row) || !window)
            continue;
        const std::optional<StoredQso> stored = rows.read(row);
        if (!stored)
            continue;
        AwardPlan::storeUnasked(*stored, [this, window](const StoredQso& s) {
            if (!window)
                return;
            CheckedQso none;
            none.newRecord = false;
            CheckedQso q = fromStored(*window, s, none);
            checkAll(*window, q);
        });
    }
    endEditedQsoCount();
}

void EntryAwardChecks::userEnter(EntryCore& core)
{
    CheckedQso q = onScreen(core);
    const CheckedQso checked = q;
    {
        const AwardPlan::Rehearsal rehearsal(planOwner(core.Data1()));
        user(core, q);
    }
    plan(core, QStringLiteral("User"), checked, [this](EntryCore& c, CheckedQso& stored) { user(c, stored); });
}

void EntryAwardChecks::user(EntryCore& core, CheckedQso& q)
{
    const BoundRecord& rec = core.Data1();
    EntryFrame& frame = core.frame();
    const auto text = [&](int f) { return q.text.at(size_t(f)); };
    const QString user = text(QsoField::User);
    const QString callsign = text(QsoField::Callsign);
    const QString mode = text(QsoField::Mode);
    const QString qslIn = text(QsoField::QSLIn);
    const QDate date = rec.parseDate(text(QsoField::Date));
    const double frequency = bandNumber(text(QsoField::Band));
    const double band = GetBandFromFreq(frequency);
    QString qslOut = text(QsoField::QSLOut);
    const AwardEntryBoxes boxes{date, &qslOut};
    const auto writeBack = [&] { setText(q, QsoField::QSLOut, qslOut); };
    const auto validQso = [&] {
        return IgnoreZeroReport(text(QsoField::ReportIn), core.chkIgnorezeroreport, callsign);
    };
    QuickUserUpdate(user, qslIn, EntryQso{callsign, date, frequency, mode});
    if (has(user, "IOTA") && frame.isMenuChecked(QStringLiteral("mnuIOTAAuto"))) {
        const QString ref = CheckValidIOTA(user);
        if (!ref.isEmpty()) {
            if (!validQso())
                return;
            QuickIOTAUpdate(ref, callsign, date, band, mode, qslIn, true, boxes);
            writeBack();
            if (q.window)
                LastIOTAReference() = ref;
        }
    }
    if (frame.isMenuChecked(QStringLiteral("mnuLocatorAuto"))) {
        const QString locator = user.size() > 3 ? CheckValidLocator(user) : QString();
        if (!locator.isEmpty() && band != 0) {
            if (!validQso())
                return;
            QuickVHFUpdate(locator.left(4), callsign, date, qslIn, qslOut, band, mode, text(QsoField::Prop), true,
                           true, frame.isMenuChecked(QStringLiteral("mnuLocatorIncludeHF")), boxes);
            writeBack();
            if (q.window)
                VHFLastLocator() = locator;
        }
    }
}

void EntryAwardChecks::qslReceived(EntryCore& core, bool cardRecord)
{
    CheckedQso q = onScreen(core);
    const CheckedQso checked = q;
    {
        const AwardPlan::Rehearsal rehearsal(planOwner(core.Data1()));
        card(core, q, cardRecord);
    }
    plan(core, cardRecord ? QStringLiteral("QSLCard") : QStringLiteral("QSLManager"), checked,
         [this, cardRecord](EntryCore& c, CheckedQso& stored) { card(c, stored, cardRecord); });
}

void EntryAwardChecks::card(EntryCore& core, CheckedQso& q, bool cardRecord)
{
    const BoundRecord& rec = core.Data1();
    const auto text = [&](int f) { return q.text.at(size_t(f)); };
    const QString callsign = text(QsoField::Callsign);
    const QString remarks = text(QsoField::Remarks);
    const QDate date = rec.parseDate(text(QsoField::Date));
    if (cardRecord)
        QuickQSLUpdate(callsign, q.label.at(0), q.label.at(3), q.label.at(4), date,
                       GetBandFromFreq(ReadDecimal(text(QsoField::Band)).value_or(0)), text(QsoField::Mode), remarks);
    if (core.frame().isMenuChecked(QStringLiteral("mnuManagerAuto"))) {
        const QString manager = GetQSLVia(remarks);
        if (q.window)
            QSLManagerFromRemarks = manager;
        if (!manager.isEmpty() && !callsign.isEmpty())
            QuickUpdateManager(callsign, manager, text(QsoField::QSLIn), date);
    }
}

void EntryAwardChecks::CheckAll(EntryCore& core)
{
    CheckedQso q = onScreen(core);
    const CheckedQso checked = q;
    {
        const AwardPlan::Rehearsal rehearsal(planOwner(core.Data1()));
        checkAll(core, q);
    }
    // Whatever happened, the locator found in Remarks belongs to this QSO only.
    core.RemarksLocator.clear();
    plan(core, QStringLiteral("CheckAll"), checked, [this](EntryCore& c, CheckedQso& stored) { checkAll(c, stored); });
}

void EntryAwardChecks::checkAll(EntryCore& core, CheckedQso& q)
{
    ErrorTrap trap(QStringLiteral("LOGFORM_Module1_Func_HamcallGetData"));
    trap.run([&] { run(core, q); });
}

void EntryAwardChecks::setText(CheckedQso& q, int field, const QString& value)
{
    if (q.text.at(size_t(field)) == value)
        return;
    q.text.at(size_t(field)) = value;
    if (q.window)
        q.window->Data1().setText(field, value);
}

void EntryAwardChecks::setLabel(CheckedQso& q, int index, const QString& value)
{
    q.label.at(size_t(index)) = value;
    if (q.window)
        q.window->panel().setCountryLabel(index, value);
}

void EntryAwardChecks::run(EntryCore& core, CheckedQso& q)
{
    const BoundRecord& rec = core.Data1();
    EntryFrame& frame = core.frame();
    const auto text = [&](int f) { return q.text.at(size_t(f)); };
    const auto label = [&](int i) { return q.label.at(size_t(i)); };
    const QString callsign = text(QsoField::Callsign);
    const QString mode = text(QsoField::Mode);
    const QString qslIn = text(QsoField::QSLIn);
    const QDate date = rec.parseDate(text(QsoField::Date));
    // A date conversion that fails ends the checks, as a band conversion does.
    const auto qsoDate = [&] {
        if (!date.isValid())
            throw QvError(13, QStringLiteral("Type mismatch"));
        return date;
    };
    QString qslOut = text(QsoField::QSLOut);
    const AwardEntryBoxes boxes{date, &qslOut};
    std::optional<bool> goAhead;
    const auto go = [&] {
        if (!goAhead)
            goAhead = IgnoreZeroReport(text(QsoField::ReportIn), core.chkIgnorezeroreport, callsign);
        return *goAhead;
    };
    const auto checked = [&](const char* menu) { return frame.isMenuChecked(QString::fromLatin1(menu)); };
    const auto writeBack = [&] { setText(q, QsoField::QSLOut, qslOut); };
    const auto setRemarksLocator = [&](const QString& locator) {
        q.remarksLocator = locator;
        if (q.window)
            core.RemarksLocator = locator;
    };

    // 1. DXCC
    double band = GetBandFromFreq(bandNumber(text(QsoField::Band)));
    if (checked("mnuDXCCAuto") && band != 0 && !label(7).isEmpty() && !mode.isEmpty() && date.isValid() && go()) {
        double code = LeadingNumber(label(7));
        QuickDXCCUpdate(label(0), callsign, date, band, mode, qslIn, true, true, code, boxes);
        writeBack();
    }

    // 2. Grid square
    if (checked("mnuLocatorAuto")) {
        setRemarksLocator(QString());
        const QString remarks = text(QsoField::Remarks);
        if (remarks.size() > 3)
            setRemarksLocator(CheckValidLocator(remarks));
        if (!q.remarksLocator.isEmpty()) {
            if (q.window) {
                CountryPanel& panel = core.panel();
                const StationPosition& home = stationPosition();
                const PathInfo path = GetPathFromLocator(q.remarksLocator, home.StationLatitude, home.StationLongitude);
                panel.ClearPathLabels();
                setLabel(q, 6, QString());
                setRemarksLocator(q.remarksLocator.left(4));
                panel.ShowPathInfo(path, true);
            } else {
                q.label.at(6).clear();
                setRemarksLocator(q.remarksLocator.left(4));
            }
            if (band != 0 && go()) {
                QuickVHFUpdate(q.remarksLocator, callsign, qsoDate(), qslIn, qslOut, band, mode, text(QsoField::Prop),
                               true, true, checked("mnuLocatorIncludeHF"), boxes);
                writeBack();
                if (q.window)
                    VHFLastLocator() = q.remarksLocator;
            }
        }
    }

    // 3. WAZ
    if (checked("mnuWAZAuto") && band != 0 && !label(0).isEmpty() && !mode.isEmpty() && !label(3).isEmpty() && go()) {
        if (q.newRecord && has(text(QsoField::Remarks), "waz="))
            setLabel(q, 3, QString::number(GetWAZFromRemarks(text(QsoField::Remarks))));
        const int zone = int(LeadingNumber(label(3)));
        if (zone > 0) {
            QuickWAZUpdate(zone, callsign, qsoDate(), band, mode, qslIn, true, boxes);
            writeBack();
        }
    }

    // 4. WAE
    if (checked("mnuWAEAuto") && band != 0 && !label(0).isEmpty() && !mode.isEmpty()) {
        const QString remarks = text(QsoField::Remarks);
        static const QStringList special = {"296", "279", "259", "248", "206", "390"};
        QString region;
        CountryInfo resolved;
        if (special.contains(label(7).trimmed())) {
            region = waeRegionFromRemarks(label(7), remarks);
            const QDateTime when = date.isValid() ? QDateTime(date, QTime(0, 0)) : Clock::nowUtc();
            resolved = core.countries().resolve(callsign, when, 0, false, remarks);
            q.label.fill(QString());
            if (q.window) {
                core.QSODateTime = when;
                core.panel().ClearCountryLabels();
                core.panel().ClearPathLabels();
                prefixState().display.DXTimeOffset = resolved.LocalTimeOffset;
            }
            setLabel(q, 0, resolved.Country);
            setLabel(q, 1, resolved.Continent);
            setLabel(q, 2, resolved.Status);
            setLabel(q, 3, resolved.CQZone);
            setLabel(q, 4, resolved.ITUZone);
            setLabel(q, 6, resolved.Capital);
            setLabel(q, 7, QString::number(resolved.Code));
        } else {
            region = waeRegionFromRemarks(QString(), remarks);
        }
        if (region.isEmpty())
            region = resolved.Remarks.isEmpty() ? resolved.StationRemark : resolved.Remarks;
        if (go()) {
            double code = LeadingNumber(label(7));
            QuickWAEUpdate(label(0), region, callsign, band, mode, qslIn, code, boxes);
            writeBack();
        }
    }

    // 5. IOTA
    const QString remarks = text(QsoField::Remarks);
    if (checked("mnuIOTAAuto") && has(remarks, "IOTA")) {
        const QString ref = CheckValidIOTA(remarks);
        if (!ref.isEmpty() && go()) {
            QuickIOTAUpdate(ref, callsign, qsoDate(), band, mode, qslIn, true, boxes);
            writeBack();
            if (q.window)
                LastIOTAReference() = ref;
        }
    }

    // 6. US states and counties, without the go-ahead.
    if (checked("mnuUSCHAuto") || checked("mnuWASAuto")) {
        const USCountyInfo us = ParseCounty(callsign, remarks, bandNumber(text(QsoField::Band)), mode);
        const EntryQso entryQso{callsign, date, bandNumber(text(QsoField::Band)), mode};
        if (us.countyFound)
            QuickUSCHCountyUpdate(us.stateCode, us.countyName, entryQso, band, qslIn, false);
        if (us.stateFound) {
            QuickWASUpdate(us.stateCode, callsign, band, mode, qslIn, false, boxes);
            writeBack();
        }
        // The rewrite is two characters longer than the CTY form: when it does
        // not fit the Remarks field the text stays as typed (it is still read),
        // so a save never fails on it and nothing is cut off.
        const int width = rec.fieldWidth(QsoField::Remarks);
        if (!us.convertedRemarks.isEmpty() && (width <= 0 || us.convertedRemarks.size() <= width)) {
            setText(q, QsoField::Remarks, us.convertedRemarks);
        } else if (!us.convertedRemarks.isEmpty() && q.window && keptCountyTextTold() != remarks) {
            // Said once per text: the checks run again on every Enter.
            keptCountyTextTold() = remarks;
            frame.showStatusMessage(QStringLiteral("Remarks kept in the CTY form: \"STATE %1\" would not fit its %2 "
                                                   "characters")
                                        .arg(us.stateCode)
                                        .arg(width));
        }
    }

    // 7. QSL managers
    if (checked("mnuManagerAuto")) {
        const QString manager = GetQSLVia(text(QsoField::Remarks));
        if (q.window)
            QSLManagerFromRemarks = manager;
        if (!manager.isEmpty() && !callsign.isEmpty())
            QuickUpdateManager(callsign, manager, qslIn, date);
    }

    // 8. WAB, from Remarks and then from User.
    if (checked("mnuWABAuto"))
        for (const int field : {int(QsoField::Remarks), int(QsoField::User)}) {
            const WabSquare wab = StripWAB(text(field));
            if (!wab.square.isEmpty() && !callsign.isEmpty() && go())
                QuickWABUpdate(callsign, wab.square, wab.country, date, bandNumber(text(QsoField::Band)));
        }

    // 9. to 12. The island programmes.
    {
        const QString now = text(QsoField::Remarks);
        const EntryQso entryQso{callsign, date, bandNumber(text(QsoField::Band)), mode};
        struct Island {
            const char* menu;
            const char* tag;
            QString (*check)(const QString&);
            void (*update)(const QString&, const QString&, const EntryQso&, RobotState&);
        };
        static const Island islands[] = {{"mnuIOSAAuto", "IOSA ", CheckValidIOSA, QuickIOSA},
                                         {"mnuUSIauto", "USI ", CheckValidUSI, QuickUSICheck},
                                         {"mnuIIAAuto", "IIA ", CheckValidIIA, QuickIIACheck},
                                         {"mnuIOCAAuto", "IOCA CI", CheckValidIOCA, QuickIOCA}};
        for (const Island& i : islands) {
            if (!checked(i.menu) || !has(now, i.tag))
                continue;
            const QString ref = i.check(now);
            if (!ref.isEmpty() && go())
                i.update(ref, qslIn, entryQso, robotState());
        }
    }

    // 13. User awards: the first word of Remarks names the award.
    if (!text(QsoField::Remarks).isEmpty() && go())
        QuickUserUpdate(text(QsoField::Remarks), qslIn, EntryQso{callsign, date, bandNumber(text(QsoField::Band)), mode});

    // What follows only shows: nothing of it once the QSO is stored.
    if (!q.window)
        return;

    // 14. The worked-before summary.
    if (!label(0).isEmpty() && userConfig().options.CheckDXCCEachQSO && dxccSummary)
        dxccSummary(int(LeadingNumber(label(7))), label(0), QStringLiteral("LOG"));

    // 15. Auto-add into User, a new record with an empty User box only.
    if (q.newRecord && text(QsoField::User).isEmpty()) {
        const auto& flags = userConfig().options.AutoAddFlags;
        QString user;
        if (flags[0] == 1)
            user = label(0);
        if (flags[1] == 1)
            user = QStringLiteral("CQ: ") + label(3);
        if (flags[2] == 1)
            user = QStringLiteral("ITU: ") + label(4);
        if (flags[3] == 1 && !q.remarksLocator.isEmpty() && bandNumber(text(QsoField::Band)) > 30)
            user = core.panel().vhfLabel(0);
        if (!user.isEmpty())
            setText(q, QsoField::User, user);
    }
}

} // namespace qv
