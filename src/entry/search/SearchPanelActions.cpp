// What the search panels' buttons do: searches of the open log onto the search
// page, and look-ups shown on the country panel or in a message.
#include "entry/search/SearchPanels.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixResolver.h"
#include "convert/IotaText.h"
#include "entry/CountryPanelLookups.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LookupServices.h"
#include "entry/QsoFields.h"
#include "entry/search/SearchPanelQueries.h"
#include "platform/Clock.h"
#include "platform/LineEnds.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

namespace qv {

namespace {
// Degree sign appended to each bearing in the prefix message built by CheckCountry.
const QChar kDegree(0x00B0);
} // namespace

// Does nothing unless the "mnuPrefixAuto" menu item is checked. Otherwise it resolves the callsign
// as of the current UTC time and writes the country and the path from the station's position onto
// the country panel.
void SearchPanels::showCountryOf(const QString& callsign)
{
    if (!core_.frame().isMenuChecked(QStringLiteral("mnuPrefixAuto")))
        return;
    CountryLookup& countries = core_.countries();
    const QDateTime now = Clock::nowUtc();
    // The core's QSO date is set to today at midnight UTC, while the resolver below receives the
    // full current time.
    core_.QSODateTime = QDateTime(now.date(), QTime(0, 0));
    const CountryInfo info = countries.resolve(callsign, now, 0, false, QString());
    const StationPosition& st = stationPosition();
    PathInfo path;
    // The path has two sources. With Club Log it is computed from the resolved latitude and
    // longitude, and only when the call was found. Otherwise it comes from the locator text in
    // Position, when that is not empty. When neither applies, a default PathInfo is shown.
    if (countries.usesClubLog()) {
        if (info.Found)
            path = GetPathAndLocators(st.StationLatitude, st.StationLongitude, info.Latitude, info.Longitude);
    } else if (!info.Position.isEmpty()) {
        path = GetPathFromLocator(info.Position, st.StationLatitude, st.StationLongitude);
    }
    // Both panel parts are rewritten even when nothing was found, so an earlier answer does not
    // stay on the panel.
    core_.panel().ShowCountryInfo(info, true, true);
    core_.panel().ShowPathInfo(path, true);
}

// Searches the log for the text in the callsign search box, falling back to the callsign of the
// QSO being entered; with both empty nothing runs. The work runs inside an ErrorTrap named after
// the form and this handler.
void SearchPanels::searchCallsign()
{
    ErrorTrap trap(form_->objectName() + QStringLiteral("_b_SearchCall"));
    trap.run([&] {
        QLineEdit* searchBox = box("SearchCallsignTEXT");
        QString call = searchBox->text();
        if (call.isEmpty())
            call = entryText(QsoField::Callsign);
        if (call.isEmpty())
            return;
        SearchLogFast(callsignSearchQuery(call));
        searchBox->setFocus();
        // A QSO being entered keeps its own country panel.
        if (!entryText(QsoField::Callsign).isEmpty())
            return;
        // Reached only while the entry callsign is empty, so the searched text came from the
        // search box itself.
        if (!searchBox->text().isEmpty())
            showCountryOf(searchBox->text());
    });
}

// Runs on each key release in the callsign search box (see eventFilter) and lists the logged
// callsigns that begin with the text. An empty text gives an empty query from callsignTypingQuery.
void SearchPanels::callsignTyped()
{
    ErrorTrap trap(form_->objectName() + QStringLiteral("_KU_SearchCallsignText_"));
    trap.run([&] {
        QLineEdit* searchBox = box("SearchCallsignTEXT");
        const QString text = searchBox->text();
        trap.step(1);
        SearchLogFast(callsignTypingQuery(text));
        trap.step(2);
        if (!entryText(QsoField::Callsign).isEmpty())
            return;
        trap.step(3);
        // The path labels are cleared before the country is looked up, so an emptied box leaves no
        // path from an earlier callsign.
        core_.panel().ClearPathLabels();
        if (!text.isEmpty())
            showCountryOf(text);
        searchBox->setFocus();
    });
}

// Same fallback as searchCallsign, but it matches the text anywhere inside a callsign. It runs
// without an ErrorTrap and never touches the country panel.
void SearchPanels::searchPartial()
{
    QLineEdit* searchBox = box("SearchCallsignTEXT");
    QString call = searchBox->text();
    if (call.isEmpty())
        call = entryText(QsoField::Callsign);
    if (call.isEmpty())
        return;
    SearchLogFast(partialSearchQuery(call));
    searchBox->setFocus();
}

// Needs a From text and a loaded log (LogTableName not empty); the To box is optional and, when
// filled, turns the search into a range.
void SearchPanels::searchDates()
{
    ErrorTrap trap(form_->objectName() + QStringLiteral("_CL_CMD12"));
    trap.run([&] {
        const QString fromText = box("SearchDateFrom")->text().trimmed();
        const QString toText = box("SearchDateTo")->text().trimmed();
        if (fromText.isEmpty() || logContext().LogTableName.isEmpty())
            return;
        // A date is read before it is searched for: a text that is no date is
        // told, and nothing runs.
        const QString shown = userConfig().options.LogDateFormat;
        const std::optional<QDate> from = readTypedDate(fromText, shown);
        const std::optional<QDate> to = toText.isEmpty() ? std::nullopt : readTypedDate(toText, shown);
        // The message names the text that failed: the To text when From was read. Example: From
        // "01/05/2024" and To "13/45/2024" shows "INVALID DATE: 13/45/2024".
        if (!from || (!toText.isEmpty() && !to)) {
            Prompter::instance().message(QStringLiteral("INVALID DATE: ") + (from ? toText : fromText) + kCrLf
                                             + QStringLiteral("Type dates as the log page shows them, as MM/DD/YYYY or as YYYY-MM-DD"),
                                         QStringLiteral("SEARCH DATE(S)"), QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
        // With both dates the title is "from - to" as typed; with one date it is the From text
        // alone.
        if (to)
            SearchLogFast(dateSearchQuery(*from, to, fromText + QStringLiteral(" - ") + toText));
        else
            SearchLogFast(dateSearchQuery(*from, std::nullopt, fromText));
    });
}

// The locator box belongs to the window and may be missing. The fallback is the first four
// characters of a locator found in the remarks, e.g. "JO62QM" gives "JO62".
void SearchPanels::searchLocator()
{
    ErrorTrap trap(form_->objectName() + QStringLiteral("_CMD_SearchLocatorBT"));
    trap.run([&] {
        QLineEdit* vhf = box("VHFTEXT");
        QString loc = vhf ? vhf->text() : QString();
        if (loc.isEmpty())
            loc = Findlocator(entryText(QsoField::Remarks)).left(4);
        if (loc.isEmpty())
            return;
        SearchLogFast(locatorSearchQuery(loc));
        if (vhf)
            vhf->setFocus();
    });
}

// Runs no log search. It hands the locator box text, or the remarks when the box is empty or
// missing, to the findMultiLocator service if one is set.
void SearchPanels::checkLocator()
{
    QLineEdit* vhf = box("VHFTEXT");
    const QString text = vhf && !vhf->text().isEmpty() ? vhf->text() : entryText(QsoField::Remarks);
    if (lookupServices().findMultiLocator)
        lookupServices().findMultiLocator(text);
}

// With the box empty, the reference comes from the remarks through CheckValidIOTA; an empty result
// ends the search.
void SearchPanels::searchIota()
{
    ErrorTrap trap(form_->objectName() + QStringLiteral("_CL_CMD16"));
    trap.run([&] {
        QLineEdit* iotaBox = box("SearchIOTAtext");
        QString ref = iotaBox->text();
        if (ref.isEmpty())
            ref = CheckValidIOTA(entryText(QsoField::Remarks));
        if (ref.isEmpty())
            return;
        SearchLogFast(iotaSearchQuery(ref));
        iotaBox->setFocus();
    });
}

// Acts only while the "mnuIOTA" menu item is enabled. The reference is checked by CheckValidIOTA
// with an "IOTA " prefix, and only a valid one goes to the iotaCheckAll service.
void SearchPanels::checkIota()
{
    if (!core_.frame().isMenuEnabled(QStringLiteral("mnuIOTA")))
        return;
    QLineEdit* iotaBox = box("SearchIOTAtext");
    static const QRegularExpression word(QStringLiteral("IOTA"), QRegularExpression::CaseInsensitiveOption);
    QString ref = iotaBox->text();
    // The word is removed case-insensitively, e.g. "iota EU005" becomes "EU005".
    ref = ref.remove(word).trimmed();
    // The box is tested again here, so remarks are used only when the box is truly empty, not when
    // it held just the word "IOTA".
    if (iotaBox->text().isEmpty())
        ref = FindIOTA(entryText(QsoField::Remarks));
    if (ref.isEmpty())
        return;
    const QString valid = CheckValidIOTA(QStringLiteral("IOTA ") + ref);
    if (!valid.isEmpty() && lookupServices().iotaCheckAll)
        lookupServices().iotaCheckAll(valid);
    iotaBox->setFocus();
}

// Nothing runs while the robot frame is shown. Without a prefix or a callsign, the country already
// on the panel is reported; otherwise the prefix text, or the callsign, is resolved as of
// PrefixSearchDate.
void SearchPanels::checkDxcc()
{
    LookupServices& s = lookupServices();
    if (s.robotFrameShown && s.robotFrameShown())
        return;
    const QString prefixText = box("SearchPrefixText")->text();
    const QString call = entryText(QsoField::Callsign);
    const QString label0 = core_.panel().countryLabel(0);
    if (label0.isEmpty() && call.isEmpty() && prefixText.isEmpty())
        return;
    // Label 7 is read with toInt, so a label that is not a whole number reports code 0.
    if (prefixText.isEmpty() && call.isEmpty() && !core_.panel().countryLabel(7).isEmpty()) {
        if (s.dxccWorked)
            s.dxccWorked(core_.panel().countryLabel(7).toInt(), label0, QString());
        return;
    }
    const CountryAndCode cc = Func_Country(prefixText.isEmpty() ? call : prefixText, false,
                                           searchPanelState().PrefixSearchDate);
    // With automatic band display the resolved code goes to the band display; otherwise it goes to
    // the worked check, marked "LOG".
    if (core_.frame().isMenuChecked(QStringLiteral("mnuBandDisplayAuto"))) {
        if (s.bandDisplay)
            s.bandDisplay(cc.Code);
    } else if (s.dxccWorked) {
        s.dxccWorked(cc.Code, cc.Country, QStringLiteral("LOG"));
    }
    // The date is reset after each check, so the next one resolves as of today unless a date is
    // set again.
    searchPanelState().PrefixSearchDate = Clock::nowUtc().date();
}

// Only while the entry is a new record with no callsign typed; CheckCountry then fills the country
// panel instead of showing a message.
void SearchPanels::prefixTyped()
{
    if (!waitingForNewQso() || !entryText(QsoField::Callsign).isEmpty())
        return;
    const QString prefix = box("SearchPrefixText")->text();
    if (!prefix.isEmpty())
        CheckCountry(prefix, searchPanelState().PrefixSearchDate);
}

void SearchPanels::searchPrefix()
{
    // The hold is set before any early return, so it also applies when the robot frame stops the
    // search.
    searchPanelState().CountryDisplayHold = true;
    LookupServices& s = lookupServices();
    if (s.robotFrameShown && s.robotFrameShown())
        return;
    QString text = box("SearchPrefixText")->text();
    // Falling back to the entry callsign also takes the QSO's own date from the entry boxes, so
    // the call resolves as of when the QSO took place.
    if (text.isEmpty()) {
        text = entryText(QsoField::Callsign);
        searchPanelState().PrefixSearchDate = core_.qsoDateFromBoxes(false).date();
    }
    if (text.isEmpty())
        return;
    CheckCountry(text, searchPanelState().PrefixSearchDate);
}

void SearchPanels::searchCountry()
{
    const QString text = box("CountryText")->text();
    if (text.isEmpty())
        return;
    core_.panel().ClearCountryLabels();
    core_.panel().ClearPathLabels();
    core_.panel().GetCountry(text);
    // Label 5 is emptied after GetCountry has filled the panel.
    core_.panel().setCountryLabel(5, QString());
    box("CountryText")->setFocus();
}

// Returns the resolved country code, or 0 when the trapped work ends before the lookup. The answer
// goes to the country panel or into a message, depending on the entry's state.
int SearchPanels::CheckCountry(const QString& prefix, const QDate& dateIn)
{
    int code = 0;
    // The country panel's hold ends 4 seconds after the answer.
    holdTimer_->start();
    ErrorTrap trap(form_->objectName() + QStringLiteral("_Func_Checkcountry"));
    trap.run([&] {
        const QDate today = Clock::nowUtc().date();
        QDate date = dateIn;
        // An invalid date, today or a later date becomes today and is stored back, so a future
        // date never reaches the resolver.
        if (!date.isValid() || date >= today) {
            date = today;
            searchPanelState().PrefixSearchDate = today;
        }
        // The prefix database answers here, whichever resolver serves callsigns.
        const CountryInfo info = Func_Prefix(prefix, QDateTime(date, QTime(0, 0)), 0, false, QString());
        code = info.Code;
        const StationPosition& st = stationPosition();
        const PathInfo path = GetPathFromLocator(info.Position, st.StationLatitude, st.StationLongitude);
        // A new record with no callsign has room on the country panel; in every other case the
        // answer is given in a message.
        if (waitingForNewQso() && entryText(QsoField::Callsign).isEmpty()) {
            core_.panel().ShowCountryInfo(info, true, true);
            core_.panel().ShowPathInfo(path, true);
            return;
        }
        if (!info.Found) {
            Prompter::instance().message(QStringLiteral("Prefix '") + prefix + QStringLiteral("' NOT FOUND"));
            return;
        }
        // Rounds to the nearest whole number, e.g. 1234.6 km gives "1235".
        const auto whole = [](double v) { return QString::number(std::lround(v)); };
        QString text = QStringLiteral("Search Prefix: ") + box("SearchPrefixText")->text() + kCrLf
            + QStringLiteral("Country: ") + info.Country + kCrLf + QStringLiteral("Continent: ") + info.Continent + kCrLf
            + QStringLiteral("Status: ") + info.Status + kCrLf + QStringLiteral("CQ Zone: ") + info.CQZone + kCrLf
            + QStringLiteral("ITU Zone: ") + info.ITUZone + kCrLf
            + (info.StationRemark.isEmpty() ? info.Remarks : info.StationRemark) + kCrLf + kCrLf
            + QStringLiteral("Distance: ") + whole(path.Km) + QStringLiteral(" km  (") + whole(path.Miles)
            + QStringLiteral(" mls)") + kCrLf + QStringLiteral("Bearing: ") + whole(path.Bearing) + kDegree;
        // Long-path lines are added only when the short path is longer than 12000 km.
        if (path.Km > 12000)
            text += kCrLf + QStringLiteral("Long path: ") + whole(path.LongPathKm) + QStringLiteral(" km (")
                + whole(path.LongPathMiles) + QStringLiteral(" mls)") + kCrLf + QStringLiteral("Long path: ")
                + whole(path.LongPathBearing) + kDegree;
        Prompter::instance().message(text, QStringLiteral("Prefix Database"));
    });
    return code;
}

// The PREFIXES button toggles the prefix list. It reads the country code from country label 7; a
// press while the list is visible, or with no numeric code, hides the list. Otherwise it fills the
// list from the prefix database.
void SearchPanels::listPrefixes()
{
    ErrorTrap trap(form_->objectName() + QStringLiteral("_CL_CMD9_"));
    trap.run([&] {
        trap.step(1);
        if (countryList_)
            countryList_->clear();
        if (countryNameLabel_)
            countryNameLabel_->clear();
        QFrame* list = frame("PrefixList");
        if (list)
            list->move(Twips::toPixels(2460), Twips::toPixels(-45));
        trap.step(2);
        bool numeric = false;
        // The label is read as a number, e.g. "230" gives code 230; an empty label sets numeric to
        // false.
        const int code = int(core_.panel().countryLabel(7).toDouble(&numeric));
        if (!numeric || core_.panel().prefixListVisible()) {
            core_.panel().setPrefixListVisible(false);
            return;
        }
        trap.step(3);
        core_.panel().setPrefixListVisible(true);
        if (list)
            list->raise();
        const QString path = ProgramFolder::path(QStringLiteral("Data/Prefix.MDB"));
        // A missing database file or an unreadable version leaves the list shown but empty.
        if (!QFile::exists(path))
            return;
        bool versionOk = false;
        const double version = prefixInformation().lblVersion.toDouble(&versionOk);
        if (!versionOk)
            return;
        trap.step(4);
        // A version of 3 or lower is told to the operator and then thrown as a QvError inside the
        // trap, so no query runs.
        if (version <= 3) {
            Prompter::instance().message(QStringLiteral("Prefix Database old version, reinstall Quorvane"));
            throw QvError(0, QStringLiteral("Prefix Database old version"));
        }
        auto db = Database::open(path, Database::Mode::ReadOnly);
        // The same code is bound to both halves. The UNION ALL joins the PREFIX rows with the
        // Usercallsigns rows, and all of them are sorted by prefix.
        QSqlQuery q = db->exec(QStringLiteral("SELECT DISTINCT PX, Country FROM PREFIX WHERE CODE = ?"
                                              " UNION ALL SELECT DISTINCT PX, Country FROM Usercallsigns WHERE Code = ?"
                                              " ORDER BY PX ASC"),
                               {code, code});
        trap.step(5);
        bool first = true;
        while (q.next()) {
            // The country name is taken from the first row only.
            if (first && countryNameLabel_)
                countryNameLabel_->setText(q.value(1).toString());
            first = false;
            if (countryList_)
                countryList_->addItem(q.value(0).toString());
        }
        trap.step(6);
        core_.panel().setPrefixListVisible(true);
    });
}

} // namespace qv
