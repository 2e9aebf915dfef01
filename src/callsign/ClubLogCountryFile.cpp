/*
 * Keeps one parsed cty.xml document, its index and a loaded flag as function-local statics shared
 * by every caller. loadCountryFile clears all three before parsing, so a failed load never leaves
 * an older index in place. LoadCtyXML loads the file from the program folder and writes the
 * outcome into the prefix information state and the country display, then notifies. GetXMLData
 * copies the index counts into that state.
 */
#include "callsign/ClubLogCountryFile.h"

#include "callsign/PrefixInformation.h"
#include "callsign/PrefixState.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace qv {

namespace {

bool& loadedFlag()
{
    // Created on first use and shared by every function here; only loadCountryFile and
    // releaseCountryFile change it.
    static bool loaded = false;
    return loaded;
}

// The busy pointer while the file is read, restored on every way out.
class BusyPointer {
public:
    BusyPointer()
    {
        // The override cursor is set only under a GUI application; active_ records this, so the
        // destructor restores the cursor only when one was set.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            active_ = true;
        }
    }
    ~BusyPointer()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool active_ = false;
};

} // namespace

pugi::xml_document& CountryFileDocument()
{
    static pugi::xml_document doc;
    return doc;
}

bool CountryFileLoaded()
{
    return loadedFlag();
}

namespace {
ClubLogIndex& fileIndex()
{
    static ClubLogIndex i;
    return i;
}
} // namespace

const ClubLogIndex& CountryFileIndex()
{
    return fileIndex();
}

bool CountryFileInUse()
{
    // Club Log look-up counts as in use only when a file is loaded and the operator's option is
    // ticked.
    return loadedFlag() && prefixInformation().chkUsePrefixXML;
}

void releaseCountryFile()
{
    CountryFileDocument().reset();
    fileIndex().clear();
    loadedFlag() = false;
}

bool loadCountryFile(const QString& path, QString* error)
{
    pugi::xml_document& doc = CountryFileDocument();
    doc.reset();
    fileIndex().clear();
    loadedFlag() = false;
    const QByteArray native = QFile::encodeName(path);
    const pugi::xml_parse_result result = doc.load_file(native.constData());
    // Success needs both a clean parse and a clublog root element, so a well-formed file with any
    // other root still fails.
    if (!result || !doc.child("clublog")) {
        const QString why = result ? QStringLiteral("no <clublog> root element")
                                   : QStringLiteral("%1 at byte %2").arg(QString::fromUtf8(result.description()))
                                         .arg(qlonglong(result.offset));
        if (error)
            *error = QStringLiteral("The country file %1 cannot be read: %2").arg(path, why);
        // The document is emptied again so a partly read or wrong file is not kept in memory.
        doc.reset();
        return false;
    }
    // The index is built only after the root check, and the flag is set last, so CountryFileLoaded
    // is true only when the index is ready.
    fileIndex().build(doc);
    loadedFlag() = true;
    return true;
}

bool LoadCtyXML()
{
    BusyPointer busy;
    PrefixInformation& info = prefixInformation();
    CountryDisplay& display = prefixState().display;
    // Released first, so a missing or bad file leaves nothing loaded.
    releaseCountryFile();
    const QString path = ProgramFolder::path(QStringLiteral("Data/cty.xml"));
    if (!QFileInfo::exists(path)) {
        info.lblInfo = QStringLiteral("File CTY.XML Missing");
        info.notify();
        return false;
    }
    QString error;
    const bool loaded = loadCountryFile(path, &error);
    if (loaded) {
        info.windowEnabled = true;
        info.Command2Enabled = true;
        info.lblInfo = QStringLiteral("CTY.XML Enabled");
        info.Frame2Caption = QStringLiteral("Quorvane Prefix Database DISABLED");
        info.Frame1Caption = QStringLiteral("Club Log Prefix XML ENABLED");
        // Called only after a good load, so the counts describe the new index.
        GetXMLData();
        info.txtFileDate = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        display.setLocaltimeVisible(false);
    } else {
        // Always written: a damaged country file must not pass unnoticed.
        ErrorLog(QStringLiteral("Func_LoadCtyXML"), 0, error);
        info.lblInfo = QStringLiteral("ERROR CTY.XML");
        info.Frame2Caption = QStringLiteral("Quorvane Prefix Database ENABLED");
        info.Frame1Caption = QStringLiteral("Club Log Prefix XML DISABLED");
        const bool wasOn = info.chkUsePrefixXML;
        // The setting is written, and the warning shown, only when the option was on; a file that
        // fails while the option is already off changes no setting.
        if (wasOn)
            info.writeSetting(QStringLiteral("LOGOPTIONS"), QStringLiteral("UsePrefixXML"), QStringLiteral("0"));
        info.chkUsePrefixXML = false;
        // The operator chose Club Log look-up: its silent loss would change
        // every country found from here on.
        if (wasOn)
            Prompter::instance().message(
                error + QStringLiteral(".\r\n\r\nClub Log look-up has been turned off: countries are found in the "
                                       "prefix database until a sound cty.xml is loaded and \"Use Callsign XML lookup\" "
                                       "is ticked again (Prefix Database Information window)."),
                QStringLiteral("Club Log look-up turned off"), QMessageBox::Ok, QMessageBox::Warning);
        info.txtFileDateVisible = false;
        info.countsVisible = false;
        display.setLocaltimeVisible(true);
    }
    QDateTime when;
    // The age rule runs only when fileDate gives a date; otherwise when stays a null QDateTime for
    // the callback.
    if (info.fileDate(&when))
        info.applyAgeRule();
    // The callback runs only after a good load, and only when one has been set.
    if (loaded && info.countryFileLoaded)
        info.countryFileLoaded(when, info.Command3Enabled);
    info.notify();
    return loaded;
}

void GetXMLData()
{
    PrefixInformation& info = prefixInformation();
    ErrorTrap trap(QStringLiteral("Func_GetXMLData "));
    trap.run([&] {
        // Entities have a <prefix> child too: the index counts only the records.
        const ClubLogIndex& ix = fileIndex();
        info.lblPrefixCount = QString::number(ix.prefixCount);
        info.lblExceptionCount = QString::number(ix.exceptionCount);
        info.lblZoneExceptionCount = QString::number(ix.zoneExceptionCount);
        // The counts and the file date are shown only after all three labels have been filled.
        info.countsVisible = true;
        info.txtFileDateVisible = true;
    });
}

} // namespace qv
