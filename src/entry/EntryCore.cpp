#include "entry/EntryCore.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "entry/EntryContext.h"
#include "entry/LogTableModel.h"
#include "platform/LineEnds.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QDir>
#include <QFileInfo>

#include "quorvane_config.h"

namespace qv {

namespace {

// The main-window commands that work on the open log.
const char* const kLogCommands[] = {"mnuLCR", "mnuSearch3", "mnuSearch0", "mnuExport", "Toolbar1_Button6", "mnuTopReports",
                                    "Import", "mnuStationLocation", "mnuBackuplog", "mnuFileSearchnReplace",
                                    "mnuLoTWManager", "mnuLogMaintenance", "mnuFindDuplicates",
                                    "mnuDXCCBandDisplay", "mnuDXCCDisplay0"};
const char* const kPrintCommands[] = {"FilePrintlog", "FilePrintQSL", "FilePrintSearch"};

} // namespace

EntryCore::EntryCore(LogDatabaseService* logDatabases, EntryFrame* frame, CountryLookup* countries,
                     QsoFollowUps* followUps, QObject* parent)
    : QObject(parent), logDatabases_(logDatabases)
{
    if (!logDatabases_) {
        ownLogDatabases_ = std::make_unique<StandardLogDatabases>();
        logDatabases_ = ownLogDatabases_.get();
    }
    if (!frame) {
        ownFrame_ = std::make_unique<EntryFrame>();
        frame = ownFrame_.get();
    }
    if (!countries) {
        ownCountries_ = std::make_unique<CountryLookup>();
        countries = ownCountries_.get();
    }
    if (!followUps) {
        ownFollowUps_ = std::make_unique<QsoFollowUps>();
        followUps = ownFollowUps_.get();
    }
    frame_ = frame;
    countries_ = countries;
    followUps_ = followUps;
    model_ = new LogTableModel(&data1_, this);
    panel_.setBandSource([this] { return bandMHz(); });
    connect(&data1_, &BoundRecord::validate, this, &EntryCore::Data1_Validate);
    connect(&data1_, &BoundRecord::reposition, this, &EntryCore::Data1_Reposition);
    connect(&data1_, &BoundRecord::rowWritten, this, [this](const QVariant&, bool added) {
        if (added)
            ++addedRows_;
    });
    connect(&data1_, &BoundRecord::writeFailed, this, [this](double number, const QString& description) {
        reportWriteFailure(QStringLiteral("LOGFORM_Data1_Write"), number, description);
    });
    // The award registers follow the log: what the checks found for a QSO is
    // written once its row is, and nothing when it goes unsaved.
    connect(&data1_, &BoundRecord::rowWritten, this,
            [this](const QVariant& rowid, bool added) { awardChecks().qsoStored(*this, rowid, added); });
    connect(&data1_, &BoundRecord::typedQsoDropped, this, [this] { awardChecks().qsoDropped(); });
    connect(&data1_, &BoundRecord::typedQsoKept, this, [this] {
        frame_->showStatusMessage(QStringLiteral("The QSO being typed stays: save it or clear it first"));
    });
}

EntryCore::~EntryCore()
{
    // Leaving the window writes a changed stored record, as closing the data
    // control did; a new QSO is stored only by a save the operator asked for.
    disconnect(&data1_, &BoundRecord::reposition, this, nullptr);
    // The own station's look-up still waiting for the prefix table goes with the core.
    setOwnStationPending(nullptr);
    data1_.dropNew();
    data1_.close();
}

void EntryCore::setNotification(const QString& text)
{
    notification_ = text;
    Q_EMIT notificationChanged();
}

double EntryCore::bandMHz() const
{
    QString t = data1_.text(QsoField::Band).trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

QDateTime EntryCore::qsoDateFromBoxes(bool withStartTime) const
{
    const QDate d = data1_.parseDate(data1_.text(QsoField::Date));
    const QString st = data1_.text(QsoField::STime);
    if (!d.isValid())
        return QDateTime(QDate::currentDate(), QTime(0, 0));
    if (withStartTime && st.size() == 4) {
        const QTime t(st.left(2).toInt(), st.right(2).toInt());
        return QDateTime(d, t.isValid() ? t : QTime(0, 0));
    }
    return QDateTime(d, QTime(0, 0));
}

bool EntryCore::contestMode() const
{
    return frame_->isMenuChecked(QStringLiteral("mnuContestslick")) || frame_->isMenuChecked(QStringLiteral("mnuContestPlus"));
}

// A QSO that cannot be written is never lost in silence: the operator is told,
// and the trap that caught it has logged it whatever the logging switch says.
void EntryCore::reportWriteFailure(const QString& label, double number, const QString& description)
{
    Q_UNUSED(label);
    Prompter::instance().message(QStringLiteral("QSO NOT SAVED") + kCr + QStringLiteral("Error # ")
                                     + QString::number(number) + QStringLiteral(" : ") + description,
                                 QStringLiteral("LOG"), QMessageBox::Ok, QMessageBox::Critical);
}

// ---- The log list -------------------------------------------------------------------

void EntryCore::tablenameClick(int index)
{
    tableIndex_ = index;
    if (QString::number(index) != tableTag_)
        DisableInput();
    Q_EMIT tablesChanged();
}

void EntryCore::flasherTick()
{
    if (flasherInterval_ == 0)
        return;
    if (flasherTag_ != QLatin1String("1"))
        tableRed_ = !tableRed_;
    else
        flasherTag_ = QStringLiteral("0");
    Q_EMIT flasherChanged();
}

void EntryCore::SetLogDatabase(const QString& fileName)
{
    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_SetLogDatabase"));
    trap.run([&] {
        frame_->unloadLoTWManager();
        userConfig().LogDatabaseName = fileName;
        if (fileName.size() > 4) {
            logContext().LogFolderName = fileName.left(fileName.size() - 4);
            const bool hasDxcc = QFileInfo::exists(ProgramFolder::path(
                QStringLiteral("Logs/") + logContext().LogFolderName + QStringLiteral("/DXCC.MDB")));
            frame_->setMenuEnabled(QStringLiteral("mnuDXCCAuto"), hasDxcc);
            frame_->setMenuEnabled(QStringLiteral("chkDXCC"), hasDxcc);
            frame_->setMenuEnabled(QStringLiteral("Command4"), hasDxcc);
            if (!hasDxcc)
                frame_->setMenuChecked(QStringLiteral("mnuDXCCAuto"), false);
            checkAwardDatabases();
        }
        GetTable();
        DisableInput();
        flasherInterval_ = 500;
        Q_EMIT flasherChanged();
    });
    if (trap.failed())
        Prompter::instance().message(QStringLiteral("Error in selecting Log database error # ")
                                     + QString::number(trap.errorNumber()));
}

void EntryCore::closeLogDatabase()
{
    ErrorTrap trap(QStringLiteral("Sub_closeLogDatabase"));
    trap.run([&] {
        // The file is about to be replaced: a QSO its save refused (told
        // already) cannot stay bound to it.
        if (!data1_.close()) {
            data1_.dropNew();
            data1_.close();
        }
    });
    DisableInput();
    logContext().LogTableName.clear();
    tableIndex_ = -1;
    Q_EMIT tablesChanged();
}

void EntryCore::GetTable()
{
    const QString name = userConfig().LogDatabaseName;
    const QString path = ProgramFolder::path(QStringLiteral("Logs/") + name);
    if (name.isEmpty() || !QFileInfo::exists(path))
        return;
    ErrorTrap trap(QStringLiteral("Sub_GetTable"));
    trap.run([&] { data1_.close(); });
    frame_->setStatusPanel(1, path + QStringLiteral("  LOAD LOG"));
    tables_.clear();
    tableError_.clear();
    if (!trap.run([&] { tables_ = logDatabases_->logTables(path); })) {
        // The operator learns what is wrong with the file; nothing is done to it.
        const int n = int(trap.errorNumber());
        QString why;
        if (n == JetError::UnrecognizedFormat)
            why = QStringLiteral("The file is damaged or is not a log database.");
        else if (n == JetError::ReadOnlyDatabase)
            why = QStringLiteral("The file or the Logs folder is read-only: nothing can be saved to it.");
        else if (n == JetError::RecordLocked || n == JetError::CouldNotOpen)
            why = QStringLiteral("The file is locked by another program, or may not be read.");
        else
            why = QStringLiteral("The file cannot be read.");
        tableError_ = QStringLiteral("LOG DATABASE CANNOT BE OPENED") + kCr + QDir::toNativeSeparators(path) + kCr + why
            + kCr + QStringLiteral("Error # ") + QString::number(n) + QStringLiteral(" : ") + trap.errorDescription()
            + kCr + QStringLiteral("The file has not been changed.");
        Prompter::instance().message(tableError_, QString(), QMessageBox::Ok, QMessageBox::Critical);
    }
    tableIndex_ = int(tables_.size()) - 1;
    Q_EMIT tablesChanged();
}

// ---- LOAD -----------------------------------------------------------------------------

void EntryCore::normaliseSortSettings()
{
    LogOptions& o = userConfig().options;
    static const char* const keep[] = {"Callsign", "STIME", "ETime", "Band", "MODE", "RIn", "ROut", "Remarks",
                                       "User", "QSLOut", "QSLIn", "Prop", "QSONo"};
    QString field = QStringLiteral("DATE, STIME, QSONo");
    for (const char* k : keep)
        if (o.LogSortField.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            field = o.LogSortField;
    if (o.LogSortField.compare(QLatin1String("Power"), Qt::CaseInsensitive) == 0
        || o.LogSortField.compare(QLatin1String("PWR"), Qt::CaseInsensitive) == 0)
        field = QStringLiteral("PWR");
    o.LogSortField = field;
    if (o.LogSortDirection.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0
        && o.LogSortDirection.compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0)
        o.LogSortDirection = QStringLiteral("ASC");
    if (o.LookupSortDirection.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
        o.LookupSortDirection = QStringLiteral("DESC");
}

// The log table in its sort order. "RIn" and "ROut" name the report fields.
std::unique_ptr<Recordset> EntryCore::openLog(const DatabasePtr& db, const QString& table)
{
    const LogOptions& o = userConfig().options;
    const QString dir = o.LogSortDirection.toUpper();
    QString field = o.LogSortField;
    if (field.compare(QLatin1String("RIn"), Qt::CaseInsensitive) == 0)
        field = QStringLiteral("ReportIn");
    else if (field.compare(QLatin1String("ROut"), Qt::CaseInsensitive) == 0)
        field = QStringLiteral("ReportOut");
    QString order;
    if (field == QLatin1String("DATE, STIME, QSONo"))
        order = QStringLiteral("Date ") + dir + QStringLiteral(", STime ASC, QSONo");
    else
        order = field + QLatin1Char(' ') + dir;
    try {
        return Recordset::openTable(db, table, order);
    } catch (const QvError& e) {
        if (int(e.number()) != JetError::SyntaxError)
            throw;
    }
    return Recordset::openTable(db, table, field + QLatin1Char(' ') + dir);
}

void EntryCore::LOAD()
{
    Prompter& prompt = Prompter::instance();
    // 1. A typed QSO is not dropped without asking.
    if (data1_.holdsTypedQso()) {
        if (prompt.message(QStringLiteral("ENTERED QSO IS NOT SAVED SAVE NOW?"), QString(),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes) {
            // The one save: the rule of a whole QSO, the write and every
            // follow-up (uploads, remote copy, hand-over). A save refused or
            // failed keeps the QSO on screen and the log as it is.
            QString locator;
            saveQSO(logContext().LocalComputerName, locator);
            if (data1_.holdsTypedQso()) {
                // The log stays bound with the QSO on screen; rows written to
                // it meanwhile (an import's) are shown and counted all the same.
                data1_.refresh();
                showRecordCount();
                return;
            }
        } else {
            for (int f = 0; f < QsoField::Count; ++f)
                data1_.setText(f, QString(), false);
            awardChecks().qsoDropped();
        }
    }
    // 2.
    const QString log = tables_.value(tableIndex_);
    // The reason the database could not be read was told when it was chosen.
    if (log.isEmpty() && !tableError_.isEmpty())
        return;
    if (log.isEmpty()) {
        prompt.message(QStringList{QStringLiteral("No LOG available!"),
                                   QStringLiteral("Select a Log database using 'Change/Select Database' button''"),
                                   QStringLiteral("If still no Log available"),
                                   QStringLiteral("'Menu/File/New log' - 'ADD LOG'")}
                           .join(kCr));
        return;
    }
    ErrorTrap trap(QStringLiteral("LOGFORM_command1_LOAD"));
    LogContext& ctx = logContext();
    const QString dbPath = ProgramFolder::path(QStringLiteral("Logs/") + userConfig().LogDatabaseName);
    bool remoteEndedLoad = false;
    const bool ok = trap.run([&] {
        trap.step(3);
        DisableInput();
        normaliseSortSettings();
        frame_->keepGridColumns();
        frame_->unloadLoTWManager();
        ctx.LogTableName = log;
        trap.step(8);
        if (!logDatabases_->fieldExists(dbPath, log, QStringLiteral("Code"))) {
            prompt.message(QStringList{QStringLiteral("SELECTED DATABASE IS OLDER VERSION - UPDATE"),
                                       QStringLiteral(" BACKING UP LOG FIRST"), QString(),
                                       QStringLiteral("W A R N I N G"), QString(),
                                       QStringLiteral("UPDATED LOG DATABASES WILL ONLY WORK WITH Quorvane V5 ONWARDS")}
                               .join(kCrLf));
            // The upgrade rewrites the log table: it runs only with a copy of the
            // log made first.
            if (!logDatabases_->backupLog(log)) {
                prompt.message(QStringLiteral("LOG NOT UPDATED - the back-up failed, the log is unchanged"),
                               QString(), QMessageBox::Ok, QMessageBox::Critical);
                ctx.LogTableName.clear();
                return;
            }
            tables_.clear();
            tableIndex_ = -1;
            Q_EMIT tablesChanged();
            data1_.close();
            prompt.message(QStringLiteral("UPDATING TO NEW LOG DATABASE FORMAT"));
            logDatabases_->addCodeField(dbPath, log);
            return;
        }
        trap.step(9);
        checkLogFields(dbPath, log);
        trap.step(10);
        const DatabasePtr db = Database::open(dbPath);
        // Every save is a commit that must be on disk before the next QSO; a
        // write-ahead log does that with one flush instead of four.
        db->useWriteAheadLog();
        const QString table = db->tableName(log);   // the stored spelling; refuses an unknown name
        data1_.setDateFormat(userConfig().options.LogDateFormat);
        if (!data1_.bind(openLog(db, table)))
            throw QvError(JetError::OperationNotSupported, QStringLiteral("The current record could not be left"));
        trap.step(11);
        checkAwardDatabases();
        trap.step(12);
        flasherInterval_ = 0;
        flasherTag_ = QStringLiteral("1");
        tableRed_ = false;
        Q_EMIT flasherChanged();
        frame_->logBound(userConfig().options.LogGridFontSize.toInt());
        trap.step(15);
        if (data1_.recordCount() > 0)
            data1_.moveLast();
        data1_.addNew();
        trap.step(17);
        frame_->addUserTables(ProgramFolder::path(QStringLiteral("Logs/") + ctx.LogFolderName + QStringLiteral("/USER.MDB")));
        EnableInput();
        trap.step(19);
        loadStationLocation();
        trap.step(20);
        const StationPosition& st = stationPosition();
        const QStringList version = QStringLiteral(QUORVANE_VERSION).split(QLatin1Char('.'));
        frame_->setTitle(MainCaption(version.value(0) + QLatin1Char('.') + version.value(1),
                                     userConfig().identity.OperatorName, userConfig().identity.OperatorCallsign,
                                     ctx.StationCallsign, st.StationLocator));
        frame_->setMenuVisible(QStringLiteral("mnuDXAtlas"), true);
        trap.step(21);
        // The remote log is checked against the loaded one; when the operator
        // was asked about an unreachable server the load ends there.
        if (followUps_->remoteCopyOn() && !followUps_->remoteLoadCheck(ctx.LogTableName))
            remoteEndedLoad = true;
        Q_EMIT notificationChanged();
        if (remoteEndedLoad)
            return;
        trap.step(23);
        showFileInStatusBar();
        frame_->setStatusPanel(2, QStringLiteral("Records: ") + QString::number(data1_.recordCount()));
    });
    if (remoteEndedLoad)
        return;
    if (!ok) {
        if (int(trap.errorNumber()) == JetError::UnrecognizedFormat)
            prompt.message(QStringLiteral(" ERROR ") + QString::number(trap.errorNumber()) + QLatin1Char(' ')
                           + trap.errorDescription() + kCr
                           + QStringList{QStringLiteral("The log database ") + QDir::toNativeSeparators(dbPath)
                                             + QStringLiteral(" is damaged: parts of it cannot be read as a database."),
                                         QStringLiteral("There is a Problem with this Log Database"),
                                         QStringLiteral("Attempt Repair (menu/File/Maintenance/File Maintenance)"),
                                         QStringLiteral("OR Restore Log Database from back-up media")}
                                 .join(kCr));
        return;
    }
    Q_EMIT focusRequested(QStringLiteral("CallsignText"));
}

void EntryCore::showFileInStatusBar()
{
    if (logContext().LogTableName.isEmpty())
        return;
    const QString path = ProgramFolder::path(QStringLiteral("Logs/") + userConfig().LogDatabaseName);
    const QString remote = followUps_->remoteTarget();
    frame_->setStatusPanel(1, QStringLiteral("File: ") + path
                                  + (remote.isEmpty() ? QString() : QStringLiteral("   Remote logging to: ") + remote));
}

void EntryCore::loadStationLocation()
{
    LogContext& ctx = logContext();
    StationPosition& st = stationPosition();
    const StationLocationFields slf = checkSL ? checkSL(userConfig().LogDatabaseName, ctx.LogTableName)
                                              : StationLocationFields();
    ctx.StationLocationName = slf.OperatorName;
    ctx.StationCallsign = slf.StationCallsign;
    ctx.TqslLocationName = slf.LoTWLocation;
    QString& home = userConfig().identity.HomeLocator;
    home = home.trimmed();
    if (CheckValidLocator(home).isEmpty())
        home = QStringLiteral("JO00AA");
    st.HomeLocator = home;
    // Written by hand in the settings or the station-location file, a locator may
    // carry blanks or lower-case letters ("JO62qm"); it still names the station.
    st.StationLocator = (slf.Locator.trimmed().isEmpty() ? home : slf.Locator).trimmed().toUpper();
    if (!slf.QslDeskKey.isEmpty())
        ctx.QslDeskApiKey = slf.QslDeskKey;
    ctx.StationLocationIOTA = slf.IOTA;
    const PathInfo position = GetPathFromLocator(st.StationLocator, 0, 1);
    if (position.Valid) {
        st.StationLatitude = position.DXLatitude;
        st.StationLongitude = position.DXLongitude;
    }
}

void EntryCore::ClearLog()
{
    // A QSO being typed is cleared, on a new record or on none; a stored one shown is not.
    if (!data1_.isOpen() || (!data1_.isNewRecord() && data1_.hasCurrentRecord()))
        return;
    for (int f = 0; f < QsoField::Count; ++f)
        data1_.setText(f, QString());
    // The QSO is gone unsaved: its award checks write nothing.
    awardChecks().qsoDropped();
    // The callsign went: so do its country, distance and bearing.
    panel_.ClearCountryLabels();
    panel_.ClearPathLabels();
    if (inputEnabled_)
        Q_EMIT focusRequested(QStringLiteral("CallsignText"));
}

// ---- Input switches -----------------------------------------------------------------

void EntryCore::DisableInput()
{
    ErrorTrap trap(QStringLiteral("Sub_DisableInput"));
    trap.run([&] {
        tableTag_ = QStringLiteral("0");
        logContext().LogTableName.clear();
        flasherInterval_ = 500;
        // Emptied without marking the record changed: nothing reaches the log.
        for (int f = 0; f < QsoField::Count; ++f)
            data1_.setText(f, f == QsoField::Code ? QStringLiteral("0") : QString(), false);
        data1_.setEnabled(false);
        inputEnabled_ = false;
        for (const char* c : kLogCommands)
            frame_->setMenuEnabled(QString::fromLatin1(c), false);
        for (const char* c : kPrintCommands)
            frame_->setMenuEnabled(QString::fromLatin1(c), false);
    });
    Q_EMIT flasherChanged();
    Q_EMIT inputStateChanged(false);
}

void EntryCore::EnableInput()
{
    ErrorTrap trap(QStringLiteral("Sub_EnableInput"));
    trap.run([&] {
        tableTag_ = QString::number(tableIndex_);
        data1_.setEnabled(true);
        inputEnabled_ = true;
        for (const char* c : kLogCommands)
            frame_->setMenuEnabled(QString::fromLatin1(c), true);
        // The prefix database manager is for the callsigns the settings name,
        // none by default; anyone else who chooses it is told so, and how.
        frame_->setMenuEnabled(QStringLiteral("mnuUpdatePrefixDB"), true);
        // Where no printer is installed the prints go to a PDF file in Output,
        // so they are offered either way.
        for (const char* c : kPrintCommands)
            frame_->setMenuEnabled(QString::fromLatin1(c), true);
    });
    Q_EMIT inputStateChanged(true);
}

void EntryCore::checkLogFields(const QString& dbPath, const QString& log)
{
    QStringList missing;
    {
        const DatabasePtr db = Database::open(dbPath, Database::Mode::ReadOnly);
        const QStringList columns = db->columnNames(db->tableName(log));
        for (int f = 0; f < QsoField::Count; ++f)
            if (!columns.contains(qsoFieldName(f), Qt::CaseInsensitive))
                missing << qsoFieldName(f);
    }
    if (missing.isEmpty())
        return;
    // Text typed into a box the log cannot hold would be lost: the operator
    // learns which boxes those are, and may have the fields added.
    Prompter& prompt = Prompter::instance();
    const auto answer = prompt.message(
        QStringLiteral("THE LOG ") + log + QStringLiteral(" HAS NO FIELD FOR: ") + missing.join(QStringLiteral(", "))
            + kCr + QStringLiteral("What is typed into these boxes cannot be saved.") + kCr
            + QStringLiteral("ADD THE MISSING FIELDS NOW? (the log is backed up first)"),
        QStringLiteral("LOG"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning);
    if (answer != QMessageBox::Yes)
        return;
    if (!logDatabases_->backupLog(log)) {
        prompt.message(QStringLiteral("LOG NOT UPDATED - the back-up failed, the log is unchanged"), QString(),
                       QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    logDatabases_->addFields(dbPath, log, missing);
}

void EntryCore::checkAwardDatabases()
{
    const AwardSetCheck check = logDatabases_->checkValidDatabase(logContext().LogFolderName);
    // The member lists are looked up again with every examination.
    SetMembersFileName();
    for (const MenuFollowUp& f : check.followUps) {
        const QString name = f.index >= 0 ? f.name + QString::number(f.index) : f.name;
        switch (f.action) {
        case MenuFollowUp::Enable:
        case MenuFollowUp::EnableCheckBox:
            frame_->setMenuEnabled(name, true);
            break;
        case MenuFollowUp::Disable:
            frame_->setMenuEnabled(name, false);
            break;
        case MenuFollowUp::ClearCheckBox:
            frame_->setMenuEnabled(name, false);
            frame_->setMenuChecked(name, false);
            break;
        case MenuFollowUp::MarkFromSwitch:
            frame_->markFromAutoCheckSwitch(name);
            break;
        case MenuFollowUp::RemoveMark:
            frame_->setMenuChecked(name, false);
            break;
        case MenuFollowUp::Show:
            frame_->setMenuVisible(name, true);
            break;
        case MenuFollowUp::Hide:
            frame_->setMenuVisible(name, false);
            break;
        }
    }
}

void EntryCore::showRecordCount()
{
    frame_->setStatusPanel(2, QStringLiteral("Records: ") + QString::number(data1_.recordCount()));
}

QsoValues EntryCore::boxValues() const
{
    QsoValues v;
    v.Callsign = data1_.text(QsoField::Callsign);
    v.Date = data1_.text(QsoField::Date);
    v.STime = data1_.text(QsoField::STime);
    v.ETime = data1_.text(QsoField::ETime);
    v.Band = data1_.text(QsoField::Band);
    v.Mode = data1_.text(QsoField::Mode);
    v.Pwr = data1_.text(QsoField::Pwr);
    v.ReportOut = data1_.text(QsoField::ReportOut);
    v.ReportIn = data1_.text(QsoField::ReportIn);
    v.Remarks = data1_.text(QsoField::Remarks);
    v.User = data1_.text(QsoField::User);
    v.QSLIn = data1_.text(QsoField::QSLIn);
    v.QSLOut = data1_.text(QsoField::QSLOut);
    v.Prop = data1_.text(QsoField::Prop);
    v.Code = data1_.text(QsoField::Code);
    v.Bookmark = datasetBookmark;
    return v;
}

} // namespace qv
