// The frame "Country code for this QSO": opened by a double click on the
// callsign, it lets the operator correct the entity number of the QSO shown, by
// hand ("Change") or from Club Log's answer ("Check with Club Log"). The number
// goes into the bound box CodeText and is written with the record.
#include "entry/search/SearchPanels.h"

#include "callsign/ClubLogEntityQuery.h"
#include "callsign/CountryNameByCode.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "entry/CountryPanelLookups.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/QsoFields.h"
#include "platform/Clock.h"
#include "platform/LineEnds.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/UserConfig.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>

namespace qv {

namespace {
// Shown when the code box is empty or "0". It then also becomes CountryChangeText, the text
// replaceCountryInUser looks for in User.
const QString kUnspecified = QStringLiteral("Unspecified/Invalid");
} // namespace

// Needs a callsign and the operator's Yes. If the log folder has no DXCC.MDB, the frame is shown
// but no list is filled. The name the QSO showed is kept in CountryChangeText, so
// changeCountryCode and checkWithClubLog can later replace it in User.
void SearchPanels::openCountryCodeFrame()
{
    if (entryText(QsoField::Callsign).isEmpty())
        return;
    if (Prompter::instance().message(QStringLiteral("Do you want to change the country code for this QSO?"),
                                     QStringLiteral("Change Country Code"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    QFrame* f = frame("frameCountryCode");
    if (!f || !cmbCountry_)
        return;
    f->show();
    f->raise();
    const QString folder = QStringLiteral("Logs/") + logContext().LogFolderName;
    if (!QFile::exists(ProgramFolder::path(folder + QStringLiteral("/DXCC.MDB")))) {
        Prompter::instance().message(QStringLiteral("DXCC.MDB database file not available in path ")
                                     + ProgramFolder::path(folder));
        return;
    }
    // Filled afresh each time, so a second opening lists each entity once.
    cmbCountry_->clear();
    try {
        FillCountryCombo(cmbCountry_);
    } catch (const QvError&) {
        // An empty entity list leaves "Unspecified/Invalid" alone.
    }
    const QString code = entryText(QsoField::Code).trimmed();
    const QString shown = code != QLatin1String("0") && !code.isEmpty() ? core_.panel().countryLabel(0) : kUnspecified;
    // MatchFixedString is a case-insensitive exact match. A name that is not in the list is put in
    // as edit text instead.
    const int at = cmbCountry_->findText(shown, Qt::MatchFixedString);
    if (at >= 0)
        cmbCountry_->setCurrentIndex(at);
    else
        cmbCountry_->setEditText(shown);
    searchPanelState().CountryChangeText = shown;
}

// Replaces each case-insensitive occurrence of the old name in User with the new one, so "Kenya
// op" becomes "Uganda op". It stops if User is empty, if the operator says No (asked only when ask
// is true and AutoAddFlags[0] is off), or if no old name was recorded.
void SearchPanels::replaceCountryInUser(const QString& country, bool ask)
{
    const QString user = entryText(QsoField::User);
    const QString from = searchPanelState().CountryChangeText;
    if (user.isEmpty())
        return;
    if (!userConfig().options.AutoAddFlags[0] && ask
        && Prompter::instance().message(QStringLiteral("Do you want to also change the Country in the USER field"),
                                        QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
        return;
    if (from.isEmpty())
        return;
    QString changed = user;
    changed.replace(from, country, Qt::CaseInsensitive);
    if (changed != user)
        core_.Data1().setText(QsoField::User, changed);
}

// Looks the entity up by its number for the QSO's callsign and date, and shows
// it with the country in red when the callsign belongs to another entity.
void SearchPanels::showEntityByNumber(int code)
{
    // Refreshes QSODateTime from the date and time boxes, so the number is resolved for the QSO's
    // own date.
    core_.QSODateTime = core_.qsoDateFromBoxes(false);
    CountryLookup& countries = core_.countries();
    const CountryInfo info = countries.resolve(entryText(QsoField::Callsign), core_.QSODateTime, code, true,
                                               entryText(QsoField::Remarks));
    const StationPosition& st = stationPosition();
    PathInfo path;
    // With Club Log, the path is computed from coordinates, and only when the entity was found.
    // Otherwise it comes from the Position locator when one is given. If neither applies, a
    // default PathInfo is shown.
    if (countries.usesClubLog()) {
        if (info.Found)
            path = GetPathAndLocators(st.StationLatitude, st.StationLongitude, info.Latitude, info.Longitude);
    } else if (!info.Position.isEmpty()) {
        path = GetPathFromLocator(info.Position, st.StationLatitude, st.StationLongitude);
    }
    core_.panel().ShowCountryInfo(info, true, false);
    core_.panel().ShowPathInfo(path, true);
}

void SearchPanels::changeCountryCode()
{
    if (!cmbCountry_)
        return;
    // An empty code box becomes "0" even if the name check below stops the change.
    if (entryText(QsoField::Code).isEmpty())
        core_.Data1().setText(QsoField::Code, QStringLiteral("0"));
    const QString country = cmbCountry_->currentText();
    if (country.isEmpty())
        return;
    const int index = cmbCountry_->findText(country, Qt::MatchFixedString);
    if (index < 0)
        return;   // a typed name that is no entity of the list
    // The item data holds the entity number, which is written to both the Code box and panel slot
    // 7.
    const int code = cmbCountry_->itemData(index).toInt();
    core_.Data1().setText(QsoField::Code, QString::number(code));
    core_.panel().setCountryLabel(7, QString::number(code));
    if (code > 0)
        replaceCountryInUser(cmbCountry_->itemText(index), true);
    showEntityByNumber(code);
    // The frame is hidden only after a successful change; an unknown name leaves it open.
    if (QFrame* f = frame("frameCountryCode"))
        f->hide();
}

void SearchPanels::checkWithClubLog()
{
    const QString call = entryText(QsoField::Callsign);
    // An empty date box means the query uses the current UTC time.
    const QDateTime when = entryText(QsoField::Date).isEmpty() ? Clock::nowUtc() : core_.qsoDateFromBoxes(false);
    const int n = GetClubLogEntity(call, when.date(), entryText(QsoField::STime));
    Prompter& p = Prompter::instance();
    // GetClubLogEntity returns 0 when it has no answer. The number is then left for the operator
    // to correct by hand.
    if (n == 0) {
        p.message(QStringLiteral("Correct Country Manually") + kCrLf + QStringLiteral("Failure - error in connection"));
        return;
    }
    // The code box is compared as trimmed text, so " 100 " matches 100 but "0100" does not.
    if (entryText(QsoField::Code).trimmed() == QString::number(n)) {
        p.message(QStringLiteral("Club Log agrees with Quorvane - Country is Correct"));
    } else {
        const QString name = GetCountryNameByCode(n);
        if (p.message(QStringLiteral("Club Log Indicates this country as ") + name + QStringLiteral(" : ")
                          + QString::number(n) + kCrLf + QStringLiteral("Do you wish to change to: ") + name
                          + QStringLiteral(" ?"),
                      QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
            return;
        core_.Data1().setText(QsoField::Code, QString::number(n));
        if (cmbCountry_) {
            const int at = cmbCountry_->findText(name, Qt::MatchFixedString);
            if (at >= 0)
                cmbCountry_->setCurrentIndex(at);
            else
                cmbCountry_->setEditText(name);
        }
        if (n > 0)
            replaceCountryInUser(name, true);
        showEntityByNumber(n);
        return;
    }
    // Reached only when Club Log agrees; the path labels are cleared.
    core_.panel().ClearPathLabels();
}

} // namespace qv
