#include "awards/EntryAwardChecks.h"

#include "awards/AwardUpdate.h"
#include "awards/GridAwardUpdate.h"
#include "awards/RegisterJournal.h"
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
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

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
        return Prompter::instance().message(QStringLiteral("IS THIS A VALID QSO? (NO 'REPORT IN' ENTERED)"), QString(),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes;
    return true;
}

namespace {

// What the checks write for a QSO being typed is noted until it is stored.
struct NotedWhileTyped {
    explicit NotedWhileTyped(const BoundRecord& rec)
    {
        if (rec.holdsTypedQso())
            recording.emplace();
    }
    std::optional<RegisterJournal::Recording> recording;
};

} // namespace

void EntryAwardChecks::keepWritten() { RegisterJournal::keep(); }

void EntryAwardChecks::takeBackWritten()
{
    if (RegisterJournal::pending() > 0)
        RegisterJournal::takeBack();
}

void EntryAwardChecks::userEnter(EntryCore& core)
{
    BoundRecord& rec = core.Data1();
    const NotedWhileTyped noted(rec);
    EntryFrame& frame = core.frame();
    const QString user = rec.text(QsoField::User);
    const QString callsign = rec.text(QsoField::Callsign);
    const QString mode = rec.text(QsoField::Mode);
    const QString qslIn = rec.text(QsoField::QSLIn);
    const QDate date = rec.parseDate(rec.text(QsoField::Date));
    const double frequency = bandNumber(rec.text(QsoField::Band));
    const double band = GetBandFromFreq(frequency);
    QString qslOut = rec.text(QsoField::QSLOut);
    const AwardEntryBoxes boxes{date, &qslOut};
    const auto writeBack = [&] {
        if (qslOut != rec.text(QsoField::QSLOut))
            rec.setText(QsoField::QSLOut, qslOut);
    };
    const auto validQso = [&] {
        return IgnoreZeroReport(rec.text(QsoField::ReportIn), core.chkIgnorezeroreport, callsign);
    };
    QuickUserUpdate(user, qslIn, EntryQso{callsign, date, frequency, mode});
    if (has(user, "IOTA") && frame.isMenuChecked(QStringLiteral("mnuIOTAAuto"))) {
        const QString ref = CheckValidIOTA(user);
        if (!ref.isEmpty()) {
            if (!validQso())
                return;
            QuickIOTAUpdate(ref, callsign, date, band, mode, qslIn, true, boxes);
            writeBack();
            LastIOTAReference() = ref;
        }
    }
    if (frame.isMenuChecked(QStringLiteral("mnuLocatorAuto"))) {
        const QString locator = user.size() > 3 ? CheckValidLocator(user) : QString();
        if (!locator.isEmpty() && band != 0) {
            if (!validQso())
                return;
            QuickVHFUpdate(locator.left(4), callsign, date, qslIn, qslOut, band, mode, rec.text(QsoField::Prop), true,
                           true, frame.isMenuChecked(QStringLiteral("mnuLocatorIncludeHF")), boxes);
            writeBack();
            VHFLastLocator() = locator;
        }
    }
}

void EntryAwardChecks::qslReceived(EntryCore& core, bool cardRecord)
{
    BoundRecord& rec = core.Data1();
    const NotedWhileTyped noted(rec);
    CountryPanel& panel = core.panel();
    const QString callsign = rec.text(QsoField::Callsign);
    const QString remarks = rec.text(QsoField::Remarks);
    const QDate date = rec.parseDate(rec.text(QsoField::Date));
    if (cardRecord)
        QuickQSLUpdate(callsign, panel.countryLabel(0), panel.countryLabel(3), panel.countryLabel(4), date,
                       GetBandFromFreq(ReadDecimal(rec.text(QsoField::Band)).value_or(0)), rec.text(QsoField::Mode),
                       remarks);
    if (core.frame().isMenuChecked(QStringLiteral("mnuManagerAuto"))) {
        QSLManagerFromRemarks = GetQSLVia(remarks);
        if (!QSLManagerFromRemarks.isEmpty() && !callsign.isEmpty())
            QuickUpdateManager(callsign, QSLManagerFromRemarks, rec.text(QsoField::QSLIn), date);
    }
}

void EntryAwardChecks::CheckAll(EntryCore& core)
{
    ErrorTrap trap(QStringLiteral("LOGFORM_Module1_Func_HamcallGetData"));
    const NotedWhileTyped noted(core.Data1());
    trap.run([&] { run(core); });
    // Whatever happened, the locator found in Remarks belongs to this QSO only.
    core.RemarksLocator.clear();
}

