// The robot's check of the QSO on screen: the award registers of the ticked
// boxes, the entity group with its problem lines, and the entity-number
// correction between two QSOs.
#include "entry/robot/LogCheckRobot.h"

#include "callsign/ClubLogEntityQuery.h"
#include "callsign/CountryInfo.h"
#include "callsign/CountryNameByCode.h"
#include "callsign/Locator.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixState.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/IotaText.h"
#include "convert/ModeConversions.h"
#include "convert/QslMarks.h"
#include "convert/SystemInfo.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/QsoFields.h"
#include "entry/robot/RobotAwardCalls.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"
#include "settings/TextLogs.h"
#include "settings/UserConfig.h"

#include <QLocale>

namespace qv {

namespace {

// Column separator for the error-log and LCR-log lines that logProblem writes.
const QString TAB = QStringLiteral("\t");

// Case-insensitive substring test. It is used on callsign suffixes, on remark tags and on the
// QSL-in box, where a "v" anywhere counts.
bool has(const QString& text, const char* what)
{
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

// The prefix database's release number as its information window shows it.
double prefixVersion()
{
    // Both RobotUpdate and correctEntity skip all entity work when this is below 3.
    return LeadingNumber(prefixInformation().lblVersion);
}

// A date and time as the system writes one by default: its short date, and the
// time only when it is not midnight.
QString defaultDateTimeText(const QDateTime& when)
{
    // For 14:05:00 the text is the short date followed by " 14:05:00". For 00:00:00, or an invalid
    // time, only the short date is left. That matches the midnight QSODateTime that entityGroup
    // builds when no four-character start time is logged.
    const QLocale locale = QLocale::system();
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time().isValid() && when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

// Keeps the first two dot-separated parts: "2.7.13" gives "2.7". A version with no dot comes back
// whole.
QString majorMinor(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    return parts.size() >= 2 ? parts.at(0) + QLatin1Char('.') + parts.at(1) : version;
}

} // namespace

// Resolves the callsign through the shared CountryLookup. code and byCode reach the resolver only
// when the Club Log branch is not taken. That branch needs both clubLogFile and a lookup that uses
// Club Log.
CountryInfo LogCheckRobot::lookUp(const QString& callsign, const QDateTime& when, int code, bool byCode,
                                  const QString& remarks, bool clubLogFile)
{
    CountryLookup& countries = core_.countries();
    // The Club Log country file is asked for the day (from midnight), never by number.
    if (clubLogFile && countries.usesClubLog())
        return countries.resolve(callsign, QDateTime(when.date(), QTime(0, 0)), 0, false, remarks);
    return countries.resolve(callsign, when, code, byCode, remarks);
}

// The country and path labels are cleared first, so any label this call does not fill stays blank.
// Slot use: 0 country, 1 continent, 2 status, 3 CQ zone, 4 ITU zone, 5 remarks, 6 capital, 7
// entity number. Other methods read slots 0, 3, 4 and 7 back as the entity's data.
void LogCheckRobot::showCountry(const CountryInfo& info, bool allLabels)
{
    CountryPanel& panel = core_.panel();
    panel.ClearCountryLabels();
    panel.ClearPathLabels();
    // The time offset and both remark texts are stored even in the short form, because entityGroup
    // falls back to lastRemarks_ or lastStationRemark_ for the WAE name.
    prefixState().display.DXTimeOffset = info.LocalTimeOffset;
    lastRemarks_ = info.Remarks;
    lastStationRemark_ = info.StationRemark;
    if (!allLabels) {
        panel.setCountryLabel(0, info.Country);
        panel.setCountryLabel(7, QString::number(info.Code));
        return;
    }
    panel.setCountryLabel(0, info.Country);
    panel.setCountryLabel(1, info.Continent);
    panel.setCountryLabel(2, info.Status);
    panel.setCountryLabel(3, info.CQZone);
    panel.setCountryLabel(4, info.ITUZone);
    // The station remark is shown only when the entity has no remarks.
    panel.setCountryLabel(5, info.Remarks.isEmpty() ? info.StationRemark : info.Remarks);
    panel.setCountryLabel(6, info.Capital);
    panel.setCountryLabel(7, QString::number(info.Code));
}

// The QSO on screen as the award updates read it.
RobotQso LogCheckRobot::shownQso()
{
    BoundRecord& rec = core_.Data1();
    RobotQso q;
    q.callsign = rec.text(QsoField::Callsign);
    q.dateText = rec.text(QsoField::Date);
    q.date = rec.parseDate(q.dateText);
    // The frequency comes from the entry core, not from a record field. Callers treat band 0 from
    // GetBandFromFreq as "no usable band" and skip registers that need one.
    q.frequency = core_.bandMHz();
    q.band = GetBandFromFreq(q.frequency);
    q.mode = rec.text(QsoField::Mode);
    q.qslIn = rec.text(QsoField::QSLIn);
    q.qslOut = rec.text(QsoField::QSLOut);
    return q;
}

// Runs the award register of each ticked box in a fixed order: grid, the entity group, IOTA, US
// county and state, managers, WAB, island programmes, and the user register. All sections share
// one RobotQso q. An update may change q.qslOut, and writeBack then copies it into the QSLOut box.
// The whole body runs inside ErrorTrap's run under the given name.
void LogCheckRobot::RobotUpdate()
{
    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_RobotUpdate"));
    trap.run([&] {
        BoundRecord& rec = core_.Data1();
        EntryFrame& frame = core_.frame();
        RobotQso q = shownQso();
        q.prop = rec.text(QsoField::Prop);
        q.includeHF = frame.isMenuChecked(QStringLiteral("mnuLocatorIncludeHF"));
        // What an update marked goes back into the box, to be written with the QSO.
        const auto writeBack = [&] {
            // The box is compared first, so it is set only when an update actually changed the
            // mark.
            if (q.qslOut != rec.text(QsoField::QSLOut))
                rec.setText(QsoField::QSLOut, q.qslOut);
        };
        // These lambdas re-read the boxes on every call. A later section therefore sees the
        // Remarks or User text that an earlier section rewrote.
        const auto remarks = [&] { return rec.text(QsoField::Remarks); };
        const auto user = [&] { return rec.text(QsoField::User); };

        if (takesPart(QStringLiteral("chkVHF"))) {
            for (const QString& text : {remarks(), user()}) {
                // Only the first four characters of each box go to CheckValidLocator. A box with
                // three characters or fewer is skipped, and Remarks and User are each checked on
                // their own.
                const QString locator = text.size() > 3 ? CheckValidLocator(text.left(4)) : QString();
                // No grid credit is given without a band: band 0 skips the register.
                if (!locator.isEmpty() && q.band != 0) {
                    calls().grid(locator.left(4), q);
                    writeBack();
                }
            }
        }
        // A maritime-mobile QSO counts for grid squares only.
        if (has(q.callsign, "/MM"))
            return;

        // Without the prefix menu, or with a prefix release below 3, the DXCC box is unticked,
        // changed is emitted, and no entity work runs. Otherwise entityGroup runs when any one of
        // the four entity-based boxes takes part.
        if (!frame.isMenuEnabled(QStringLiteral("mnuPrefix")) || prefixVersion() < 3) {
            state_.checkBoxes[QStringLiteral("chkDXCC")].checked = false;
            Q_EMIT changed();
        } else if (takesPart(QStringLiteral("chkDXCC")) || takesPart(QStringLiteral("chkWAZ"))
                   || takesPart(QStringLiteral("chkAutoAddQSL")) || takesPart(QStringLiteral("chkWAE"))) {
            entityGroup();
            // entityGroup writes QSLOut itself, so q is refreshed from the box here. Without this,
            // a later writeBack would put the stale mark back over the entity group's marks.
            q.qslOut = rec.text(QsoField::QSLOut);
        }

        if (takesPart(QStringLiteral("chkIOTA"))) {
            for (const QString& text : {remarks(), user()}) {
                // Only a text that contains "IOTA" is handed to CheckValidIOTA.
                if (!has(text, "IOTA"))
                    continue;
                const QString ref = CheckValidIOTA(text);
                if (!ref.isEmpty()) {
                    calls().iota(ref, q);
                    writeBack();
                }
            }
        }

        // Remarks is read first, then User. For Remarks, a found county gets the rewritten text,
        // and the state step rewrites Remarks only when no county was found, so the box is not set
        // twice. For User, any non-empty rewritten text is stored whether or not a county or state
        // was found.
        const bool usch = takesPart(QStringLiteral("chkUSCH"));
        const bool was = takesPart(QStringLiteral("chkWAS"));
        if (usch || was) {
            RobotUsArea area = calls().usArea(q.callsign, remarks(), q.frequency, q.mode);
            if (usch && area.countyFound) {
                calls().usCounty(area, q);
                if (!area.rewritten.isEmpty())
                    rec.setText(QsoField::Remarks, area.rewritten);
            }
            if (was && area.stateFound) {
                calls().usState(area, q);
                writeBack();
                if (!area.rewritten.isEmpty() && !area.countyFound)
                    rec.setText(QsoField::Remarks, area.rewritten);
            }
            // area is overwritten here, so the flags and rewritten text used below are those of
            // the User text.
            area = calls().usArea(q.callsign, user(), q.frequency, q.mode);
            if (usch && area.countyFound)
                calls().usCounty(area, q);
            if (was && area.stateFound) {
                calls().usState(area, q);
                writeBack();
            }
            if (!area.rewritten.isEmpty())
                rec.setText(QsoField::User, area.rewritten);
        }

        if (takesPart(QStringLiteral("chkManagers"))) {
            for (const QString& text : {remarks(), user()}) {
                // GetQSLVia takes the manager from each box in turn. The register is fed only when
                // both a manager and a callsign are present.
                const QString manager = GetQSLVia(text);
                if (!manager.isEmpty() && !q.callsign.isEmpty())
                    calls().manager(manager, q);
            }
        }

        // Both boxes are passed to the WAB register as they stand, once each, whenever the
        // callsign is non-empty.
        if (takesPart(QStringLiteral("chkWAB")) && !q.callsign.isEmpty())
            for (const QString& text : {remarks(), user()})
                calls().wab(text, q);

        // One island programme: the box that must take part, the tag Remarks must contain
        // (case-insensitive, including its trailing space), the menu item that must be checked,
        // and the programme name passed to the register.
        struct Island {
            const char* box;
            const char* tag;
            const char* menu;
            const char* programme;
        };
        static const Island islands[] = {{"chkIOSA", "IOSA ", "mnuIOSAAuto", "IOSA"},
                                          {"chkUSI", "USI ", "mnuUSIauto", "USI"},
                                          {"chkIIA", "IIA ", "mnuIIAAuto", "IIA"},
                                          {"chkIOCA", "IOCA CI", "mnuIOCAAuto", "IOCA"}};
        for (const Island& i : islands) {
            // Only Remarks is searched for island tags. It is re-read for each programme, and one
            // Remarks text can match several programmes.
            const QString text = remarks();
            if (takesPart(QString::fromLatin1(i.box)) && has(text, i.tag)
                && frame.isMenuChecked(QString::fromLatin1(i.menu)))
                calls().island(QString::fromLatin1(i.programme), text, q);
        }

        // Each non-empty box is passed to the user register, so a QSO with text in both boxes
        // feeds it twice.
        if (takesPart(QStringLiteral("chkUser")))
            for (const QString& text : {remarks(), user()})
                if (!text.isEmpty())
                    calls().user(text, q);
    });
}

// Resolves the QSO's entity and shows it on the panel. Then it either logs a problem (when
// chkPrefixError is ticked) or feeds the DXCC, WAZ, WAE and QSL-card registers. Later steps read
// the country from panel slot 0, the number from slot 7 and the zones from slots 3 and 4, not from
// info.
void LogCheckRobot::entityGroup()
{
    BoundRecord& rec = core_.Data1();
    CountryPanel& panel = core_.panel();
    const QString call = rec.text(QsoField::Callsign);
    const QString remarks = rec.text(QsoField::Remarks);
    // An invalid date gives today's UTC date at midnight. The start time is used only when STime
    // has exactly four characters: "1435" gives 14:35. Any other length, or an impossible time
    // such as "2599", gives midnight.
    const auto qsoDateTime = [&] {
        const QDate day = rec.parseDate(rec.text(QsoField::Date));
        if (!day.isValid())
            return QDateTime(Clock::nowUtc().date(), QTime(0, 0));
        const QString st = rec.text(QsoField::STime);
        const QTime time = st.size() == 4 ? QTime(st.left(2).toInt(), st.mid(2).toInt()) : QTime(0, 0);
        return QDateTime(day, time.isValid() ? time : QTime(0, 0));
    };
    core_.QSODateTime = qsoDateTime();
    const QString codeText = rec.text(QsoField::Code);
    // By the logged entity's number; by the callsign when none was logged.
    const int logged = int(LeadingNumber(codeText));
    // A logged "100" asks for entity 100 by number; an empty or "0" box asks by callsign. Because
    // clubLogFile is true, a lookup that uses Club Log ignores the number either way.
    CountryInfo info = lookUp(call, core_.QSODateTime, logged > 0 ? logged : 0, logged > 0, remarks, true);
    showCountry(info, true);

    // A problem is any one of these: the logged number differs from panel slot 7, Found2 is false,
    // the resolved number is 0, or the code box holds exactly "0". For example, a logged 100
    // against a shown 200 counts as a disparity.
    const bool problem = LeadingNumber(codeText) != LeadingNumber(panel.countryLabel(7)) || !info.Found2
        || info.Code == 0 || codeText == QLatin1String("0");
    // With chkPrefixError ticked, a problem QSO is only logged, and no register is touched.
    if (problem && isChecked(QStringLiteral("chkPrefixError"))) {
        logProblem(info);
        return;
    }

    // q is built here from the record, with prop included, because RobotUpdate does not pass its
    // own q in.
    RobotQso q;
    q.callsign = call;
    q.dateText = rec.text(QsoField::Date);
    q.date = rec.parseDate(q.dateText);
    q.frequency = core_.bandMHz();
    q.band = GetBandFromFreq(q.frequency);
    q.mode = rec.text(QsoField::Mode);
    q.qslIn = rec.text(QsoField::QSLIn);
    q.prop = rec.text(QsoField::Prop);
    q.qslOut = rec.text(QsoField::QSLOut);
    const auto writeBack = [&] {
        if (q.qslOut != rec.text(QsoField::QSLOut))
            rec.setText(QsoField::QSLOut, q.qslOut);
    };
    const QString bandBox = rec.text(QsoField::Band);

    if (takesPart(QStringLiteral("chkDXCC"))) {
        // Unless chkSkip takes part, an empty or zero number on the panel triggers a second lookup
        // by callsign alone. That lookup replaces everything the first one showed.
        if (!takesPart(QStringLiteral("chkSkip"))
            && (panel.countryLabel(7).isEmpty() || panel.countryLabel(7) == QLatin1String("0"))) {
            core_.QSODateTime = qsoDateTime();
            info = lookUp(call, core_.QSODateTime, 0, false, remarks, true);
            showCountry(info, true);
        }
        // The DXCC register needs a band, a shown country name, a mode and a valid date.
        if (q.band != 0 && !panel.countryLabel(0).isEmpty() && !q.mode.isEmpty() && q.date.isValid()) {
            calls().dxcc(panel.countryLabel(0), LeadingNumber(panel.countryLabel(7)), q);
            writeBack();
            // The country name is put into User only when User is empty, so existing user text is
            // never overwritten.
            if (takesPart(QStringLiteral("chkAutoaddDXCC")) && rec.text(QsoField::User).isEmpty())
                rec.setText(QsoField::User, panel.countryLabel(0));
        }
    }

    // The zone number is read from the CQ-zone label in slot 3. The band test here is on the Band
    // box text, not on q.band.
    if (takesPart(QStringLiteral("chkWAZ")) && !panel.countryLabel(3).isEmpty() && !q.dateText.isEmpty()
        && !bandBox.isEmpty() && !q.mode.isEmpty() && !call.isEmpty()) {
        calls().waz(int(LeadingNumber(panel.countryLabel(3))), q);
        writeBack();
    }

    if (takesPart(QStringLiteral("chkWAE")) && !panel.countryLabel(0).isEmpty() && !bandBox.isEmpty()
        && !q.mode.isEmpty() && !call.isEmpty()) {
        QString waeName;
        // For these five entity numbers, a region tag in Remarks picks the WAE name; when several
        // tags match, the last one in table order wins. The callsign is then resolved again at
        // midnight of the QSO date (today when the date is invalid) and shown in the short form,
        // which refills slots 0 and 7 and the stored remarks.
        static const QStringList codes = {"296", "279", "259", "248", "206"};
        if (codes.contains(panel.countryLabel(7).trimmed())) {
            struct Tag {
                const char* tag;
                const char* region;
            };
            static const Tag tags[] = {{"WAE Shetland", "Shetland Islands"}, {"WAE Bear", "Bear Island"},
                                       {"WAE Sicily", "Sicily"}, {"WAE Vienna", "United Nations Vienna"},
                                       {"WAE Turkey", "European Turkey"}};
            for (const Tag& t : tags)
                if (has(remarks, t.tag))
                    waeName = QString::fromLatin1(t.region);
            const QDate day = rec.parseDate(q.dateText);
            core_.QSODateTime = QDateTime(day.isValid() ? day : Clock::nowUtc().date(), QTime(0, 0));
            info = core_.countries().resolve(call, core_.QSODateTime, 0, false, remarks);
            showCountry(info, false);
        }
        // The Kosovo tag applies whatever the entity number is, and it overrides any region tag.
        if (has(remarks, "WAE Kosovo"))
            waeName = QStringLiteral("Kosovo");
        // Falls back to the remarks stored by the latest showCountry: the entity's remarks if it
        // has any, else its station remark.
        if (waeName.isEmpty())
            waeName = lastRemarks_.isEmpty() ? lastStationRemark_ : lastRemarks_;
        calls().wae(panel.countryLabel(0), waeName, LeadingNumber(panel.countryLabel(7)), q);
        writeBack();
    }

    // A QSL-in mark that is blank or contains "V" or "v" gives no card entry. The country name and
    // both zone labels are passed on.
    if (takesPart(QStringLiteral("chkAutoAddQSL")) && !q.qslIn.trimmed().isEmpty() && !has(q.qslIn, "V")
        && q.band != 0 && !q.mode.isEmpty())
        calls().qslCard(q, rec.text(QsoField::Remarks), panel.countryLabel(0), panel.countryLabel(3),
                       panel.countryLabel(4));
}

// Writes one error-log line per failed check. When chkLCRLogAll is ticked, the same line also goes
// to the LCR log. "P-" marks the resolved number and "L-" the logged one. A header between two
// rules of 183 dashes is written once per local day.
void LogCheckRobot::logProblem(const CountryInfo& info)
{
    BoundRecord& rec = core_.Data1();
    const QString call = rec.text(QsoField::Callsign);
    const QString codeText = rec.text(QsoField::Code);
    const QString label7 = core_.panel().countryLabel(7);
    const QString today = Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yyyy"));
    const bool logAll = isChecked(QStringLiteral("chkLCRLogAll"));
    // ErrorLogHeaderDate holds the day, as dd/MM/yyyy in local time, that was last headed.
    if (ErrorLogHeaderDate != today) {
        const QString rule(183, QLatin1Char('-'));
        const DatabasePtr db = rec.database();
        ErrorCallLog(rule);
        ErrorCallLog(userConfig().identity.OperatorCallsign + QStringLiteral(" - Robot Check on: ") + today
                     + QStringLiteral("  Log Database: ") + (db ? db->path() : QString()) + QStringLiteral("  Log: ")
                     + logContext().LogTableName + QStringLiteral("  v ") + majorMinor(GetProgramVersion(false)));
        ErrorCallLog(rule);
    }
    // Uses the QSODateTime that entityGroup set just before calling here.
    const QString date = defaultDateTimeText(core_.QSODateTime);
    if (!info.Found2) {
        const QString found = QStringLiteral("P-") + QString::number(info.Code) + QLatin1Char(' ') + info.Country;
        ErrorCallLog(QStringLiteral("Not Found: ") + TAB + call + TAB + TAB + date + TAB + found);
        if (logAll)
            LCRLog(QStringLiteral("ERROR"), call, QStringLiteral(" Not Found: ") + TAB + date + TAB + found);
    }
    // Only the exact text "0" counts here. Such a QSO can also log a code disparity below when the
    // panel shows a non-zero number.
    if (codeText == QLatin1String("0")) {
        ErrorCallLog(QStringLiteral("Log Code 0: ") + TAB + call + TAB + TAB + date + TAB + QStringLiteral("L-") + codeText);
        if (logAll)
            LCRLog(QStringLiteral("ERROR"), call,
                   QStringLiteral(" Log Code 0: ") + TAB + date + TAB + QStringLiteral("L-") + codeText);
    }
    // Compared by leading number. A logged "100" against a panel "200" gives "P-200  <country> <>
    // L-100 <name of 100>".
    if (LeadingNumber(codeText) != LeadingNumber(label7)) {
        const QString text = QStringLiteral("P-") + label7 + QStringLiteral("  ") + info.Country + QStringLiteral(" <> ")
            + QStringLiteral("L-") + codeText + QLatin1Char(' ') + GetCountryNameByCode(int(LeadingNumber(codeText)));
        ErrorCallLog(QStringLiteral("Code Disparity: ") + TAB + call + TAB + TAB + date + TAB + text);
        if (logAll)
            LCRLog(QStringLiteral("ERROR"), call, QStringLiteral(" Code Disparity: ") + TAB + date + TAB + text);
    }
    // Set only after the lines are written, so later problems on the same day skip the header.
    ErrorLogHeaderDate = today;
}

// Checks the logged entity number against a fresh lookup. A QSO with no number (0) takes the found
// number without a question; a different number makes the operator choose. Nothing is done without
// the auto-prefix menu, with a prefix release below 3, or when chkPrefixError is ticked.
void LogCheckRobot::correctEntity(double loggedCode, bool searchPage)
{
    EntryFrame& frame = core_.frame();
    if (!frame.isMenuChecked(QStringLiteral("mnuPrefixAuto")) || prefixVersion() < 3
        || isChecked(QStringLiteral("chkPrefixError")))
        return;
    BoundRecord& rec = core_.Data1();
    const QString call = rec.text(QsoField::Callsign);
    const QDate day = rec.parseDate(rec.text(QsoField::Date));
    int found = 0;
    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_RobotCheck"));
    trap.run([&] {
        // With the Club Log country file, the entity is resolved for the day: from the search page
        // the day is QSODateTime's date, otherwise the record's date. Without that file, the
        // search page asks the Club Log query with the start time, and the entry form uses the
        // resolver at midnight. found keeps 0 if the trapped body does not assign it.
        if (core_.countries().usesClubLog()) {
            const QDate at = searchPage ? core_.QSODateTime.date() : day;
            found = core_.countries().resolve(call, QDateTime(at, QTime(0, 0)), 0, false, QString()).Code;
        } else if (searchPage) {
            found = GetClubLogEntity(call, day, rec.text(QsoField::STime));
        } else {
            found = core_.countries().resolve(call, QDateTime(day, QTime(0, 0)), 0, false, QString()).Code;
        }
    });
    // No answer (a failed query, a callsign the resolver does not know) is no
    // reason to change a QSO's entity.
    if (found == 0 || found == int(loggedCode))
        return;
    // The box is set here without any question, and entityChanged gets 0 as the old code, so no
    // change is logged.
    if (loggedCode == 0) {
        rec.setText(QsoField::Code, QString::number(found));
        entityChanged(0, found);
        return;
    }
    // A found 522 never replaces a logged non-zero number and brings no question.
    if (found == 522)
        return;
    const QString name = GetCountryNameByCode(found);
    const auto answer = Prompter::instance().message(
        QStringLiteral("Club Log Indicates this country as ") + name + QStringLiteral(" : ") + QString::number(found)
            + QStringLiteral("\r\n") + QStringLiteral("Do you wish to change to: ") + name + QStringLiteral(" ?"),
        QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
    // keep is the number the box should end with. It is compared by leading number so that a box
    // already holding that number is not rewritten. QString::number writes a whole double such as
    // 100.0 as "100".
    const QString keep = answer == QMessageBox::Yes ? QString::number(found) : QString::number(loggedCode);
    if (LeadingNumber(rec.text(QsoField::Code)) != LeadingNumber(keep))
        rec.setText(QsoField::Code, keep);
    if (answer == QMessageBox::Yes)
        entityChanged(int(loggedCode), found);
}

// Called after the code box holds the new number. The QSO is read back through shownQso, so its
// QSLOut mark is the one currently in the box.
void LogCheckRobot::entityChanged(int oldCode, int newCode)
{
    BoundRecord& rec = core_.Data1();
    RobotQso q = shownQso();
    // The slots the QSO backed under its old entity go when its edit is
    // stored (a slot another stored QSO backs stays); it is counted under the
    // new one from its stored row.
    if (oldCode > 0 && state_.logAll)
        LCRLog(QStringLiteral("DXCC"), q.callsign,
               QStringLiteral("Entity ") + QString::number(oldCode) + QStringLiteral(" changed to ")
                   + QString::number(newCode) + QStringLiteral(": register slots follow the stored QSO"));
    // The QSO counts for its new entity (a slot the old one did not have).
    if (takesPart(QStringLiteral("chkDXCC"))) {
        // dxcc takes the entity number as a double, the same as in entityGroup, where it comes
        // from LeadingNumber.
        double code = newCode;
        calls().dxcc(GetCountryNameByCode(newCode), code, q);
        if (q.qslOut != rec.text(QsoField::QSLOut))
            rec.setText(QsoField::QSLOut, q.qslOut);
    }
}

} // namespace qv
