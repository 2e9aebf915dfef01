#include "entry/LogForm.h"
#include "entry/ShownQsoLists.h"
#include "entry/EntryKeys.h"
#include "entry/FormActivation.h"
#include "entry/WindowClicks.h"
#include "entry/WrappedLine.h"

#include "callsign/PrefixState.h"
#include "entry/EntryContext.h"
#include "entry/LogTableModel.h"
#include "entry/robot/RobotPanel.h"
#include "entry/search/SearchPanels.h"
#include "logdb/StoredSpelling.h"
#include "platform/ProgramFolder.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

const QColor kGrey(192, 192, 192);      // 12632256
const QColor kLightRed(255, 96, 96);    // QBColor 12
const QColor kBrightWhite(255, 255, 255);

void setBack(QWidget* w, const QColor* colour)
{
    QPalette p = w->palette();
    if (colour)
        p.setColor(QPalette::Base, *colour);
    else
        p.setColor(QPalette::Base, QApplication::palette(w).color(QPalette::Base));
    w->setPalette(p);
}

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

LogForm::LogForm(EntryCore* core, QWidget* parent) : QWidget(parent), core_(core)
{
    if (!core_) {
        ownCore_ = std::make_unique<EntryCore>();
        core_ = ownCore_.get();
    }
    setObjectName(QStringLiteral("LOGFORM"));
    setWindowTitle(QStringLiteral("LOG"));
    build();
    wire();
    new SearchPanels(this, *core_);
    new RobotPanel(this, *core_);
    new WindowClicks(this, *core_);
    new FormActivation(this);
    core_->panel().installResolverHooks();
    core_->panel().setBandListSource([list = QPointer<QComboBox>(bandList_)] {
        if (!list)
            return 0.0;
        QString t = list->currentText().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return t.toDouble();
    });
    hookId_ = addUserSettingsHook({[this] { listsFromConfig(); }, [this] { listsToConfig(); }, {}});
    applyInputState(core_->inputEnabled());
    applyPanel();
}

LogForm::~LogForm()
{
    logContext().LogFormActive = false;
    removeUserSettingsHook(hookId_);
}

LogTableModel* LogForm::logModel() const { return core_->logModel(); }