void EntryAwardChecks::run(EntryCore& core)
{
    BoundRecord& rec = core.Data1();
    CountryPanel& panel = core.panel();
    EntryFrame& frame = core.frame();
    const auto text = [&](int f) { return rec.text(f); };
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
    const auto writeBack = [&] {
        if (qslOut != text(QsoField::QSLOut))
            rec.setText(QsoField::QSLOut, qslOut);
    };

    // 1. DXCC
    double band = GetBandFromFreq(bandNumber(text(QsoField::Band)));
    if (checked("mnuDXCCAuto") && band != 0 && !panel.countryLabel(7).isEmpty() && !mode.isEmpty() && date.isValid()
        && go()) {
        double code = LeadingNumber(panel.countryLabel(7));
        QuickDXCCUpdate(panel.countryLabel(0), callsign, date, band, mode, qslIn, true, true, code, boxes);
        writeBack();
    }

    // 2. Grid square (its register comes with the grid-square award).
    if (checked("mnuLocatorAuto")) {
        core.RemarksLocator.clear();
        const QString remarks = text(QsoField::Remarks);
        if (remarks.size() > 3)
            core.RemarksLocator = CheckValidLocator(remarks);
        if (!core.RemarksLocator.isEmpty()) {
            const StationPosition& home = stationPosition();
            const PathInfo path =
                GetPathFromLocator(core.RemarksLocator, home.StationLatitude, home.StationLongitude);
            panel.ClearPathLabels();
            panel.setCountryLabel(6, QString());
            core.RemarksLocator = core.RemarksLocator.left(4);
            panel.ShowPathInfo(path, true);
            if (band != 0 && go()) {
                QuickVHFUpdate(core.RemarksLocator, callsign, qsoDate(), qslIn, qslOut, band, mode,
                               text(QsoField::Prop), true, true, checked("mnuLocatorIncludeHF"), boxes);
                writeBack();
                VHFLastLocator() = core.RemarksLocator;
            }
        }
    }

    // 3. WAZ
    if (checked("mnuWAZAuto") && band != 0 && !panel.countryLabel(0).isEmpty() && !mode.isEmpty()
        && !panel.countryLabel(3).isEmpty() && go()) {
        if (rec.isNewRecord() && has(text(QsoField::Remarks), "waz="))
            panel.setCountryLabel(3, QString::number(GetWAZFromRemarks(text(QsoField::Remarks))));
        const int zone = int(LeadingNumber(panel.countryLabel(3)));
        if (zone > 0) {
            QuickWAZUpdate(zone, callsign, qsoDate(), band, mode, qslIn, true, boxes);
            writeBack();
        }
    }

    // 4. WAE
    if (checked("mnuWAEAuto") && band != 0 && !panel.countryLabel(0).isEmpty() && !mode.isEmpty()) {
        const QString remarks = text(QsoField::Remarks);
        static const QStringList special = {"296", "279", "259", "248", "206", "390"};
        QString region;
        CountryInfo resolved;
        if (special.contains(panel.countryLabel(7).trimmed())) {
            region = waeRegionFromRemarks(panel.countryLabel(7), remarks);
            core.QSODateTime = date.isValid() ? QDateTime(date, QTime(0, 0)) : Clock::nowUtc();
            resolved = core.countries().resolve(callsign, core.QSODateTime, 0, false, remarks);
            panel.ClearCountryLabels();
            panel.ClearPathLabels();
            prefixState().display.DXTimeOffset = resolved.LocalTimeOffset;
            panel.setCountryLabel(0, resolved.Country);
            panel.setCountryLabel(1, resolved.Continent);
            panel.setCountryLabel(2, resolved.Status);
            panel.setCountryLabel(3, resolved.CQZone);
            panel.setCountryLabel(4, resolved.ITUZone);
            panel.setCountryLabel(6, resolved.Capital);
            panel.setCountryLabel(7, QString::number(resolved.Code));
        } else {
            region = waeRegionFromRemarks(QString(), remarks);
        }
        if (region.isEmpty())
            region = resolved.Remarks.isEmpty() ? resolved.StationRemark : resolved.Remarks;
        if (go()) {
            double code = LeadingNumber(panel.countryLabel(7));
            QuickWAEUpdate(panel.countryLabel(0), region, callsign, band, mode, qslIn, code, boxes);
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
            rec.setText(QsoField::Remarks, us.convertedRemarks);
        } else if (!us.convertedRemarks.isEmpty() && keptCountyTextTold() != remarks) {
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
        QSLManagerFromRemarks = GetQSLVia(text(QsoField::Remarks));
        if (!QSLManagerFromRemarks.isEmpty() && !callsign.isEmpty())
            QuickUpdateManager(callsign, QSLManagerFromRemarks, qslIn, date);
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

    // 14. The worked-before summary.
    if (!panel.countryLabel(0).isEmpty() && userConfig().options.CheckDXCCEachQSO && dxccSummary)
        dxccSummary(int(LeadingNumber(panel.countryLabel(7))), panel.countryLabel(0), QStringLiteral("LOG"));

    // 15. Auto-add into User, a new record with an empty User box only.
    if (rec.isNewRecord() && text(QsoField::User).isEmpty()) {
        const auto& flags = userConfig().options.AutoAddFlags;
        QString user;
        if (flags[0] == 1)
            user = panel.countryLabel(0);
        if (flags[1] == 1)
            user = QStringLiteral("CQ: ") + panel.countryLabel(3);
        if (flags[2] == 1)
            user = QStringLiteral("ITU: ") + panel.countryLabel(4);
        if (flags[3] == 1 && !core.RemarksLocator.isEmpty() && bandNumber(text(QsoField::Band)) > 30)
            user = panel.vhfLabel(0);
        if (!user.isEmpty())
            rec.setText(QsoField::User, user);
    }
}

} // namespace qv
