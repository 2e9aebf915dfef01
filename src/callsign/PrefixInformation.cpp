/*
 * Holds the prefix information window's state in one process-wide model and carries out its
 * handlers. These handlers load the setting and the cty.xml file's date, switch the Club Log
 * country file on or off, build the download address, and poll for a newer file after a download.
 * Settings go through readSetting and writeSetting, which default to the INI store. The browser,
 * the window and the call tester are reached only through hooks that are called when installed.
 * txtFileDate is the shared record of the file's age: it is written as "yyyy-MM-dd HH:mm:ss" and
 * parsed back by fileDate. Each window handler ends with notify so the window reads the fields
 * again.
 */
#include "callsign/PrefixInformation.h"

#include "callsign/ClubLogCountryFile.h"
#include "callsign/PrefixState.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/SettingsSecrets.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace qv {

namespace {

const QString kLogOptions = QStringLiteral("LOGOPTIONS");
const QString kUser = QStringLiteral("USER");

QString ctyPath()
{
    return ProgramFolder::path(QStringLiteral("Data/cty.xml"));
}

} // namespace

PrefixInformation& prefixInformation()
{
    // A function-local static, built on the first call and shared by every caller.
    static PrefixInformation model;
    return model;
}

QString PrefixInformation::defaultClublogXMLURL()
{
    return QStringLiteral("https://cdn.clublog.org/cty.php?api=");
}

PrefixInformation::PrefixInformation()
{
    // The hooks take the section first; GetINIValue takes the key before the section, and
    // SetINIValue takes the value first with an empty fourth argument.
    readSetting = [](const QString& section, const QString& key) { return GetINIValue(key, section); };
    writeSetting = [](const QString& section, const QString& key, const QString& value) {
        SetINIValue(value, key, section, QString());
    };
}