void LogForm::build()
{
    auto* top = new QVBoxLayout(this);

    // Log choice.
    auto* logRow = new QHBoxLayout;
    tablename_ = new QComboBox(this);
    tablename_->setObjectName(QStringLiteral("tablename"));
    tablename_->setAutoFillBackground(true);
    load_ = new QPushButton(QStringLiteral("&LOAD"), this);
    load_->setObjectName(QStringLiteral("Command1"));
    changeDb_ = new QPushButton(QStringLiteral("Change / Select Database"), this);
    changeDb_->setObjectName(QStringLiteral("ButtonChangeDB"));
    logRow->addWidget(tablename_, 1);
    logRow->addWidget(load_);
    logRow->addWidget(changeDb_);
    top->addLayout(logRow);
    selectDbFile_ = new QListWidget(this);
    selectDbFile_->setObjectName(QStringLiteral("SelectDBFile"));
    selectDbFile_->hide();
    top->addWidget(selectDbFile_);

    // The bound boxes with their captions, seven to a row, and the four pick
    // lists. Each row shares out its own width: on a narrow window the Remarks
    // box keeps room for a short remark ("QSL via bureau", a locator and a
    // word) and the reports and QSL flags beside it give up the width.
    QGridLayout* rows[2] = {new QGridLayout, new QGridLayout};
    for (int f = 0; f < QsoField::Count; ++f) {
        auto* e = new QLineEdit(this);
        e->setObjectName(qsoControlName(f));
        boxes_.at(size_t(f)) = e;
        if (f == QsoField::Code)
            continue;
        auto* cap = label(QStringLiteral("Loglabel_") + QString::number(f), qsoFieldCaption(f), this);
        cap->setBuddy(e);
        captions_.at(size_t(f)) = cap;
        QGridLayout* row = rows[f / 7];
        row->addWidget(cap, 0, f % 7);
        row->addWidget(e, 1, f % 7);
    }
    QLineEdit* remarks = boxes_[QsoField::Remarks];
    remarks->setMinimumWidth(remarks->fontMetrics().horizontalAdvance(QStringLiteral("JO31 QSL via bureau"))
                             + remarks->minimumSizeHint().width());
    for (QGridLayout* row : rows)
        top->addLayout(row);
    auto* lists = new QHBoxLayout;
    auto makeList = [&](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        lists->addWidget(c);
        return c;
    };
    bandList_ = makeList("BandList");
    modeList_ = makeList("ModeList");
    powerList_ = makeList("PowerList");
    propList_ = makeList("Proplist");
    top->addLayout(lists);

    frameCountryCode_ = new QFrame(this);
    frameCountryCode_->setObjectName(QStringLiteral("frameCountryCode"));
    auto* codeLayout = new QHBoxLayout(frameCountryCode_);
    boxes_[QsoField::Code]->setText(QStringLiteral("0"));
    codeLayout->addWidget(boxes_[QsoField::Code]);
    frameCountryCode_->hide();
    top->addWidget(frameCountryCode_);

    // Saving, the record navigator and the contest exchange.
    auto* actions = new QHBoxLayout;
    end_ = new QPushButton(QStringLiteral("&END"), this);
    end_->setObjectName(QStringLiteral("ENDButton"));
    actions->addWidget(end_);
    ignoreZeroReport_ = new QCheckBox(QStringLiteral("Ignore Empty Report"), this);
    ignoreZeroReport_->setObjectName(QStringLiteral("chkIgnorezeroreport"));
    ignoreZeroReport_->setToolTip(QStringLiteral("disable to warn of  empty 'ReportIin field"));
    ignoreZeroReport_->setFocusPolicy(Qt::NoFocus);
    actions->addWidget(ignoreZeroReport_);
    // The award checks and the robot read the box's state from the core.
    connect(ignoreZeroReport_, &QCheckBox::toggled, this, [this](bool on) { core_->chkIgnorezeroreport = on; });
    adled_ = new QLabel(this);
    adled_->setObjectName(QStringLiteral("ADLED"));
    adled_->setFixedSize(12, 12);
    adled_->setToolTip(QStringLiteral("Auto Date/Time"));
    actions->addWidget(adled_);
    setAutoDateLamp(false);
    data1_ = new QWidget(this);
    data1_->setObjectName(QStringLiteral("Data1"));
    auto* nav = new QHBoxLayout(data1_);
    nav->setContentsMargins(0, 0, 0, 0);
    const char* const navText[] = {"|<", "<", ">", ">|"};
    const char* const navName[] = {"Data1_First", "Data1_Previous", "Data1_Next", "Data1_Last"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(navText[i]), data1_);
        b->setObjectName(QString::fromLatin1(navName[i]));
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] {
            BoundRecord& r = core_->Data1();
            switch (i) {
            case 0: r.moveFirst(); break;
            case 1: r.movePrevious(); break;
            case 2: r.moveNext(); break;
            default: r.moveLast(); break;
            }
        });
    }
    actions->addWidget(data1_);
    top->addLayout(actions);

    // The contest exchange to send, shown while a contest mode is on or suspended.
    serialFrame_ = new QFrame(this);
    serialFrame_->setObjectName(QStringLiteral("serialnoframe"));
    auto* sl = new QHBoxLayout(serialFrame_);
    lblContestMode_ = label(QStringLiteral("LblContestmode"), QString(), serialFrame_);
    sl->addWidget(lblContestMode_);
    serialNo_ = new QLineEdit(serialFrame_);
    serialNo_->setObjectName(QStringLiteral("txtserialno"));
    serialNo_->setMaxLength(9);
    serialNo_->setAlignment(Qt::AlignCenter);
    sl->addWidget(serialNo_);
    auto* sus = new QPushButton(QStringLiteral("&SUS"), serialFrame_);
    sus->setObjectName(QStringLiteral("cmdsuspend"));
    sl->addWidget(sus);
    lockContest_ = new QCheckBox(QStringLiteral("Lock exchange"), serialFrame_);
    lockContest_->setObjectName(QStringLiteral("chkLockContestData"));
    sl->addWidget(lockContest_);
    serialFrame_->hide();
    top->addWidget(serialFrame_);

    contestOptions_ = new QFrame(this);
    contestOptions_->setObjectName(QStringLiteral("frameContestOptions"));
    contestOptions_->setFrameShape(QFrame::Box);
    auto* col = new QHBoxLayout(contestOptions_);
    col->addWidget(label(QStringLiteral("frameContestOptionsCaption"), QStringLiteral("Contest Options"), contestOptions_));
    contestDuplicates_ = new QCheckBox(QStringLiteral("Contest Duplicates Only"), contestOptions_);
    contestDuplicates_->setObjectName(QStringLiteral("chkContestDuplicates"));
    ignoreBandDuplicates_ = new QCheckBox(QStringLiteral("Ignore Band Duplicates"), contestOptions_);
    ignoreBandDuplicates_->setObjectName(QStringLiteral("chkIgnoreBandDuplicates"));
    auto* closeOptions = new QPushButton(QStringLiteral("X"), contestOptions_);
    closeOptions->setObjectName(QStringLiteral("Command25"));
    col->addWidget(contestDuplicates_);
    col->addWidget(ignoreBandDuplicates_);
    col->addWidget(closeOptions);
    contestOptions_->hide();
    top->addWidget(contestOptions_);
    connect(closeOptions, &QPushButton::clicked, this, [this] {
        core_->contest.optionsShown = false;
        contestOptions_->hide();
    });

    netList_ = new QListWidget(this);
    netList_->setObjectName(QStringLiteral("NetList"));
    // A list of a few rows that keeps its height: growing with the window, it
    // would push the country panel down again each time the window made room
    // for the search panels below it.
    netList_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    netList_->setFixedHeight(netList_->fontMetrics().lineSpacing() * 6 + 2 * netList_->frameWidth() + 4);
    netList_->hide();
    top->addWidget(netList_);
    lblinfo_ = new WrappedLine(QStringLiteral("lblinfo"), this);   // wraps, never widens the window
    top->addWidget(lblinfo_);
    // The box the callbook's "&OPEN" shows; a double click empties and hides it.
    auto* text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("Text1"));
    text1->hide();
    top->addWidget(text1);
    // The path calculator's check, hidden from the operator.
    auto* testButton = new QPushButton(QStringLiteral("Test"), this);
    testButton->setObjectName(QStringLiteral("Command27"));
    testButton->setFocusPolicy(Qt::NoFocus);
    testButton->hide();
    top->addWidget(testButton);

    notificationFrame_ = new QFrame(this);
    notificationFrame_->setObjectName(QStringLiteral("NotificationFrame"));
    auto* nl = new QHBoxLayout(notificationFrame_);
    notificationText_ = label(QStringLiteral("NotificationText"), QString(), notificationFrame_);
    nl->addWidget(notificationText_);
    notificationFrame_->hide();
    top->addWidget(notificationFrame_);
    remoteLogLabel_ = label(QStringLiteral("txtRemoteLogActive"), QStringLiteral("REMOTE LOGGING"), this);
    // Shown only while saved QSOs are copied to the remote database.
    remoteLogLabel_->setVisible(core_->followUps().remoteCopyOn());
    top->addWidget(remoteLogLabel_);

    // Country and distance panels. The country's name, its zones and entity
    // number share one row with the rotator's report and button; the remark
    // and the capital stand on the rows of the distances, right of them, so a
    // long entity name has the width of the row without the window growing.
    auto* panel = new QGridLayout;
    const char* const captions[] = {"", "Continent", "Status", "CQ Zone", "ITU Zone"};
    const char* const captionNames[] = {"", "CTYLABEL", "Label3", "Label4", "Label5"};
    for (int i = 0; i < 8; ++i) {
        countryLabels_.at(size_t(i)) = label(QStringLiteral("Countrylabel_") + QString::number(i), QString(), this);
        if (i < 5 && captions[i][0])
            panel->addWidget(label(QString::fromLatin1(captionNames[i]), QString::fromLatin1(captions[i]), this), 0, i);
    }
    for (int i = 0; i < 5; ++i)
        panel->addWidget(countryLabels_.at(size_t(i)), 1, i);
    panel->addWidget(countryLabels_[7], 1, 5);
    panel->addWidget(countryLabels_[5], 2, 4, 1, 4);
    panel->addWidget(countryLabels_[6], 3, 4, 1, 4);
    // The country's name has room for the long entity names at the start, so
    // the panel does not jump on the first look-up.
    countryLabels_[0]->setMinimumWidth(
        countryLabels_[0]->fontMetrics().horizontalAdvance(QStringLiteral("Sov. Mil. Order of Malta")) + 4);
    const char* const vCaptions[] = {"QRB Km", "QRB Mls", "QTF", "L/P QTF"};
    for (int i = 0; i < 4; ++i) {
        vLabels_.at(size_t(i)) = label(QStringLiteral("VLabel_") + QString::number(i), QString::fromLatin1(vCaptions[i]), this);
        vhfLabels_.at(size_t(i)) = label(QStringLiteral("VHFLabel_") + QString::number(i), QString(), this);
        panel->addWidget(vLabels_.at(size_t(i)), 2, i);
        panel->addWidget(vhfLabels_.at(size_t(i)), 3, i);
    }
    // A small captionless button turns the antenna to 200 degrees.
    auto* turn = new QPushButton(this);
    turn->setObjectName(QStringLiteral("Command21"));
    turn->setFixedSize(14, 14);
    turn->setFocusPolicy(Qt::NoFocus);
    turn->setToolTip(QStringLiteral("Turn the antenna to 200\u00b0"));
    panel->addWidget(turn, 1, 7, Qt::AlignRight | Qt::AlignVCenter);
    // The rotator's report (txtRotator), shown while a rotator is set up.
    auto* rotatorReport = label(QStringLiteral("txtRotator"), QString(), this);
    rotatorReport->hide();
    panel->addWidget(rotatorReport, 1, 6);
    top->addLayout(panel);
    prefixList_ = new QFrame(this);
    prefixList_->setObjectName(QStringLiteral("PrefixList"));
    auto* pl = new QVBoxLayout(prefixList_);
    countryList_ = new QListWidget(prefixList_);
    countryList_->setObjectName(QStringLiteral("Countrylist"));
    pl->addWidget(countryList_);
    prefixList_->hide();
    top->addWidget(prefixList_);

    // The locator entry frame floats over the window where it is shown.
    vhfFrame_ = new QFrame(this);
    vhfFrame_->setObjectName(QStringLiteral("VHFFrame"));
    vhfFrame_->setFrameShape(QFrame::Box);
    auto* vl = new QVBoxLayout(vhfFrame_);
    vl->addWidget(label(QStringLiteral("VHFFrameCaption"), QStringLiteral("CHECK GRID/LOC"), vhfFrame_));
    vhfText_ = new QLineEdit(vhfFrame_);
    vhfText_->setObjectName(QStringLiteral("VHFTEXT"));
    vhfText_->setMaxLength(6);
    vl->addWidget(vhfText_);
    vhfFrame_->adjustSize();
    vhfFrame_->hide();

    flasher_ = new QTimer(this);
    flasher_->setObjectName(QStringLiteral("LOADLOGFLASHER"));

    // The box after the last field hands the focus to END.
    endTabStopper_ = new QLineEdit(this);
    endTabStopper_->setObjectName(QStringLiteral("EndTabStopper"));
    endTabStopper_->setFixedSize(2, 2);
    endTabStopper_->setFrame(false);
    top->addWidget(endTabStopper_);
    // Room left over goes below the panels, where the search panels stand.
    top->addStretch(1);

    // The fixed tab order; the power box sits outside it (reached from its list).
    QWidget* const order[] = {boxes_[QsoField::Callsign], boxes_[QsoField::Date], boxes_[QsoField::STime],
                              boxes_[QsoField::ETime], bandList_, boxes_[QsoField::Band], modeList_,
                              boxes_[QsoField::Mode], powerList_, boxes_[QsoField::ReportOut],
                              boxes_[QsoField::ReportIn], boxes_[QsoField::Remarks], boxes_[QsoField::User],
                              boxes_[QsoField::QSLIn], boxes_[QsoField::QSLOut], propList_, boxes_[QsoField::Prop],
                              end_, endTabStopper_, boxes_[QsoField::Pwr]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    setTabStop(boxes_[QsoField::Pwr], false);
    for (QComboBox* c : {bandList_, modeList_, powerList_, propList_})
        c->setFocusPolicy(Qt::StrongFocus);
    const struct {
        QWidget* w;
        const char* tip;
    } tips[] = {
        {boxes_[QsoField::Callsign], "Callsign"},
        {boxes_[QsoField::Date], "Date must be entered as per the Windows date 'locale' format"},
        {boxes_[QsoField::STime], "Enter TIME in format HHMM (NO separator)"},
        {boxes_[QsoField::ETime], "Enter TIME in format HHMM (NO separator)"},
        {bandList_, "Select Band (MHz) with Keyboard up/down arrows"},
        {boxes_[QsoField::Band], "Frequency is entered as MHz e.g 14.250 or 14,250 depending on number locale"},
        {modeList_, "Select Mode with Keyboard up/down arrows"},
        {boxes_[QsoField::Mode], "A valid Mode should be entered max 10 chr."},
        {powerList_, "Select Power in W or DBW with Keyboard up/down arrows"},
        {boxes_[QsoField::ReportOut], "Enter conventional report like 59 599, contest serial nr. should be separated by space e.g. 59 001 "},
        {boxes_[QsoField::ReportIn], "Enter conventional report like 59 599, contest serial nr. should be separated by space e.g. 59 001 "},
        {boxes_[QsoField::Remarks], "Remarks can be used as 'Smart' field see help files "},
        {boxes_[QsoField::User], "User can be used for any other requirement or general comments"},
        {propList_, "Select VHF Propagation type with Keyboard up/down arrows"},
        {boxes_[QsoField::Prop], "Propagation mode - only visible for bands above 30MHz"},
        {end_, "END QSO (save to database)"},
        {boxes_[QsoField::Pwr], "Power field is optional, enter as Watts e.g. '50' '100' '1500'"},
    };
    for (const auto& t : tips)
        t.w->setToolTip(QString::fromLatin1(t.tip));
    // The Prop fields show for frequencies above 30 MHz only.
    showProp(false);

    // The window sees every key of its fields first.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

void LogForm::wire()
{
    BoundRecord& rec = core_->Data1();
    for (int f = 0; f < QsoField::Count; ++f) {
        QLineEdit* e = boxes_.at(size_t(f));
        connect(e, &QLineEdit::textEdited, this, [this, e, f](const QString& text) {
            // A paste or a drop passes by the callsign's key rules: the box
            // shows the call as the record keeps it, the caret where it was.
            const int caret = int(callsignText(text.left(e->cursorPosition())).size());
            core_->Data1().setText(f, text);
            if (f == QsoField::Callsign) {
                if (e->text() != core_->Data1().text(f))
                    e->setText(core_->Data1().text(f));
                e->setCursorPosition(caret);
                core_->callsignTyped();
            }
        });
    }
    connect(&rec, &BoundRecord::textChanged, this, [this](int f) {
        QLineEdit* e = boxes_.at(size_t(f));
        const QString t = core_->Data1().text(f);
        if (e->text() != t)
            e->setText(t);
    });
    connect(&rec, &BoundRecord::rowsReset, this, &LogForm::applyWidths);
    connect(&rec, &BoundRecord::reposition, this, &LogForm::listsFollowShownQso);

    // A mode is stored in the spelling of the list as it stands now, the
    // entries the rig added included, at every door of the log.
    core_->modeListItems = [list = QPointer<QComboBox>(modeList_)] {
        if (!list)
            return userConfig().lists.ModeList.items;
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    };
    setStoredModeListSource(core_->modeListItems);
    // A new choice in a list (mouse or arrow key) is the list's click.
    for (QComboBox* list : {bandList_, modeList_, powerList_, propList_}) {
        connect(list, &QComboBox::currentTextChanged, this, [this] {
            core_->lists = {bandList_->currentText(), modeList_->currentText(), powerList_->currentText(),
                            propList_->currentText()};
        });
        connect(list, &QComboBox::currentIndexChanged, this, [this, list](int index) {
            if (syncing_ || index < 0)
                return;
            // A pick made while a stored QSO is shown is the operator's pick
            // for the QSOs to come.
            if (heldPicks_ && list == bandList_)
                heldPicks_->band = index;
            else if (heldPicks_ && list == modeList_)
                heldPicks_->mode = index;
            listPicked(list);
        });
    }
    connect(boxes_[QsoField::Band], &QLineEdit::textChanged, this, &LogForm::bandBoxChanged);
    connect(boxes_[QsoField::Band], &QLineEdit::textEdited, this, &LogForm::bandBoxEdited);
    connect(contestDuplicates_, &QCheckBox::toggled, this, [this](bool on) { core_->chkContestDuplicates = on; });
    connect(ignoreBandDuplicates_, &QCheckBox::toggled, this, [this](bool on) { core_->chkIgnoreBandDuplicates = on; });
    connect(core_, &EntryCore::tabRequested, this, &LogForm::synthTab);
    connect(findChild<QPushButton*>(QStringLiteral("cmdsuspend")), &QPushButton::clicked, core_, &EntryCore::cmdsuspend);
    connect(core_, &EntryCore::contestChanged, this, [this] {
        const EntryCore::ContestState& c = core_->contest;
        serialFrame_->setVisible(c.serialFrameShown);
        if (c.serialFrameShown)
            serialFrame_->raise();
        contestOptions_->setVisible(c.optionsShown);
        if (c.optionsShown)
            contestOptions_->raise();
        lblContestMode_->setText(c.label);
        lblContestMode_->setStyleSheet(c.labelRed ? QStringLiteral("color: red") : QString());
        QPalette p = serialNo_->palette();
        p.setColor(QPalette::Base, c.suspended ? QApplication::palette().color(QPalette::Window) : QColor(Qt::white));
        serialNo_->setPalette(p);
    });
    connect(core_, &EntryCore::netListChanged, this, [this] {
        const int row = netList_->currentRow();
        netList_->clear();
        netList_->addItems(core_->NetList);
        netList_->setVisible(core_->netListShown);
        if (core_->netListShown)
            netList_->raise();
        if (row >= 0 && row < netList_->count())
            netList_->setCurrentRow(row);
    });
    connect(netList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        core_->netStationClicked(netList_->row(item));
    });
    connect(load_, &QPushButton::clicked, core_, &EntryCore::LOAD);
    connect(end_, &QPushButton::clicked, this, [this] {
        QString locator;
        core_->saveQSO(logContext().LocalComputerName, locator);
    });
    connect(changeDb_, &QPushButton::clicked, this, [this] {
        if (selectDbFile_->isVisible())
            selectDbFile_->hide();
        else
            showDatabaseList();
    });
    connect(selectDbFile_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item || item->text().isEmpty() || databasePicked_)
            return;
        databasePicked_ = true;
        core_->SetLogDatabase(item->text());
        load_->setFocus();
        // The list goes once a double-click's second click can no longer come:
        // that click lands on the list (and picks nothing more), not on the
        // caption that moves up under the pointer when the list closes.
        QTimer::singleShot(QApplication::doubleClickInterval(), selectDbFile_, [this] {
            const bool hadFocus = selectDbFile_->hasFocus();
            selectDbFile_->hide();
            databasePicked_ = false;
            if (hadFocus)
                load_->setFocus();
        });
    });
    connect(tablename_, &QComboBox::activated, this, [this](int index) {
        if (!syncing_)
            core_->tablenameClick(index);
    });
    connect(flasher_, &QTimer::timeout, core_, &EntryCore::flasherTick);
    connect(serialNo_, &QLineEdit::textChanged, this, [this](const QString& t) {
        core_->txtserialno = t;
        // The report sent follows the exchange to send.
        if (core_->contestMode() && core_->Data1().isNewRecord()) {
            QString sent = t;
            sent.remove(QStringLiteral("\r\n"));
            core_->Data1().setText(QsoField::ReportOut, sent);
        }
    });
    connect(lockContest_, &QCheckBox::toggled, this, [this](bool on) { core_->chkLockContestData = on; });

    connect(core_, &EntryCore::inputStateChanged, this, &LogForm::applyInputState);
    connect(core_, &EntryCore::tablesChanged, this, &LogForm::applyTables);
    connect(core_, &EntryCore::flasherChanged, this, &LogForm::applyFlasher);
    connect(core_, &EntryCore::focusRequested, this, &LogForm::focusControl);
    connect(core_, &EntryCore::showDatabaseList, this, &LogForm::showDatabaseList);
    connect(core_, &EntryCore::serialChanged, this, [this] { serialNo_->setText(core_->txtserialno); });
    connect(core_, &EntryCore::infoChanged, this, [this] {
        lblinfo_->setText(core_->infoText());
        lblinfo_->setVisible(true);
    });
    connect(core_, &EntryCore::notificationChanged, this, [this] {
        notificationText_->setText(core_->notificationText());
        notificationFrame_->setVisible(!core_->notificationText().isEmpty());
        if (!core_->txtRemoteLogActive.isEmpty())
            remoteLogLabel_->setText(core_->txtRemoteLogActive);
        // Green for a copy that landed, red while one is under way or failed.
        const QString state = remoteLogLabel_->text();
        remoteLogLabel_->setStyleSheet(state == QLatin1String("Updated Remote Log") ? QStringLiteral("color: #008000")
                                       : state == QLatin1String("REMOTE LOGGING")   ? QString()
                                                                                    : QStringLiteral("color: red"));
        remoteLogLabel_->setVisible(core_->followUps().remoteCopyOn());
        remoteLogLabel_->repaint();
    });
    connect(&core_->panel(), &CountryPanel::changed, this, &LogForm::applyPanel);
}

