/*
 * Watches a folder on a timer for the single-QSO ADIF hand-over file that FLDigi or JTAlert
 * writes, and logs that QSO through the entry window. load picks the folder and file name and
 * starts the timer. Each tick, Timer1_Timer calls ImportFile while a log is open. ImportFile reads
 * the file and waits for a whole record, judges the QSO, fills the entry boxes from its fields,
 * saves it and deletes the file. busy_ keeps ticks out while a save runs, and unfinished_ with
 * unfinishedSince_ time a file that stays without <EOR>. A file that cannot be logged is renamed
 * with .incomplete or .refused, so it is not tried again at every tick.
 */
#include "station/FileWatch.h"

#include "station/IntakeQueue.h"
#include "station/IntakeRule.h"
#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "entry/QsoFields.h"
#include "platform/Clock.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"
#include "exchange/AdifReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {
// findFile looks both names up without regard to letter case, so a file written as LASTQSO.ADI or
// log.adif is also taken.
const QString kJTAlertFile = QStringLiteral("lastqso.adi");
const QString kFLDigiFile = QStringLiteral("log.ADIF");

// A name made from data never leaves its folder.
bool safeSegment(const QString& s)
{
    // Guards the own callsign before it becomes a folder name: an empty text, ".", any slash or
    // backslash, and any "..", even inside a name such as "A..B", are refused.
    return !s.isEmpty() && !s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char('\\')) && s != QLatin1String(".") &&
           !s.contains(QLatin1String(".."));
}

// The file in the folder whatever its letter case.
QString findFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // An exact-case match is preferred; only when there is none is every file listed and compared
    // without case, so with both log.ADIF and log.adif present the exact one wins.
    const QStringList hits = dir.entryList({name}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    if (!hits.isEmpty())
        return dir.filePath(hits.first());
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    // Empty means no file this tick; the callers then return without doing anything.
    return QString();
}

// "x/temp" and "x/temp/" give the same folder text.
QString withSlash(const QString& p) { return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/'); }

// The file renamed beside itself with the suffix (and a number when that name
// is taken); the name it has now.
QString setAside(const QString& path, const QString& suffix)
{
    // For log.ADIF with suffix ".refused" the names tried are log.ADIF.refused, then
    // log.ADIF.refused1, log.ADIF.refused2 and so on, until one is free.
    QString aside = path + suffix;
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path + suffix + QString::number(n);
    // A failed rename returns the unchanged path, and waitForWholeRecord compares against that to
    // tell whether the file moved.
    return QFile::rename(path, aside) ? aside : path;
}
// The QSO of the hand-over file's record in the texts the entry window takes.
IntakeQso fileQso(const AdifRecord& rec, const IntakeOptions& o)
{
    // Every field value is trimmed before use.
    auto value = [&rec](const char* name) { return rec.value(QString::fromLatin1(name)).trimmed(); };
    IntakeQso q;
    q.call = value("CALL");
    q.dateText = value("QSO_DATE");
    const QDate date = ParseADIFDate(q.dateText);
    // The zero date counts as no date: q.date is then invalid, while dateText keeps the text as
    // sent.
    q.date = date == ZeroDate() ? QDate() : date;
    q.sTime = value("TIME_ON");
    q.eTime = value("TIME_OFF");
    // A missing or unreadable FREQ gives 0, and the band name's frequency is used instead; for
    // example, with no FREQ and BAND "20m", GetFreqFromADIFBand("20m") is used.
    const double mhz = ReadDecimal(value("FREQ")).value_or(0);
    q.band = intake::bandText(mhz > 0 ? mhz : GetFreqFromADIFBand(value("BAND")), o.addBandOnly);
    // A band name no plan knows is named as sent.
    if (q.band.isEmpty())
        q.band = value("BAND");
    // The submode the table knows, else the mode; one it knows neither of is named as sent.
    const QString sub = GetADIFMode(value("SUBMODE"), true).AdifSubMode;
    // SUBMODE is used only when it is sent and the table gives it a submode; otherwise the table's
    // mode for MODE is used.
    q.mode = !value("SUBMODE").isEmpty() && !sub.isEmpty() ? sub : GetADIFMode(value("MODE"), true).AdifMode;
    if (q.mode.isEmpty())
        q.mode = value("MODE").isEmpty() ? value("SUBMODE") : value("MODE");
    return q;
}

} // namespace

FileWatch::FileWatch(std::function<IntakeEntry*()> entry, QObject* parent) : QObject(parent), entry_(std::move(entry))
{
    // Nothing runs until load starts the timer. entry_ is called again at every tick, so the entry
    // window it returns may change between ticks.
    connect(&timer_, &QTimer::timeout, this, &FileWatch::Timer1_Timer);
}

