// The entry window's load: the program's start-up up to the first QSO.
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LookupServices.h"
#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/PrefixState.h"

#include "convert/ModeTable.h"
#include "convert/Satellites.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

namespace qv {

namespace {
constexpr double White = 16777215;
}

bool EntryCore::FirstRunWizard()
{
    Prompter& prompt = Prompter::instance();
    if (prompt.message(QStringLiteral("FIRST TIME USER - Do you want to Make your first LOG"), QString(),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return false;
    QString error;
    QString call;
    // The callsign names files and folders: it must be one.
    static const QRegularExpression plain(QStringLiteral("^[A-Z0-9][A-Z0-9_-]*$"));
    for (;;) {
        bool answered = false;
        const QString answer = prompt.input(QStringLiteral("PLEASE ENTER YOUR CALLSIGN ") + error,
                                            QStringLiteral("CALLSIGN"), QString(), &answered);
        // Cancel ends the wizard as declined rather than asking for ever.
        if (!answered)
            return false;
        call = answer.trimmed().toUpper();
        if (call.isEmpty()) {
            prompt.message(QStringLiteral("you must enter a callsign"));
            continue;
        }
        if (call.contains(QLatin1Char('/'))) {
            error = QStringLiteral("Error - the '/' is not allowed use '-' ");
            continue;
        }
        if (!plain.match(call).hasMatch()) {
            error = QStringLiteral("Error - use only letters, digits and '-' ");
            continue;
        }
        break;
    }
    UserConfig& c = userConfig();
    c.identity.OperatorCallsign = call;
    logDatabases_->createLogDatabase(call);
    // A database kept from before may hold its log already.
    const QString path = ProgramFolder::path(QStringLiteral("Logs/") + call + QStringLiteral(".LOG"));
    if (!logDatabases_->logTables(path).contains(QStringLiteral("LOG"), Qt::CaseInsensitive))
        logDatabases_->createLogTable(path, QStringLiteral("LOG"));
    SetINIValue(call, QStringLiteral("UserCall"), QStringLiteral("USER"));
    SetINIValue(call + QStringLiteral(".LOG"), QStringLiteral("LogDBName"), QStringLiteral("FILENAME"));
    SetINIValue(QStringLiteral("1"), QStringLiteral("AutoLoad"), QStringLiteral("LOGOPTIONS"));
    SetINIValue(QStringLiteral("1"), QStringLiteral("Autodate"), QStringLiteral("LOGOPTIONS"));
    if (!IsUkCallsign(call)) {
        const QStringList modes{QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("FM"), QStringLiteral("FT8")};
        for (int i = 0; i < modes.size(); ++i)
            SetINIValue(modes.at(i), QStringLiteral("Mode") + QString::number(i), QStringLiteral("MODES"));
        SetINIValue(QStringLiteral("1"), QStringLiteral("Lastmode"), QStringLiteral("MODES"));
        const QStringList power{QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1kW")};
        for (int i = 0; i < power.size(); ++i)
            SetINIValue(power.at(i), QStringLiteral("Power") + QString::number(i), QStringLiteral("POWER"));
        SetINIValue(QStringLiteral("0"), QStringLiteral("LastPower"), QStringLiteral("POWER"));
    }
    return true;
}

void EntryCore::Form_Load()
{
    UserConfig& c = userConfig();
    LogContext& ctx = logContext();
    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_Load "));
    bool ended = false;   // the load stopped on purpose (no log database)
    const bool ok = trap.run([&] {
        trap.step(1);
        ctx.LoTWUserListPath = ProgramFolder::path(QStringLiteral("Data/lotw1.txt"));
        const QString oneDotOne = QLocale::system().toString(1.1);
        c.DecimalComma = oneDotOne.size() > 1 && oneDotOne.at(1) == QLatin1Char(',');
        QDir().mkpath(ProgramFolder::path(QStringLiteral("Output")));
        ctx.LocalComputerName = QHostInfo::localHostName();
        trap.step(2);
        c.options.ActiveFieldColour = White;
        trap.step(3);
        DisableInput();
        trap.step(4);
        countries_->initiate();
        trap.step(5);
        if (GetINIValue(QStringLiteral("NewUser"), QStringLiteral("USER")).trimmed() == QLatin1String("1")) {
            const bool made = FirstRunWizard();
            SetINIValue(QStringLiteral("0"), QStringLiteral("NewUser"), QStringLiteral("USER"));
            // The new log is on disk; its settings go there too at once, so a crash
            // in the first session does not leave a log the next start cannot find.
            QString error;
            if (made && !SaveINIFile(&error))
                Prompter::instance().message(QStringLiteral("SETTINGS NOT SAVED") + QChar(13) + error, QString(),
                                             QMessageBox::Ok, QMessageBox::Critical);
        }
        SetINIValue(QStringLiteral("0"), QStringLiteral("NewUser"), QStringLiteral("USER"));
        trap.step(6);
        c.LogDatabaseName = GetINIValue(QStringLiteral("LogDBName"), QStringLiteral("FILENAME"));
        trap.step(7);
        frame_->setSplashInfo(QStringLiteral("READING USER SETTINGS"));
        ReadUserSettings();
        trap.step(8);
        sub_loadmodes();
        loadSats();
        trap.step(9);
        if (frame_->isMenuChecked(QStringLiteral("AllowKHz"))) {
            if (c.options.FrequencyFormat.isEmpty())
                c.options.FrequencyFormat = QStringLiteral("#.000");
            data1_.setBandFormat(c.options.FrequencyFormat);
        } else {
            data1_.setBandFormat(QString());
        }
        trap.step(10);
        if (c.LogDatabaseName.isEmpty()
            || !QFileInfo::exists(ProgramFolder::path(QStringLiteral("Logs/") + c.LogDatabaseName))) {
            frame_->setStatusPanel(1, QStringLiteral("NO LOG DATABASE"));
            Prompter::instance().message(QStringLiteral("No Log Database selected - Select one from red file list")
                                         + QString(QChar(13))
                                         + QStringLiteral("Then select Log in flashing red box and click on LOAD button"));
            frame_->setUpGridColumns();
            Q_EMIT showDatabaseList();
            ended = true;
            return;
        }
        trap.step(11);
        frame_->setStatusPanel(1, QStringLiteral("LOAD LOG"));
        data1_.setDateFormat(c.options.LogDateFormat);
        if (c.LogDatabaseName.size() > 4)
            ctx.LogFolderName = c.LogDatabaseName.left(c.LogDatabaseName.size() - 4);
        trap.step(14);
        GetTable();
    });
    if (!ok) {
        DisableInput();
        Prompter::instance().message(QStringLiteral("ERROR :") + QString::number(trap.errorNumber()) + QStringLiteral(" : ")
                                     + trap.errorDescription() + QStringLiteral(" /  ") + trap.currentStep());
        if (c.options.ActiveFieldColour < 1)
            c.options.ActiveFieldColour = DefaultActiveFieldColour;
        c.LogDatabaseName.clear();
        return;
    }
    if (ended)
        return;
    // From here on a failing step is passed over.
    ErrorTrap later(QStringLiteral("LOGFORM_Sub_Load "));
    later.step(15);
    later.run([&] {
        const QString last = GetINIValue(QStringLiteral("LastLog"), QStringLiteral("LOGOPTIONS"));
        bool isNumber = false;
        const int n = last.trimmed().toInt(&isNumber);
        tableIndex_ = isNumber && n > 0 && n <= int(tables_.size()) - 1 ? n : (tables_.isEmpty() ? -1 : 0);
        c.LastLogIndex = tableIndex_;
        Q_EMIT tablesChanged();
    });
    later.step(16);
    later.run([&] { frame_->setUpGridColumns(); });
    later.step(17);
    tableRed_ = true;
    DisableInput();
    Q_EMIT flasherChanged();
    later.step(18);
    if (c.options.AutoLoadLog)
        LOAD();
    // The windows the start opens come up once the frame stands framed on
    // the screen: each is placed once, over it, as one the operator opens.
    frame_->onceFrameIsUp([self = QPointer<EntryCore>(this)] {
        if (!self)
            return;
        EntryFrame& frame = *self->frame_;
        ErrorTrap opening(QStringLiteral("LOGFORM_Sub_Load "));
        opening.step(20);
        opening.run([&] { frame.startDeviceWindows(); });
        opening.step(33);
        opening.run([&] {
            // The map needs its page; without it the switch does not stay on.
            if (frame.isMenuChecked(QStringLiteral("mnuMapDynamicEnable"))
                && !QFileInfo::exists(ProgramFolder::path(QStringLiteral("mapping/map.html"))))
                frame.setMenuChecked(QStringLiteral("mnuMapDynamicEnable"), false);
            else if (frame.isMenuChecked(QStringLiteral("mnuMapDynamicEnable")) && lookupServices().mapStartup)
                lookupServices().mapStartup();
        });
        opening.step(23);
        opening.run([&] {
            if (frame.isMenuChecked(QStringLiteral("mnuBandDisplayAuto")) && lookupServices().bandDisplayStartup)
                lookupServices().bandDisplayStartup();
        });
    });
    later.step(24);
    // The prefix table is still being read beside the start: the own station
    // waits for it there, not here (a reader before it is in place settles it).
    setOwnStationPending([this, call = c.identity.OperatorCallsign] {
        ErrorTrap own(QStringLiteral("LOGFORM_Sub_Load "));
        own.step(24);
        own.run([&] {
            // A look-up made meanwhile keeps what it shows (the record found,
            // the zone caption, the DX local time); before any, the own
            // station's look-up leaves its marks as it did at the start, but
            // for the DX local time: the toolbar shows it only once a look-up
            // of another station has found it, never the own station's.
            const std::shared_ptr<PrefixTable> table = prefixTable();
            const int shown = table ? table->currentIndex() : -1;
            const CountryDisplay before = prefixState().display;
            const CountryInfo info = countries_->resolve(call, QDateTime(QDate::currentDate(), QTime(0, 0)), 0, false, QString());
            logContext().OwnContinent = info.Continent;
            logContext().OwnEntityCode = QString::number(info.Code);
            CountryDisplay& now = prefixState().display;
            now.setLocaltimeVisible(before.localtimeVisible);
            if (shown >= 0) {
                table->setCurrentIndex(shown);
                now.setLabel5(before.Label5Caption);
            }
        });
    });
    prefixState().display.tableInPlace = [] { settleOwnStation(); };
    if (!prefixReadUnderWay())
        settleOwnStation();
    panel_.ClearPathLabels();
    ctx.LogFormLoaded = true;
    ctx.HelpPage = QStringLiteral("hlp_newuser.aspx");
    if (c.options.ActiveFieldColour < 1)
        c.options.ActiveFieldColour = DefaultActiveFieldColour;
}

} // namespace qv