// Widths follow the log table's columns, so the boxes refuse what the log
// could not hold; the QSL boxes never take more than 12 characters.
void LogForm::applyWidths()
{
    for (int f = 0; f < QsoField::Count; ++f) {
        int w = core_->Data1().fieldWidth(f);
        if (f == QsoField::QSLIn || f == QsoField::QSLOut)
            w = w > 0 ? qMin(w, QslBoxMaxLength) : QslBoxMaxLength;
        boxes_.at(size_t(f))->setMaxLength(w > 0 ? w : 32767);
    }
}

void LogForm::applyInputState(bool enabled)
{
    // Boxes that DisableInput also disables; the others stay usable but grey.
    static const int disabled[] = {QsoField::Callsign, QsoField::Date, QsoField::STime, QsoField::ETime,
                                   QsoField::ReportIn, QsoField::ReportOut, QsoField::Remarks, QsoField::User,
                                   QsoField::QSLIn, QsoField::QSLOut};
    for (int f = 0; f < QsoField::Count; ++f) {
        QLineEdit* e = boxes_.at(size_t(f));
        const bool dis = std::find(std::begin(disabled), std::end(disabled), f) != std::end(disabled);
        if (dis)
            e->setEnabled(enabled);
        if (f != QsoField::Date)
            setBack(e, enabled ? nullptr : &kGrey);
    }
    data1_->setEnabled(enabled);
    end_->setEnabled(enabled);
    flasher_->setInterval(core_->flasherInterval());
    applyFlasher();
}