QString FileWatch::fileName() const { return jtalert_ ? kJTAlertFile : kFLDigiFile; }

QString FileWatch::UserName(const IntakeSettings& s)
{
    // When the folder is not a directory the result is empty. load then stores an empty folder_,
    // and ImportFile returns false at every tick.
    const QString folder = !s.fldigiFolder.isEmpty() ? s.fldigiFolder : QDir::homePath() + QStringLiteral("/.fldigi/temp/");
    return QFileInfo(folder).isDir() ? withSlash(folder) : QString();
}

QString FileWatch::UserNameJTAlert(const IntakeSettings& s, const QString& ownCallsign)
{
    QString folder = s.jtalertFolder;
    // Without a setting, the folder is built under the Wine prefix (WINEPREFIX, else ~/.wine) from
    // the USER variable and the callsign, for example
    // ~/.wine/drive_c/users/<user>/AppData/Local/HamApps/<call>/logs/.
    if (folder.isEmpty()) {
        if (!safeSegment(ownCallsign))
            return QString();
        const QString user = qEnvironmentVariable("USER");
        const QString prefix = qEnvironmentVariable("WINEPREFIX", QDir::homePath() + QStringLiteral("/.wine"));
        folder = prefix + QStringLiteral("/drive_c/users/") + user + QStringLiteral("/AppData/Local/HamApps/") +
                 ownCallsign + QStringLiteral("/logs/");
    }
    if (QFileInfo(folder).isDir())
        return withSlash(folder);
    // Logged for a set folder as well as for a built one.
    ErrorLog(QStringLiteral("frmFileChangeNotify_sub_UsernameJTAlert folder NOT found: ") + folder, 0, QString());
    return QString();
}

void FileWatch::load(bool jtalert)
{
    jtalert_ = jtalert;
    loaded_ = true;
    // Clearing busy_ here lets a watch left busy, after a file that could not be deleted, take
    // files again once it is loaded again.
    busy_ = false;
    // JTAlert's start check changes the interval to 2000 ms; FLDigi keeps 5000 ms until the first
    // import attempt.
    timer_.setInterval(5000);
    if (jtalert) {
        folder_ = UserNameJTAlert(intakeSettings(), userConfig().identity.OperatorCallsign);
        // A file left from an earlier JTAlert session is dealt with before the first tick.
        checkfileexits(folder_);
    } else {
        folder_ = UserName(intakeSettings());
    }
    // The timer starts even with an empty folder.
    timer_.start();
}

void FileWatch::unload()
{
    // A second unload, or an unload before any load, does nothing.
    if (!loaded_)
        return;
    timer_.stop();
    loaded_ = false;
    // The indicator goes dark only when udpMarked is unset or reports that the WSJT-X intake does
    // not keep it lit.
    if (indicator && !(udpMarked && udpMarked()))
        indicator(false);
}

void FileWatch::checkfileexits(const QString& folder)
{
    // With no folder the interval stays as load set it, and the indicator is not lit.
    if (folder.isEmpty())
        return;
    const QString path = findFile(folder, kJTAlertFile);
    if (!path.isEmpty()) {
        // Without an ask callback the answer counts as No, and the leftover file is deleted.
        const bool yes = ask && ask(QStringLiteral("ATTENTION\nA single QSO already exists from a previous JT-Alert "
                                                   "session ('lastqso.adi')\nDo you want to import this QSO from "
                                                   "JT-Alert before starting the Logging Interface"),
                                    QStringLiteral("JT-Alert Log File"));
        // On Yes the file stays where it is, and the first tick imports it.
        if (!yes) {
            timer_.stop();
            if (!QFile::remove(path)) {
                ErrorLog(QStringLiteral("frmFileChangeNotify_sub_importfile: 0 File delete: ") + path +
                             QStringLiteral(" NOT Successful"),
                         0, QString());
                if (message)
                    message(QStringLiteral("Unable to Import File - see 'errorlog.txt' file"));
            }
        }
    }
    // These steps also run when no leftover file was found.
    timer_.setInterval(2000);
    timer_.start();
    if (indicator)
        indicator(true);
}