bool PrefixInformation::fileDate(QDateTime* when) const
{
    // Empty or differently shaped text gives an invalid date, so the result is false.
    const QDateTime d = QDateTime::fromString(txtFileDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (when)
        *when = d;
    return d.isValid();
}

void PrefixInformation::applyAgeRule()
{
    QDateTime when;
    // With no known file date, download is allowed.
    if (!fileDate(&when)) {
        Command3Enabled = true;
        return;
    }
    // A file dated two days and one minute back counts as old: the message is shown and download
    // is enabled. Anything newer disables it.
    if (when.addDays(2) < Clock::nowLocal()) {
        lblInfo = QStringLiteral("TIME TO UPDATE CTY.XML FILE");
        Command3Enabled = true;
    } else {
        Command3Enabled = false;
    }
}

void PrefixInformation::formLoad()
{
    // A failure ends the load with its number on the window; it is not logged.
    try {
        loadSteps();
    } catch (const QvError& e) {
        lblInfo = QStringLiteral("ERROR OCCCURED ") + QString::number(e.number());
    } catch (const std::exception&) {
        lblInfo = QStringLiteral("ERROR OCCCURED ") + QString::number(5);
    }
    notify();
}

void PrefixInformation::loadSteps()
{
    // Download starts off disabled; applyAgeRule at the end decides.
    Command3Enabled = false;
    if (TextToBoolean(readSetting(kLogOptions, QStringLiteral("UsePrefixXML")))) {
        // Ticking through setUsePrefixXML also writes "1" back and loads the file.
        setUsePrefixXML(true);
    } else {
        chkUsePrefixXML = false;
        Timer1Enabled = false;
    }
    const QString path = ctyPath();
    if (QFileInfo::exists(path)) {
        // Formatted exactly as fileDate parses it.
        txtFileDate = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (chkUsePrefixXML) {
            LoadCtyXML();
            chkUsePrefixXMLEnabled = true;
            Command2Enabled = true;
            Frame3Visible = false;
            Frame2Caption = QStringLiteral("Quorvane Prefix Database DISABLED");
        } else {
            Command2Enabled = false;
            lblInfo = QStringLiteral("CTY.XML Not Enabled");
            chkUsePrefixXMLEnabled = true;
            Frame3Visible = true;
            Frame2Caption = QStringLiteral("Quorvane Prefix Database ENABLED");
            Frame1Caption = QStringLiteral("Club Log Prefix XML DISABLED");
        }
    } else {
        chkUsePrefixXMLEnabled = false;
        Command2Enabled = false;
        // A stored tick with no file is unticked, and "0" is saved.
        if (chkUsePrefixXML)
            setUsePrefixXML(false);
        lblInfo = QStringLiteral("CTY.XML file missing");
        Frame2Caption = QStringLiteral("Quorvane Prefix Database ENABLED");
        Frame1Caption = QStringLiteral("Club Log Prefix XML DISABLED");
        Frame3Visible = true;
    }
    txtClubLogAPIuserID = clubLogApiKey();
    QString url = readSetting(kUser, QStringLiteral("ClublogXMLURL"));
    // Backslashes in a stored address are turned into slashes before use.
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty setting falls back to the default address.
    txtClubLogXMLURL = url.isEmpty() ? defaultClublogXMLURL() : url;
    applyAgeRule();
}

void PrefixInformation::setUsePrefixXML(bool ticked)
{
    chkUsePrefixXML = ticked;
    writeSetting(kLogOptions, QStringLiteral("UsePrefixXML"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    if (ticked) {
        // A file that does not load unticks the switch: the note stays shown.
        Frame3Visible = !LoadCtyXML();
    } else {
        // Unticking releases the loaded country file and shows the local time again.
        releaseCountryFile();
        Frame3Visible = true;
        Frame2Caption = QStringLiteral("Quorvane Prefix Database ENABLED");
        Frame1Caption = QStringLiteral("Club Log Prefix XML DISABLED");
        if (unloadCallTester)
            unloadCallTester();
        lblInfo = QStringLiteral("CTY.XML Not Enabled");
        Command2Enabled = false;
        prefixState().display.setLocaltimeVisible(true);
    }
    notify();
}

QUrl PrefixInformation::downloadUrl() const
{
    QUrl url(txtClubLogXMLURL.trimmed());
    QUrlQuery query(url);
    // The key is a query value, percent-encoded, not text glued to the address.
    query.removeAllQueryItems(QStringLiteral("api"));
    query.addQueryItem(QStringLiteral("api"), txtClubLogAPIuserID.trimmed());
    // With ".GZ" selected no zip item is added.
    if (zipSelected)
        query.addQueryItem(QStringLiteral("zip"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

void PrefixInformation::downloadXML()
{
    // Club Log serves its country file only with an application key: without
    // one the browser would only show Club Log's refusal.
    if (txtClubLogAPIuserID.trimmed().isEmpty())
        txtClubLogAPIuserID = clubLogApiKey();
    // The key is still empty after it was read from the settings again.
    if (txtClubLogAPIuserID.isEmpty()) {
        lblInfo = QStringLiteral("NO CLUB LOG KEY");
        notify();
        Prompter::instance().message(QStringLiteral("NO CLUB LOG KEY") + QChar(13)
                                         + QStringLiteral("Club Log sends its country file only with an application key.")
                                         + QChar(13)
                                         + QStringLiteral("Enter the key under Options, Settings, Club Log \"Application key\"."),
                                     QString(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The switch is unticked and saved as "0" before the browser opens; pollTick ticks it again
    // once a newer file appears.
    setUsePrefixXML(false);
    const QUrl url = downloadUrl();
    // Only http and https addresses reach the browser, but the poll below starts in either case.
    if (openBrowser && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        openBrowser(url, QStringLiteral("Download Club Log XML File"));
    // Off then on restarts the poll with a zero count.
    Timer1Enabled = false;
    PollTicks = 0;
    Timer1Enabled = true;
    notify();
}

void PrefixInformation::pollTick()
{
    ++PollTicks;
    const QString path = ctyPath();
    QDateTime known;
    // Both the file and a parseable known date are needed; otherwise this tick only counts.
    if (QFileInfo::exists(path) && fileDate(&known)) {
        const QDateTime modified = QFileInfo(path).lastModified();
        // The format is fixed-width, largest field first, so text order is time order; a time
        // equal to the second counts as unchanged.
        if (modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) > known.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) {
            // Ticking the switch loads the new file; it is only reported as taken
            // in when it did load. A file that does not parse leaves "ERROR
            // CTY.XML" and the switch off, and the poll goes on for a newer one.
            setUsePrefixXML(true);
            if (showWindow)
                showWindow();
            if (CountryFileLoaded()) {
                chkUsePrefixXML = true;
                lblInfo = QStringLiteral("UPDATE COMPLETE");
                // Set to 239, the count passes 240 on the second tick after this one, and the poll
                // ends there.
                PollTicks = 239;
                Command3Enabled = false;
            } else {
                // The old file's age must not talk over the failure.
                txtFileDate = modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                chkUsePrefixXML = false;
                lblInfo = QStringLiteral("ERROR CTY.XML");
            }
        }
    }
    // After 240 ticks without a stop, the timer is switched off and the count reset.
    if (PollTicks > 240) {
        Timer1Enabled = false;
        PollTicks = 0;
    }
    notify();
}

void PrefixInformation::showFromOutside()
{
    if (showWindow)
        showWindow();
    if (QFileInfo::exists(ctyPath())) {
        // The file exists, so the switch is enabled, with a prompt when it was disabled before.
        if (!chkUsePrefixXMLEnabled) {
            lblInfo = QStringLiteral("Enable Club Log Prefix XML");
            chkUsePrefixXMLEnabled = true;
        }
    } else {
        lblInfo = QStringLiteral("CTY.XML file missing");
        chkUsePrefixXMLEnabled = false;
    }
    notify();
}

} // namespace qv