void LogForm::applyTables()
{
    syncing_ = true;
    tablename_->clear();
    tablename_->addItems(core_->logTables());
    tablename_->setCurrentIndex(core_->tablenameIndex());
    syncing_ = false;
}

void LogForm::applyFlasher()
{
    const int interval = core_->flasherInterval();
    if (interval > 0) {
        flasher_->setInterval(interval);
        if (!flasher_->isActive())
            flasher_->start();
    } else {
        flasher_->stop();
    }
    QPalette p = tablename_->palette();
    p.setColor(QPalette::Button, core_->tablenameRed() ? kLightRed : kBrightWhite);
    p.setColor(QPalette::Base, core_->tablenameRed() ? kLightRed : kBrightWhite);
    tablename_->setPalette(p);
}

void LogForm::applyPanel()
{
    const CountryPanel& p = core_->panel();
    for (int i = 0; i < 8; ++i)
        countryLabels_.at(size_t(i))->setText(p.countryLabel(i));
    // A name longer still widens its column rather than being cut; the panel
    // is laid out again at once, so the name never stands over the continent.
    if (QLabel* name = countryLabels_[0]; name->minimumWidth() < name->sizeHint().width()) {
        name->setMinimumWidth(name->sizeHint().width());
        if (layout())
            layout()->activate();
    }
    countryLabels_[0]->setStyleSheet(p.countryAlert() ? QStringLiteral("color: red") : QString());
    for (int i = 0; i < 4; ++i)
        vhfLabels_.at(size_t(i))->setText(p.vhfLabel(i));
    if (!p.vLabel3Caption().isEmpty())
        vLabels_[3]->setText(p.vLabel3Caption());
    // The caption stands only over its value, never alone.
    vLabels_[3]->setVisible(p.vLabel3Visible() && !p.vhfLabel(3).isEmpty());
    prefixList_->setVisible(p.prefixListVisible());
    // The resolver in use names the zone column ("ITU Zone" or "Clublog Data").
    if (auto* zoneCaption = findChild<QLabel*>(QStringLiteral("Label5")))
        zoneCaption->setText(prefixState().display.Label5Caption);
}