void FileWatch::waitForWholeRecord(IntakeEntry& entry, const QString& path, const QString& source)
{
    // A writer still at work changes the file; one that died leaves it as it
    // is, and the file would wait for ever without a word.
    const QFileInfo info(path);
    // The fingerprint is path|size|modification time, so any write by the writer changes it and
    // restarts the wait.
    const QString look = path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
                         QString::number(info.lastModified().toMSecsSinceEpoch());
    const QDateTime now = Clock::nowUtc();
    if (look != unfinished_) {
        unfinished_ = look;
        unfinishedSince_ = now;
        return;
    }
    // For example, a 400-byte file first seen at 12:00:00 and unchanged at every tick until
    // 12:00:30 is renamed with .incomplete at that tick.
    if (unfinishedSince_.secsTo(now) < kUnfinishedSeconds)
        return;
    // Cleared so that a new file at the same path starts its own wait.
    unfinished_.clear();
    const QString aside = setAside(path, QStringLiteral(".incomplete"));
    const QString told = source + QStringLiteral(" file ") + info.fileName() +
                         QStringLiteral(" has no whole record (<EOR>) after %1 s").arg(kUnfinishedSeconds) +
                         (aside != path ? QStringLiteral(": set aside as ") + QFileInfo(aside).fileName()
                                        : QStringLiteral(", and it cannot be set aside: remove it"));
    ErrorLog(QStringLiteral("frmFileChangeNotify_sub_importfile ") + path, 0, told);
    // The same text goes to the error log and to the entry window's message line.
    entry.setInfo(told);
}

void FileWatch::Timer1_Timer()
{
    // A tick that arrives while busy_ is set returns without looking at the file and without
    // emitting looked.
    if (busy_)
        return;
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    // The interval is changed only when no log is open; ImportFile's early returns keep the
    // current one.
    if (entry && entry->logOpen())
        ImportFile(fileName());
    else
        timer_.setInterval(5000);
    Q_EMIT looked();
}

