// What each item of the shared pop-up menu does with its Tag.
#include "entry/popups/PopMenu.h"

#include "callsign/ClubLogEntityQuery.h"
#include "callsign/CountryNameByCode.h"
#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "convert/IotaText.h"
#include "convert/SystemLaunch.h"
#include "convert/WebLookups.h"
#include "entry/EntryServices.h"
#include "entry/lotw/LoTWUserList.h"
#include "entry/popups/PopQueries.h"
#include "entry/popups/PopWindows.h"
#include "platform/Clock.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QDate>

#include <cmath>

namespace qv {

namespace {

// False when no menuChecked callback is installed, so a menu tick that cannot be read counts as
// not ticked.
bool checked(const LookupServices& s, const char* name)
{
    return s.menuChecked && s.menuChecked(QString::fromLatin1(name));
}

// The entity of a callsign, or of an entity number, today.
CountryInfo resolveToday(CountryLookup& countries, const QString& tag)
{
    const QDateTime now = Clock::nowUtc();
    // When entityNumber reads the tag as a number, the entity is resolved by that number with no
    // callsign. Any other tag resolves as a callsign with entity 0.
    if (const std::optional<int> n = entityNumber(tag))
        return countries.resolve(QString(), now, *n, true, QString());
    return countries.resolve(tag, now, 0, false, QString());
}

// The path from the station to a resolved entity, by the resolver in use.
PathInfo pathTo(const CountryLookup& countries, const CountryInfo& info)
{
    const StationPosition& st = stationPosition();
    // The Club Log resolver supplies latitude and longitude. The other resolver supplies a locator
    // in Position, so the path is computed from whichever one the resolver fills.
    if (countries.usesClubLog())
        return GetPathAndLocators(st.StationLatitude, st.StationLongitude, info.Latitude, info.Longitude);
    return GetPathFromLocator(info.Position, st.StationLatitude, st.StationLongitude);
}

// std::lround rounds halves away from zero, so 12.5 gives "13" and -0.5 gives "-1".
QString whole(double v) { return QString::number(std::lround(v)); }

void lookupCountry(LookupServices& s, const QString& tag)
{
    // Both the callback and the lookup it returns are checked, because either may be empty.
    if (tag.isEmpty() || !s.countries || !s.countries())
        return;
    CountryLookup& countries = *s.countries();
    const CountryInfo info = countries.resolve(tag, Clock::nowUtc(), 0, false, QString());
    // The window is made whether or not the tag resolves; an unresolved tag shows only the
    // not-found line.
    PopUpWindow* w = PopUpWindow::create(s.owner ? s.owner() : nullptr);
    if (info.Found) {
        const PathInfo path = pathTo(countries, info);
        w->setText(QStringLiteral("lblInfo"), tag);
        w->setText(QStringLiteral("dataCountry"), info.Country);
        w->setText(QStringLiteral("dataContinent"), info.Continent);
        w->setText(QStringLiteral("dataCapital"), info.Capital);
        w->setText(QStringLiteral("dataStatus"), info.Status);
        // A nonzero zone override wins over the entity's CQ zone. The zone text is read as a
        // number and rounded, so "14.0" shows "14".
        w->setText(QStringLiteral("dataCQZ"), info.ZoneOverride != 0 ? QString::number(info.ZoneOverride)
                                                                      : whole(info.CQZone.toDouble()));
        w->setText(QStringLiteral("dataITUZ"), info.ITUZone);
        // The station remark goes above the entity remarks on its own line, and only when there is
        // one.
        w->setText(QStringLiteral("dataInfo"), info.StationRemark.isEmpty() ? info.Remarks
                                                                             : info.StationRemark + kCrLf + info.Remarks);
        w->setText(QStringLiteral("dataKM"), whole(path.Km));
        w->setText(QStringLiteral("dataMiles"), whole(path.Miles));
        w->setText(QStringLiteral("dataQTF"), whole(path.Bearing));
        w->label(QStringLiteral("lblClublog"))->setVisible(countries.usesClubLog());
    } else {
        w->setText(QStringLiteral("lblInfo"), tag + QStringLiteral(" Not Found or Invalid"));
    }
    w->popUp();
}

void lookupDxcc(LookupServices& s, const QString& tag)
{
    if (tag.isEmpty() || !s.countries || !s.countries())
        return;
    const CountryInfo info = resolveToday(*s.countries(), tag);
    // With automatic band display ticked, the entity code goes only to the band display; otherwise
    // dxccWorked gets the code and country.
    if (checked(s, "mnuBandDisplayAuto")) {
        if (s.bandDisplay)
            s.bandDisplay(info.Code);
    } else if (s.dxccWorked) {
        s.dxccWorked(info.Code, info.Country, QString());
    }
}

void lookupClubLog(LookupServices& s, const QString& tag)
{
    // The tag is "call|date", as the log page fills it. For example "AB1CD|2020-05-01" gives the
    // call AB1CD and the date 2020-05-01. Without a bar, the whole tag is the callsign and the
    // date is empty.
    const int bar = tag.indexOf(QLatin1Char('|'));
    const QString call = bar < 0 ? tag : tag.left(bar);
    const QString d = bar < 0 ? QString() : tag.mid(bar + 1).trimmed();
    if (call.isEmpty())
        return;
    // Only an ISO date (yyyy-MM-dd) counts. Any other date, the empty one included, takes the
    // branch at the end that reports today's entity without offering a change.
    const QDate date = QDate::fromString(d, Qt::ISODate);
    Prompter& p = Prompter::instance();
    if (date.isValid()) {
        const int n = GetClubLogEntity(call, date, QString());
        // A failed query answers 0: that is no entity to change to.
        if (n == 0) {
            p.message(QStringLiteral("Correct Country Manually") + kCrLf + QStringLiteral("Failure - error in connection"));
            return;
        }
        const QString name = GetCountryNameByCode(n);
        const QString code = s.codeText ? s.codeText() : QString();
        // The entity number is compared with the entry window's trimmed code text; when they are
        // equal, no change is offered.
        if (code.trimmed() == QString::number(n)) {
            p.message(QStringLiteral("Club Log agrees with Quorvane - Country is Correct"));
            return;
        }
        const auto answer = p.message(QStringLiteral("Club Log Indicates ") + call + QStringLiteral(" as ") + name
                                          + QStringLiteral(" : ") + QString::number(n) + kCrLf
                                          + QStringLiteral("Do you wish to change to: ") + name + QStringLiteral(" ?"),
                                      QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        // The code changes only on Yes, and only when a setter is installed.
        if (answer == QMessageBox::Yes && s.setCodeText)
            s.setCodeText(QString::number(n));
        return;
    }
    // Without a valid date the entity is asked for today's date, and the number is shown as it is
    // returned.
    const int n = GetClubLogEntity(call, Clock::nowUtc().date(), QString());
    p.message(QStringLiteral("Club Log Indicates ") + call + QStringLiteral(" as ") + GetCountryNameByCode(n)
              + QStringLiteral(" : ") + QString::number(n));
}

// A web page of a callbook service: the desktop's browser while "Use Default
// Browser" is ticked (or no built-in browser is there), else the built-in one.
void webPage(LookupServices& s, const QString& service, const QUrl& url, const QString& tag)
{
    if (tag.isEmpty())
        return;
    if (checked(s, "mnuInternetLookupUseDefaultBrowser") || !s.webCallbookLookup)
        OpenWebPage(url);
    else
        s.webCallbookLookup(service, tag);
}

void rotateTo(LookupServices& s, QAction* item, const QString& tag)
{
    // Nothing turns unless a tag, a resolver and a rotator callback are all there.
    if (tag.isEmpty() || !s.countries || !s.countries() || !s.rotateAntenna)
        return;
    CountryLookup& countries = *s.countries();
    const CountryInfo info = countries.resolve(tag, Clock::nowUtc(), 0, false, QString());
    if (!info.Found)
        return;
    const StationPosition& st = stationPosition();
    // From the station's own position, with the long path always worked out.
    double lat = info.Latitude;
    double lon = info.Longitude;
    // Without Club Log the entity position is a locator. A locator that LocatorToPosition cannot
    // convert leaves the antenna where it is.
    if (!countries.usesClubLog()) {
        if (!LocatorToPosition(LocatorUpper(info.Position.trimmed()), lat, lon))
            return;
    }
    const PathInfo path = GetPathFromLatLong(st.StationLatitude, st.StationLongitude, lat, lon);
    // The long way is chosen from the item's caption, so any caption without that text turns the
    // short way.
    const bool longPath = item->text().contains(QStringLiteral("Rotate Long Path To"));
    const int shortBearing = int(std::lround(path.Bearing));
    // For example, a short bearing of 300 gives a long bearing of 120, and 90 gives 270.
    const int longBearing = (shortBearing + 180) % 360;
    s.rotateAntenna(longPath ? longBearing : shortBearing);
    RotatorTargetBearing() = shortBearing;
}

void rotateGrid(LookupServices& s, const QString& tag)
{
    if (!s.rotateAntenna)
        return;
    const LocatorPair pair = FindTwoLocators(tag);
    // When FindTwoLocators finds a second locator it is used; otherwise the first one is used.
    const QString loc = pair.Second.isEmpty() ? pair.First : pair.Second;
    if (loc.isEmpty())
        return;
    const StationPosition& st = stationPosition();
    const PathInfo path = GetPathFromLocator(loc, st.StationLatitude, st.StationLongitude);
    // An invalid path leaves the rotator untouched.
    if (path.Valid)
        s.rotateAntenna(int(std::lround(path.Bearing)));
}

} // namespace

int& RotatorTargetBearing()
{
    // A function-local static gives one value shared by every caller; it is 0 until a rotation is
    // asked for.
    static int bearing = 0;
    return bearing;
}

// The item's Tag is read when the item runs, not when the menu was filled. The whole dispatch runs
// inside an ErrorTrap named "frmPop_" plus the item name, so an error in any action is reported
// under that name. An unknown item name returns at once.
void PopMenu::run(const QString& name)
{
    QAction* a = item(name);
    if (!a)
        return;
    const QString tag = a->property("Tag").toString();
    LookupServices& s = lookupServices();
    ErrorTrap trap(QStringLiteral("frmPop_") + name);
    trap.run([&] {
        // Log-search items are recognised by isPopLogItem before any other name. Their query also
        // takes the Tag currently on mnuPopLookupLogDXCC.
        if (isPopLogItem(name)) {
            SearchLogFast(popLogQuery(name, tag, this->tag(QStringLiteral("mnuPopLookupLogDXCC"))));
        } else if (name == QLatin1String("mnuPopLookupCountry")) {
            lookupCountry(s, tag);
        } else if (name == QLatin1String("mnuPopLookupDXCC")) {
            lookupDxcc(s, tag);
        } else if (name == QLatin1String("mnuPopLookUpGrid")) {
            if (!tag.isEmpty() && s.findMultiLocator)
                s.findMultiLocator(tag);
        } else if (name == QLatin1String("mnuPopLookupIOTA")) {
            const QString ref = FindIOTA(tag);
            if (!ref.isEmpty() && s.iotaCheckAll)
                s.iotaCheckAll(ref);
        } else if (name == QLatin1String("mnuPopLookupClubLog")) {
            lookupClubLog(s, tag);
        } else if (name == QLatin1String("mnuPopLookupCallClubLog")) {
            if (s.clubLogWindow)
                s.clubLogWindow(tag);
        } else if (name == QLatin1String("mnuPopLookupCallbook")) {
            if (!tag.isEmpty() && s.callbookLookup)
                s.callbookLookup(tag);
        } else if (name == QLatin1String("mnuPopLookupQRZCom")) {
            webPage(s, QStringLiteral("QRZ"), callbookPageUrl(QStringLiteral("QRZ"), tag), tag);
        } else if (name == QLatin1String("mnuPopLookupQRZCQcom")) {
            webPage(s, QStringLiteral("QRZCQ"), callbookPageUrl(QStringLiteral("QRZCQ"), tag), tag);
        } else if (name == QLatin1String("mnuPopLookupManager")) {
            webPage(s, QStringLiteral("Manager"), managerPageUrl(tag), tag);
        } else if (name == QLatin1String("mnuPopLookupLoTW")) {
            // An installed searchLoTWList callback is used in place of the list file search.
            const std::optional<QString> last = s.searchLoTWList ? s.searchLoTWList(tag) : SearchLoTWList(tag);
            if (last)
                Prompter::instance().message(tag + QStringLiteral(" has uploaded QSOs to LoTW") + kCrLf + kCrLf + tag
                                             + QStringLiteral(" QSOs Last Uploaded: ") + *last);
            else
                Prompter::instance().message(tag + QStringLiteral(" is NOT a LoTW User"));
        } else if (name == QLatin1String("mnuPopLookupinHamCap")) {
            if (s.hamCap)
                s.hamCap(tag);
        } else if (name == QLatin1String("mnuPopRotateTo")) {
            rotateTo(s, a, tag);
        } else if (name == QLatin1String("mnuPopRotateGrid")) {
            rotateGrid(s, tag);
        } else if (name == QLatin1String("mnuPopLookupGoogle") || name == QLatin1String("mnuPopLookupIOTAGoogle")
                   || name == QLatin1String("mnuPopLookUpGridGoogle")) {
            // The map items act only while the map page is loaded. This return leaves only the
            // lambda; the trap still ends normally.
            if (!s.mapPageLoaded || !s.mapPageLoaded())
                return;
            // f refers to the chosen callback, so an empty one is skipped below.
            auto& f = name == QLatin1String("mnuPopLookupGoogle") ? s.mapCall
                : name == QLatin1String("mnuPopLookupIOTAGoogle") ? s.mapIota
                                                                   : s.mapGrid;
            if (f && !tag.isEmpty())
                f(tag);
        } else if (s.clusterHandBack) {
            // The copy items and "Return Rig to Previous Freq." go back to the window that asked.
            s.clusterHandBack(name, tag);
        }
    });
}

} // namespace qv