void LogForm::ShowVHFFrame(bool show)
{
    if (!vhfFrame_ || !vhfText_)
        return;
    vhfText_->clear();
    if (!show) {
        vhfFrame_->hide();
        return;
    }
    // 2445, 4090 twips at 15 twips to the pixel.
    vhfFrame_->move(2445 / 15, 4090 / 15);
    vhfFrame_->show();
    vhfFrame_->raise();
    vhfText_->setFocus();
}

void LogForm::listsFromConfig()
{
    syncing_ = true;
    heldPicks_.reset();
    const EntryPickLists& l = userConfig().lists;
    auto fill = [](QComboBox* c, const PickList& list) {
        c->clear();
        c->addItems(list.items);
        c->setCurrentIndex(list.selected);
    };
    fill(bandList_, l.BandList);
    fill(modeList_, l.ModeList);
    fill(powerList_, l.PowerList);
    fill(propList_, l.Proplist);
    const bool etime = userConfig().options.EndTimeVisible;
    boxes_[QsoField::ETime]->setVisible(etime);
    captions_[QsoField::ETime]->setVisible(etime);
    ignoreZeroReport_->setChecked(userConfig().options.IgnoreEmptyReport);
    if (vhfFrame_)
        vhfFrame_->setVisible(userConfig().options.LocatorFrameShown);
    syncing_ = false;
}