bool FileWatch::ImportFile(const QString& name)
{
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    if (!entry || folder_.isEmpty())
        return false;
    const QString path = findFile(folder_, name);
    if (path.isEmpty())
        return false;
    const QString computer = computerName ? computerName() : QString();
    // The entry window holds a QSO its save refused: the file waits untouched,
    // without a refused save (and its message) at every tick.
    if (queue_ && queue_->holdsEntry())
        return false;
    // A stored QSO on screen: start a new record, take the file at a later tick.
    // An edit its save would refuse is left to the operator, without a box
    // at every tick.
    if (!entry->addingNew()) {
        if (entry->shownQsoSaves())
            entry->saveQSO(computer);
        return false;
    }
    QFile f(path);
    // A file that cannot be opened simply waits for a later tick.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    // After CR, tab and LF are removed, a file that ends in "<EOR>\r\n" still ends in <EOR> once
    // trimmed.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\n'));
    const QString source = jtalert_ ? QStringLiteral("JTAlert") : QStringLiteral("FLDigi");
    // The program may still be writing: only a whole record is taken.
    AdifRecord rec;
    // The <EOR> test ignores letter case (so "<eor>" also counts), and the text must also read as
    // one record.
    if (!text.trimmed().endsWith(QLatin1String("<EOR>"), Qt::CaseInsensitive) || !intake::readOneRecord(text, rec)) {
        waitForWholeRecord(*entry, path, source);
        return false;
    }
    // A whole record ends any wait begun on an earlier unfinished version.
    unfinished_.clear();
    IntakeQso qso = fileQso(rec, intakeSettings().options);
    const QsoRuleVerdict verdict = intake::judge(*entry, qso);
    if (!verdict.whole()) {
        // Refused at every tick otherwise: set aside for the operator.
        const QString aside = setAside(path, QStringLiteral(".refused"));
        intake::refuseQso(entry, source, QStringLiteral("frmFileChangeNotify_sub_importfile refused: ") + aside,
                          qso.call, verdict.words);
        return false;
    }
    const QString& call = qso.call;
    const QDate date = qso.date;
    // A QSO typed into the new record is saved first, not overwritten.
    if (!intake::savePending(*entry, computer)) {
        // The file stays; while the queue holds the entry, later ticks return early, until the
        // entry window's callsign is emptied.
        if (queue_)
            queue_->markHeld(source, call);
        return false;
    }

    // Set before the save, so ticks that arrive during it return at once.
    busy_ = true;
    const IntakeOptions& o = intakeSettings().options;
    ErrorTrap trap(QStringLiteral("frmFileChangeNotify_sub_importfile "));
    QString sentSerial, rcvdSerial, sentExchange, rcvdExchange;
    const bool ok = trap.run([&] {
        trap.step(5);
        intake::fillJudged(*entry, qso);
        // When intake::bandValue gives more than 30, the propagation box takes the propagation
        // list's text.
        if (intake::bandValue(*entry) > 30)
            entry->setText(QsoField::Prop, entry->propListText());
        for (const AdifValue& f : rec.fields) {
            const QString v = f.value.trimmed();
            if (v.isEmpty())
                continue;
            // Names are upper-cased, so "rst_sent" matches as well.
            const QString n = f.name.toUpper();
            if (n == QLatin1String("RST_SENT")) {
                entry->setText(QsoField::ReportOut, v);
            } else if (n == QLatin1String("STX")) {
                // A serial below 1 is dropped; text that is not a number reads as 0 and is dropped
                // too, while "007" is kept as sent.
                sentSerial = v.toInt() < 1 ? QString() : v;
            } else if (n == QLatin1String("STX_STRING")) {
                sentExchange = v;
            } else if (n == QLatin1String("RST_RCVD")) {
                entry->setText(QsoField::ReportIn, v);
            } else if (n == QLatin1String("SRX")) {
                rcvdSerial = v.toInt() < 1 ? QString() : v;
            } else if (n == QLatin1String("SRX_STRING")) {
                rcvdExchange = v;
            } else if (n == QLatin1String("TX_PWR")) {
                entry->setText(QsoField::Pwr, v);
            } else if (n == QLatin1String("GRIDSQUARE")) {
                // The grid goes in front of the remarks unless it reads "RR73"; for example, JO62
                // with remarks "tnx" gives "JO62 tnx".
                if (v.trimmed().compare(QLatin1String("RR73"), Qt::CaseInsensitive) != 0)
                    entry->setText(QsoField::Remarks, QString(v + QLatin1Char(' ') + entry->text(QsoField::Remarks)).trimmed());
            } else if (n == QLatin1String("NAME") || n == QLatin1String("QTH") || n == QLatin1String("NOTES") ||
                       n == QLatin1String("COMMENTS")) {
                // When both options are on, the User box wins (joined within 30 characters);
                // otherwise the Remarks box is used (joined within 64).
                if (o.addInfoToUser)
                    entry->setText(QsoField::User, intake::joinInfo(entry->text(QsoField::User).trimmed(), v.trimmed(), 30));
                else if (o.addInfoToRemarks)
                    entry->setText(QsoField::Remarks,
                                   intake::joinInfo(entry->text(QsoField::Remarks).trimmed(), v.trimmed(), 64));
            } else if (n == QLatin1String("DXCC")) {
                if (v.toInt() > 0)
                    entry->setText(QsoField::Code, v);
            }
        }
        trap.step(7);
        auto addTo = [&](int field, const QString& serial, const QString& exchange) {
            // A serial wins over an exchange, and an exchange is added only when it is shorter
            // than 6 characters. For example, ReportIn "599" with SRX 12 gives "599 12", and with
            // only SRX_STRING "NY" it gives "599 NY".
            const QString extra = !serial.isEmpty() ? serial : (exchange.size() < 6 ? exchange : QString());
            if (!extra.isEmpty())
                entry->setText(field, QString(entry->text(field) + QLatin1Char(' ') + extra).trimmed());
        };
        addTo(QsoField::ReportIn, rcvdSerial, rcvdExchange);
        addTo(QsoField::ReportOut, sentSerial, sentExchange);
        // With no TX_PWR field, the power list's text is used.
        if (entry->text(QsoField::Pwr).isEmpty())
            entry->setText(QsoField::Pwr, entry->powerListText());
        // The country is looked up from the callsign at midnight of the QSO date only when no DXCC
        // code above 0 came and the prefix auto check is on; a call not found gets "0".
        if (entry->text(QsoField::Code).toInt() < 1 && entry->prefixAuto()) {
            const CountryInfo info = entry->resolve(entry->text(QsoField::Callsign), QDateTime(date, QTime(0, 0)), 0,
                                                    false, QString());
            entry->setText(QsoField::Code, info.Found ? QString::number(info.Code) : QStringLiteral("0"));
        }
        trap.step(8);
        entry->saveQSO(computer);
    });
    if (!ok) {
        // The file stays, and the import is tried again after 1 s with busy_ cleared.
        timer_.setInterval(1000);
        busy_ = false;
        return false;
    }
    // Deleted without the shell; a file that cannot be deleted stops the watch,
    // so the same QSO is not logged twice.
    if (!QFile::remove(path)) {
        ErrorLog(QStringLiteral("frmFileChangeNotify_sub_importfile: 0 File delete: ") + path +
                     QStringLiteral(" NOT successful"),
                 0, QString());
        // busy_ stays set here, so every later tick returns at once until load runs again.
        timer_.stop();
        return true;
    }
    busy_ = false;
    // After a logged and deleted file, the watch looks again every second.
    timer_.setInterval(1000);
    return true;
}

} // namespace qv