void LogForm::listsFollowShownQso()
{
    const BoundRecord& rec = core_->Data1();
    auto itemsOf = [](const QComboBox* c) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return items;
    };
    syncing_ = true;
    if (rec.hasCurrentRecord() && !rec.isNewRecord()) {
        if (!heldPicks_)
            heldPicks_ = HeldPicks{bandList_->currentIndex(), modeList_->currentIndex()};
        bandList_->setCurrentIndex(bandListIndexFor(itemsOf(bandList_), rec.text(QsoField::Band)));
        modeList_->setCurrentIndex(modeListIndexFor(itemsOf(modeList_), rec.text(QsoField::Mode)));
    } else if (heldPicks_) {
        bandList_->setCurrentIndex(heldPicks_->band);
        modeList_->setCurrentIndex(heldPicks_->mode);
        heldPicks_.reset();
    }
    syncing_ = false;
}

void LogForm::listsToConfig()
{
    EntryPickLists& l = userConfig().lists;
    auto take = [](QComboBox* c, PickList& list) {
        list.items.clear();
        for (int i = 0; i < c->count(); ++i)
            list.items << c->itemText(i);
        list.selected = c->currentIndex();
        list.text = c->currentText();
    };
    take(bandList_, l.BandList);
    take(modeList_, l.ModeList);
    // A stored QSO on screen at the quit keeps the operator's own picks.
    if (heldPicks_) {
        auto keep = [](QComboBox* c, PickList& list, int index) {
            list.selected = index;
            list.text = c->itemText(index);
        };
        keep(bandList_, l.BandList, heldPicks_->band);
        keep(modeList_, l.ModeList, heldPicks_->mode);
    }
    take(powerList_, l.PowerList);
    take(propList_, l.Proplist);
    userConfig().options.EndTimeVisible = !boxes_[QsoField::ETime]->isHidden();
    userConfig().options.IgnoreEmptyReport = ignoreZeroReport_->isChecked();
    if (vhfFrame_)
        userConfig().options.LocatorFrameShown = !vhfFrame_->isHidden();
    userConfig().LastLogIndex = tablename_->currentIndex();
}

void LogForm::showDatabaseList()
{
    databasePicked_ = false;
    selectDbFile_->clear();
    const QDir logs(ProgramFolder::path(QStringLiteral("Logs")));
    for (const QString& f : logs.entryList(QDir::Files, QDir::Name))
        if (f.endsWith(QLatin1String(".LOG"), Qt::CaseInsensitive))
            selectDbFile_->addItem(f);
    selectDbFile_->show();
    selectDbFile_->raise();
}

void LogForm::setAutoDateLamp(bool on)
{
    autoDateOn_ = on;
    // Green when on, the grey of 12632256 when off.
    adled_->setStyleSheet(QStringLiteral("border-radius: 6px; background: %1;")
                              .arg(on ? QStringLiteral("#00c000") : QStringLiteral("#c0c0c0")));
}

void LogForm::focusControl(const QString& name)
{
    if (auto* w = findChild<QWidget*>(name); w && w->isEnabled()) {
        // After a modal question the frame is brought back first.
        if (!window()->isActiveWindow())
            window()->activateWindow();
        w->setFocus();
    }
}

void LogForm::Form_Load()
{
    core_->Form_Load();
    applyTables();
    applyInputState(core_->inputEnabled());
    if (auto* panels = findChild<SearchPanels*>(QStringLiteral("SearchPanels")))
        panels->showAtStartup();
}

void LogForm::closeEvent(QCloseEvent* event)
{
    // Inside the frame the window stays until the program ends: a close by the
    // operator (the frame's close shortcut, its close button) is refused.
    if (!programClosing_ && qobject_cast<QMdiSubWindow*>(parentWidget())) {
        event->ignore();
        return;
    }
    // The DX local time belongs to the QSO shown here.
    prefixState().display.setLocaltimeVisible(false);
    // An open net is released and asked to close.
    if (core_->frame().isToolbarButtonDown(4))
        core_->frame().setToolbarButtonDown(4, false);
    // Closing writes a changed stored record. A new QSO is stored only by a
    // save: at the program's end the operator has been asked already.
    if (programClosing_)
        core_->Data1().dropNew();
    if (!core_->Data1().close()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace qv
