/*
 * A single band view window shows a grid of one band's frequency rows, kept by BandMatrixModel and
 * filled from the cluster window's spots and from typed calls. A band change runs drawmatrix,
 * which redraws the model and refetches recent spots through Getdata2. positionmatrix2 follows the
 * rig and switches band when needed, and a one-minute timer ages old spots out. A left click tunes
 * rigs through the installed SpotTuning, while a right click fills the shared pop menu that
 * CopyToLog later reads. The open instance is tracked through theBandView, and its options live in
 * the CLUSTER settings section.
 */
#include "cluster/ui/BandMatrixWindow.h"
#include "convert/WindowWheel.h"

#include "cluster/bandview/BandMatrixModel.h"
#include "cluster/bandview/WorkedBefore.h"
#include "cluster/options/ClusterSettings.h"
#include "cluster/spots/SpotRules.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/CopyToLogEntry.h"
#include "cluster/ui/SpotGridModel.h"
#include "convert/DecimalText.h"
#include "convert/SpotFrequency.h"
#include "entry/BoundRecord.h"
#include "entry/EntryBoxesArea.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

// Every band view key is read and written in this section; only the default callbook comes from
// LOGOPTIONS.
const QString kBandViewSection = QStringLiteral("CLUSTER");

// The QPointer turns null once the window is deleted on close, so showBandMatrix and
// openBandMatrix then see no open view.
QPointer<BandMatrixWindow>& theBandView()
{
    static QPointer<BandMatrixWindow> w;
    return w;
}

// A missing or blank key gives the fallback; any other value goes through TextToBoolean.
bool boolKey(const QString& key, bool fallback)
{
    const QString v = GetINIValue(key, kBandViewSection);
    return v.trimmed().isEmpty() ? fallback : TextToBoolean(v);
}

// The same rule holds for text, and the stored text comes back trimmed.
QString textKey(const QString& key, const QString& fallback)
{
    const QString v = GetINIValue(key, kBandViewSection);
    return v.trimmed().isEmpty() ? fallback : v.trimmed();
}

// The colour is kept twice: the stylesheet paints it, and the "colour" property is what
// labelColour, writeSettings and the model read back.
void setLabelColour(QLabel* label, const QColor& c)
{
    label->setStyleSheet(QStringLiteral("background-color: %1; color: white; padding: 1px;").arg(c.name()));
    label->setProperty("colour", c);
}

// A label that was never coloured gives an invalid QColor.
QColor labelColour(const QLabel* label) { return label->property("colour").value<QColor>(); }

// Band sets of the toolbar: buttons 2 to 11, then 12 to 16.
const char* const kBands[] = {"1.8", "3.5", "5", "7", "10", "14", "18", "21", "24", "28", "50", "70", "144", "432", "1296"};

// Where the rig is: the frequency it logs, else its dial (a rig is known
// without "Add Full Frequency to Log" ticked too).
double rigFrequencyMHz()
{
    // Both callbacks are optional in the session. An unset or silent one counts as 0, so 0 means
    // no rig frequency is known.
    const ClusterSession& s = ClusterSession::instance();
    const double logged = s.rigLogFreq ? s.rigLogFreq() : 0;
    if (logged > 0)
        return logged;
    return s.rigFreq ? s.rigFreq() : 0;
}

} // namespace

// Null while no band view is open.
BandMatrixWindow* openBandMatrix() { return theBandView(); }

BandMatrixWindow::BandMatrixWindow(LogMdi* frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setObjectName(QStringLiteral("frmBandMatrix"));
    setWindowTitle(QStringLiteral("DXCluster Band View"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(3, 2, 3, 3);
    v->setSpacing(2);

    // The toolbar: band buttons in two sets, options, auto-scroll, call list.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    // Two rows: the band buttons of the set shown, then the view's own buttons.
    auto* barGrid = new QGridLayout(bar);
    barGrid->setContentsMargins(0, 0, 0, 0);
    barGrid->setSpacing(1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(1);
    // With a decimal comma only the two captions holding a point, 1.8 and 3.5, change. The tag
    // keeps the caption as shown, and bandButton parses it back.
    const bool comma = !UsesDecimalPoint();
    // Buttons 1 to 19 sit at buttons_[n - 1]. Button 1 swaps the band sets, 2 to 16 are bands, 17
    // toggles the options frame, 18 toggles auto-scroll and 19 toggles the call list.
    for (int n = 1; n <= 19; ++n) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(n));
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QString caption;
        if (n == 1)
            caption = QStringLiteral("<>");
        else if (n <= 16)
            caption = QLatin1String(kBands[n - 2]);
        else if (n == 17)
            caption = QStringLiteral("...");
        if (comma && (n == 2 || n == 3))
            caption.replace(u'.', u',');
        b->setText(caption);
        b->setProperty("tag", caption);
        // The second set (50 to 1296) starts hidden and shares grid columns 0 to 4 of row 0 with
        // the first set, so only one set shows at a time.
        if (n >= 12 && n <= 16)
            b->hide();
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (n >= 2 && n <= 11)
            barGrid->addWidget(b, 0, n - 2);
        else if (n >= 12 && n <= 16)
            barGrid->addWidget(b, 0, n - 12);
        else
            controls->addWidget(b);
        buttons_.push_back(b);
        // Each band button hands bandButton its tag, read at click time.
        if (n >= 2 && n <= 16)
            connect(b, &QToolButton::clicked, this, [this, b] { bandButton(b->property("tag").toString()); });
    }
    buttons_[16]->setToolTip(QStringLiteral("Band View Options"));
    buttons_[17]->setToolTip(QStringLiteral("Enable Auto Scroll"));
    buttons_[18]->setToolTip(QStringLiteral("Manual Editing"));
    controls->addStretch(1);
    // The control buttons fill row 1 under the ten band columns.
    barGrid->addLayout(controls, 1, 0, 1, 10);
    v->addWidget(bar);
    connect(buttons_[0], &QToolButton::clicked, this, &BandMatrixWindow::swapBandSets);

    // The options frame, hidden until its button.
    options_ = new QFrame(this);
    options_->setObjectName(QStringLiteral("Frame1"));
    options_->setFrameShape(QFrame::StyledPanel);
    auto* og = new QGridLayout(options_);
    og->setContentsMargins(4, 2, 4, 2);
    og->setVerticalSpacing(1);
    auto box = [this](const char* name, const QString& caption, const QString& tip) {
        auto* c = new QCheckBox(caption, options_);
        c->setObjectName(QLatin1String(name));
        c->setToolTip(tip);
        return c;
    };
    auto* title = new QLabel(QStringLiteral("    Band View Options"), options_);
    og->addWidget(title, 0, 0, 1, 3);
    chkPopulate_ = box("chkPopulate", QStringLiteral("Re-populate on Band Change"),
                       QStringLiteral("Fetch spots from cluster on Band Change"));
    txtFetchNrSpots_ = new QLineEdit(options_);
    txtFetchNrSpots_->setObjectName(QStringLiteral("txtFetchNrSpots"));
    txtFetchNrSpots_->setToolTip(QStringLiteral("Number of rows to fetch from cluster on Band Change"));
    txtFetchNrSpots_->setMaximumWidth(40);
    og->addWidget(chkPopulate_, 1, 0, 1, 2);
    og->addWidget(txtFetchNrSpots_, 1, 2);
    chkClearSpot_ = box("chkClearSpot", QStringLiteral("Clear Spot when minutes old"),
                        QStringLiteral("Time elapsed clearance of spots from Band View"));
    addedTime_ = new QLineEdit(options_);
    addedTime_->setObjectName(QStringLiteral("AddedTime"));
    addedTime_->setMaximumWidth(40);
    og->addWidget(chkClearSpot_, 2, 0, 1, 2);
    og->addWidget(addedTime_, 2, 2);
    chkCurrentBand_ = box("chkCurrentBand", QStringLiteral("Current Band Only"), QString());
    chkWorkedBefore_ = box("chkWorkedBefore", QStringLiteral("Show Worked Before"), QString());
    chkManualEntry_ = box("chkManualEntry", QStringLiteral("Call List and Manual Entry"),
                          QStringLiteral("Show Call List or add Callsigns manually to Band View"));
    chkEngageCluster_ = box("chkEngageCluster", QStringLiteral("Engage DXCluster"),
                            QStringLiteral("Process spots from DXCluster Window"));
    chkAutoScroll_ = box("chkAutoScroll", QStringLiteral("Enable Auto-scrolling"),
                         QStringLiteral("Band View scrolls when rig frequency changes"));
    chkStartMinimised_ = box("chkStartBandViewMinimised", QStringLiteral("Start Band View Window Minimised"), QString());
    int r = 3;
    for (QCheckBox* c : {chkCurrentBand_, chkWorkedBefore_, chkManualEntry_, chkEngageCluster_, chkAutoScroll_,
                         chkStartMinimised_})
        og->addWidget(c, r++, 0, 1, 3);
    workedColour_ = new QLabel(QStringLiteral("Worked Before"), options_);
    workedColour_->setObjectName(QStringLiteral("lblWorkedBeforeColour"));
    notWorkedColour_ = new QLabel(QStringLiteral("Not Worked Before"), options_);
    notWorkedColour_->setObjectName(QStringLiteral("lblNotWorkedBeforeColour"));
    for (QLabel* l : {workedColour_, notWorkedColour_}) {
        l->setToolTip(QStringLiteral("Click to change colour"));
        l->installEventFilter(this);
    }
    og->addWidget(workedColour_, r, 0);
    og->addWidget(notWorkedColour_, r, 1, 1, 2);
    options_->hide();
    v->addWidget(options_);
    // The options button only toggles the frame; a double click on the frame also hides it,
    // through eventFilter.
    connect(buttons_[16], &QToolButton::clicked, this, [this] { options_->setVisible(!options_->isVisible()); });
    options_->installEventFilter(this);

    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    WheelOneRowPerNotch(grid_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(false);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    // Rows are at least 200 twips or one font line plus a pixel high, whichever is larger.
    grid_->verticalHeader()->setDefaultSectionSize(qMax(Twips::toPixels(200), fontMetrics().height() + 1));
    model_ = new BandMatrixModel(this);
    // The model asks the window about each call it colours, so the Worked Before and Current Band
    // ticks apply when the row is drawn.
    model_->setWorkedBefore([this](const QString& call, double kHz) { return isWorkedBefore(call, kHz); });
    grid_->setModel(model_);
    // The widths are in twips and converted for the screen. Model columns from 4 on are hidden but
    // stay readable through model_->text.
    const int widths[] = {830, 260, 1200, 2410};
    for (int c = 0; c < 4; ++c)
        grid_->setColumnWidth(c, Twips::toPixels(widths[c]));
    // The scale reads whole up to the highest band ("1296.500 -").
    grid_->setColumnWidth(0, qMax(grid_->columnWidth(0),
                                  grid_->fontMetrics().horizontalAdvance(QStringLiteral("1296.500 -")) + 8));
    for (int c = 4; c < BandMatrixModel::ColumnCount; ++c)
        grid_->setColumnHidden(c, true);
    // Right presses reach the grid through its viewport, so the filter is installed there.
    grid_->viewport()->installEventFilter(this);
    body->addWidget(grid_, 1);

    // The call list and typed callsigns, shown with "Call List and Manual Entry".
    addFrame_ = new QFrame(this);
    addFrame_->setObjectName(QStringLiteral("Frame2"));
    auto* af = new QVBoxLayout(addFrame_);
    af->setContentsMargins(2, 0, 0, 0);
    af->addWidget(new QLabel(QStringLiteral("Add Callsign"), addFrame_));
    callList_ = new QListWidget(addFrame_);
    callList_->setObjectName(QStringLiteral("CallList"));
    callList_->setToolTip(QStringLiteral("Call List, click callsign to find spot on Band View"));
    txtCallsign_ = new QLineEdit(addFrame_);
    txtCallsign_->setObjectName(QStringLiteral("txtCallsign"));
    txtCallsign_->setToolTip(QStringLiteral("Add callsign to current frequency"));
    // Only letters, digits, "/" and "?" can be typed; the textEdited handler below turns them to
    // upper case.
    txtCallsign_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9/?]*")),
                                                               txtCallsign_));
    auto* add = new QPushButton(QStringLiteral("ADD"), addFrame_);
    add->setToolTip(QStringLiteral("Manually add callsign to current frequency"));
    auto* del = new QPushButton(QStringLiteral("DEL"), addFrame_);
    del->setToolTip(QStringLiteral("Delete callsign from current frequency"));
    af->addWidget(callList_, 1);
    af->addWidget(txtCallsign_);
    auto* ad = new QHBoxLayout;
    ad->addWidget(add);
    ad->addWidget(del);
    af->addLayout(ad);
    addFrame_->setMaximumWidth(110);
    addFrame_->hide();
    body->addWidget(addFrame_);
    v->addLayout(body, 1);
    // Why a click tuned no rig; hidden while there is nothing to say.
    lblTuneInfo_ = new QLabel(this);
    lblTuneInfo_->setObjectName(QStringLiteral("lblTuneInfo"));
    lblTuneInfo_->setWordWrap(true);
    lblTuneInfo_->hide();
    v->addWidget(lblTuneInfo_);

    // textEdited fires only for the user's typing, so the setText here does not trigger it again.
    connect(txtCallsign_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            txtCallsign_->setText(t.toUpper());
    });
    connect(txtCallsign_, &QLineEdit::returnPressed, this, &BandMatrixWindow::addTyped);
    connect(add, &QPushButton::clicked, this, &BandMatrixWindow::addTyped);
    connect(del, &QPushButton::clicked, this, &BandMatrixWindow::deleteTyped);
    // Each list item's UserRole holds its model row. A click selects that row's call cell, centres
    // it and tunes just as a grid click would.
    connect(callList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = item->data(Qt::UserRole).toInt();
        grid_->setCurrentIndex(model_->index(row, BandMatrixModel::ColCall));
        grid_->scrollTo(grid_->currentIndex(), QAbstractItemView::PositionAtCenter);
        MoveRigFrequency(grid_->currentIndex());
    });
    connect(grid_, &QTableView::clicked, this, &BandMatrixWindow::MoveRigFrequency);
    connect(chkManualEntry_, &QCheckBox::toggled, this, &BandMatrixWindow::showCallList);
    // The manual-editing button toggles the checkbox, whose toggled signal shows or hides the call
    // list.
    connect(buttons_[18], &QToolButton::clicked, this, [this] { chkManualEntry_->setChecked(!chkManualEntry_->isChecked()); });
    connect(chkAutoScroll_, &QCheckBox::toggled, this,
            [this](bool on) { buttons_[17]->setText(on ? QStringLiteral("^") : QStringLiteral("O")); });
    // The auto-scroll button likewise toggles its checkbox, which sets the caption to "^" for on
    // and "O" for off.
    connect(buttons_[17], &QToolButton::clicked, this, [this] { chkAutoScroll_->setChecked(!chkAutoScroll_->isChecked()); });
    connect(addedTime_, &QLineEdit::editingFinished, this, &BandMatrixWindow::checkAddedTime);

    // Every minute ageSpots clears spots older than AddedTime minutes; the timer runs only while
    // Clear Spot is ticked.
    timer1_ = new QTimer(this);
    timer1_->setInterval(60000);
    connect(timer1_, &QTimer::timeout, this, &BandMatrixWindow::ageSpots);
    // Turning Clear Spot on first brings AddedTime back into range, so the first ageing uses a
    // valid number.
    connect(chkClearSpot_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            checkAddedTime();
            timer1_->start();
        } else {
            timer1_->stop();
        }
    });

    // Settings are read after the connections above, so each restored tick takes effect through
    // its signal: a ticked Manual Entry shows the call list, and a ticked Clear Spot starts the
    // timer.
    readSettings();
    // A checkbox restored to false emits no toggled signal, so both captions are set here once.
    buttons_[17]->setText(chkAutoScroll_->isChecked() ? QStringLiteral("^") : QStringLiteral("O"));
    buttons_[18]->setText(QStringLiteral("+"));
    // Worked-before answers need the log entry window's database. Without one, worked_ stays null
    // and isWorkedBefore answers false.
    if (frame_ && frame_->logEntry())
        worked_ = std::make_unique<WorkedBefore>(frame_->logEntry()->logDatabasePath(), frame_->logEntry()->logTableName());
    // The view opens on 14 MHz, then moves to the rig's band and row when a rig frequency is
    // known.
    setProperty("bandTag", QStringLiteral("14"));
    drawmatrix(14);
    const double rig = rigFrequencyMHz();
    if (rig > 0)
        positionmatrix2(rig * 1000.0, model_->band(), 0);
    // Registered last, once the window is complete.
    theBandView() = this;
}

BandMatrixWindow::~BandMatrixWindow() = default;

void BandMatrixWindow::readSettings()
{
    // The defaults are 30 spots to fetch and 30 minutes to keep. Engage DXCluster and Show Worked
    // Before start ticked, and the other boxes start unticked.
    txtFetchNrSpots_->setText(textKey(QStringLiteral("BandMatrix_FetchNrSpots"), QStringLiteral("30")));
    addedTime_->setText(textKey(QStringLiteral("AddedTime"), QStringLiteral("30")));
    checkAddedTime();
    chkStartMinimised_->setChecked(boolKey(QStringLiteral("StartBandViewMinimised"), false));
    chkAutoScroll_->setChecked(boolKey(QStringLiteral("BandMatrixAutoScroll"), false));
    chkManualEntry_->setChecked(boolKey(QStringLiteral("BandMatrix_Manual"), false));
    chkEngageCluster_->setChecked(boolKey(QStringLiteral("BandMatrix_Engage"), true));
    chkWorkedBefore_->setChecked(boolKey(QStringLiteral("BandMatrix_WorkedBefore"), true));
    chkCurrentBand_->setChecked(boolKey(QStringLiteral("BandMatrix_WB4_CurrentBand"), false));
    chkClearSpot_->setChecked(boolKey(QStringLiteral("BandMatrix_ClearSpot"), false));
    chkPopulate_->setChecked(boolKey(QStringLiteral("BandMatrix_Populate"), false));
    // A positive whole number is read as a Windows colour number; zero, a negative number or
    // unreadable text keeps the fallback green or blue.
    auto colour = [](const QString& key, const QColor& fallback) {
        bool ok = false;
        const qint64 n = GetINIValue(key, kBandViewSection).trimmed().toLongLong(&ok);
        return ok && n > 0 ? colourFromWindowsNumber(n) : fallback;
    };
    setLabelColour(workedColour_, colour(QStringLiteral("BandMatrix_WorkedBefore_Colour"), QColor(0, 128, 0)));
    setLabelColour(notWorkedColour_, colour(QStringLiteral("BandMatrix_NotWorkedBefore_Colour"), QColor(0, 0, 192)));
    model_->setColours(labelColour(workedColour_), labelColour(notWorkedColour_));
}

void BandMatrixWindow::writeSettings()
{
    auto flag = [](const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    SetINIValue(addedTime_->text(), QStringLiteral("AddedTime"), kBandViewSection);
    SetINIValue(flag(chkStartMinimised_), QStringLiteral("StartBandViewMinimised"), kBandViewSection);
    SetINIValue(flag(chkAutoScroll_), QStringLiteral("BandMatrixAutoScroll"), kBandViewSection);
    // Position and height are stored in twips, and only while the sub-window is neither minimised
    // nor maximised, so a minimised or maximised state never overwrites the normal place.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && !sub->isMinimized() && !sub->isMaximized()) {
        SetINIValue(QString::number(Twips::fromPixels(sub->y())), QStringLiteral("Bandmatrix_window_Top"), kBandViewSection);
        SetINIValue(QString::number(Twips::fromPixels(sub->x())), QStringLiteral("Bandmatrix_Window_Left"), kBandViewSection);
        SetINIValue(QString::number(Twips::fromPixels(sub->height())), QStringLiteral("Bandmatrix_Window_Height"), kBandViewSection);
    }
    SetINIValue(flag(chkManualEntry_), QStringLiteral("BandMatrix_Manual"), kBandViewSection);
    SetINIValue(flag(chkEngageCluster_), QStringLiteral("BandMatrix_Engage"), kBandViewSection);
    SetINIValue(flag(chkWorkedBefore_), QStringLiteral("BandMatrix_WorkedBefore"), kBandViewSection);
    SetINIValue(flag(chkCurrentBand_), QStringLiteral("BandMatrix_WB4_CurrentBand"), kBandViewSection);
    SetINIValue(flag(chkClearSpot_), QStringLiteral("BandMatrix_ClearSpot"), kBandViewSection);
    SetINIValue(flag(chkPopulate_), QStringLiteral("BandMatrix_Populate"), kBandViewSection);
    SetINIValue(txtFetchNrSpots_->text(), QStringLiteral("BandMatrix_FetchNrSpots"), kBandViewSection);
    SetINIValue(QString::number(windowsNumberFromColour(labelColour(workedColour_))),
                QStringLiteral("BandMatrix_WorkedBefore_Colour"), kBandViewSection);
    SetINIValue(QString::number(windowsNumberFromColour(labelColour(notWorkedColour_))),
                QStringLiteral("BandMatrix_NotWorkedBefore_Colour"), kBandViewSection);
}

bool BandMatrixWindow::engaged() const { return chkEngageCluster_->isChecked(); }
bool BandMatrixWindow::autoScroll() const { return chkAutoScroll_->isChecked(); }
double BandMatrixWindow::band() const { return model_->band(); }

bool BandMatrixWindow::isWorkedBefore(const QString& call, double kHz)
{
    // Returns false when the option is off or no log is open; otherwise WorkedBefore decides from
    // the call, the kHz and the Current Band Only tick.
    if (!chkWorkedBefore_->isChecked() || !worked_)
        return false;
    return worked_->workedbefore(call, kHz, chkCurrentBand_->isChecked());
}

// The ageing timer stops while the rows are rebuilt. The typed call and the call list are cleared
// because their stored row numbers would point into the old band. The caller sets the bandTag
// property first, since the title is built from it.
void BandMatrixWindow::drawmatrix(double bandMHz)
{
    timer1_->stop();
    txtCallsign_->clear();
    callList_->clear();
    model_->drawmatrix(bandMHz);
    QString tag = property("bandTag").toString();
    setWindowTitle(QStringLiteral("DXC Band View ") + tag + QStringLiteral(" MHz"));
    grid_->setCurrentIndex(model_->index(0, BandMatrixModel::ColCall));
    // Getdata2 refills the new rows from the cluster grid when Re-populate is ticked; ageing then
    // resumes if Clear Spot is on.
    Getdata2();
    if (chkClearSpot_->isChecked())
        timer1_->start();
}

void BandMatrixWindow::Getdata2()
{
    ClusterSession& s = ClusterSession::instance();
    // Nothing is fetched unless cluster-1 exists, Engage DXCluster and Re-populate are ticked, and
    // the band has rows.
    if (!s.clusterOne || !chkEngageCluster_->isChecked() || !chkPopulate_->isChecked() || model_->rowCount() == 0)
        return;
    // With the cluster window detached, the spots come from cluster-2, whose row 0 is skipped.
    ClusterWindow* source = MenuSwitches::shared().clusterWindowDetached() ? s.clusterTwo.data() : s.clusterOne.data();
    if (!source)
        return;
    SpotGridModel* spots = source->spotModel();
    const int first = source == s.clusterTwo.data() ? 1 : 0;
    // Rows from first to n are read from n down. The Fetch number caps n, so with 100 rows and a
    // Fetch of 30, rows 30 down to 0 are read. Text that is not a number lifts the cap.
    int n = spots->rowCount() - 1;
    if (n <= 0 && first == 1)
        return;
    bool ok = false;
    const int limit = txtFetchNrSpots_->text().trimmed().toInt(&ok);
    if (ok && n > limit)
        n = limit;
    for (int r = n; r >= first; --r) {
        const SpotGridModel::Row* row = spots->spotAt(r);
        if (!row)
            continue;
        // The cells used are 1 for the frequency in kHz, 2 for the call, 3 for the comment, 6 for
        // the spotter and 8 for the code when the row has it. A row whose frequency is not a
        // number is skipped.
        const std::optional<double> kHz = ReadDecimal(row->cells[1]);
        if (!kHz)
            continue;
        AddCallsign(row->cells[2], *kHz, row->cells[3], row->cells[6], row->cells.size() > 8 ? row->cells[8] : QString(),
                    true);
    }
}

void BandMatrixWindow::AddCallsign(const QString& call, double kHz, const QString& remarks, const QString& spotter,
                                   const QString& code, bool fromCluster)
{
    if (model_->rowCount() == 0)
        return;
    // A typed call goes on the rig's logged frequency when one is known, else on the kHz passed
    // in, which is the selected row's.
    if (!fromCluster) {
        const double rig = ClusterSession::instance().rigLogFreq ? ClusterSession::instance().rigLogFreq() : 0;
        if (rig > 0)
            kHz = rig * 1000.0;
    }
    BandMatrixModel::Spot spot{call, kHz, remarks, spotter, code, fromCluster};
    // Stamped in UTC: ageing only compares stamps, and the local time would
    // read the zone file for every spot of a burst.
    const int row = model_->AddCallsign(spot, Clock::nowUtc());
    // A negative row means the model placed nothing; neither the column widths nor the list change
    // then.
    if (row < 0)
        return;
    // A portable call or a full comment shows whole: its column grows to it
    // (the grid scrolls sideways once the window is too narrow).
    for (int c : {int(BandMatrixModel::ColCall), int(BandMatrixModel::ColRemarks)}) {
        const int need = grid_->sizeHintForIndex(model_->index(row, c)).width();
        if (need > grid_->columnWidth(c))
            grid_->setColumnWidth(c, need);
    }
    // The list keeps one item per row: an item already holding this row is replaced by the new
    // call.
    if (chkManualEntry_->isChecked()) {
        for (int i = 0; i < callList_->count(); ++i)
            if (callList_->item(i)->data(Qt::UserRole).toInt() == row) {
                delete callList_->takeItem(i);
                break;
            }
        auto* item = new QListWidgetItem(call, callList_);
        item->setData(Qt::UserRole, row);
    }
}

// The call goes on the selected row's frequency, or on row 0's when nothing is selected;
// AddCallsign may still move it to the rig's frequency.
void BandMatrixWindow::addTyped()
{
    const QString call = txtCallsign_->text().trimmed();
    if (call.isEmpty())
        return;
    const QModelIndex current = grid_->currentIndex();
    const double kHz = model_->rowKHz(current.isValid() ? current.row() : 0);
    AddCallsign(call, kHz, QString(), QString(), QString(), false);
    txtCallsign_->clear();
}

// Only a row that has a call list item is cleared. The typed text must be non-empty but need not
// match that row's call.
void BandMatrixWindow::deleteTyped()
{
    const QString call = txtCallsign_->text().trimmed();
    const QModelIndex current = grid_->currentIndex();
    if (call.isEmpty() || !current.isValid())
        return;
    for (int i = 0; i < callList_->count(); ++i)
        if (callList_->item(i)->data(Qt::UserRole).toInt() == current.row()) {
            delete callList_->takeItem(i);
            model_->clearEntry(current.row());
            txtCallsign_->clear();
            return;
        }
}

void BandMatrixWindow::ageSpots()
{
    if (!chkClearSpot_->isChecked())
        return;
    // ageOut gets now minus AddedTime minutes, so 30 gives a cutoff 1800 seconds back. Each row it
    // returns also loses its list item.
    const QDateTime cutoff = Clock::nowUtc().addSecs(-60LL * addedTime_->text().toInt());
    for (int row : model_->ageOut(cutoff))
        for (int i = 0; i < callList_->count(); ++i)
            if (callList_->item(i)->data(Qt::UserRole).toInt() == row) {
                delete callList_->takeItem(i);
                break;
            }
}

void BandMatrixWindow::checkAddedTime()
{
    bool ok = false;
    const int minutes = addedTime_->text().trimmed().toInt(&ok);
    // A value outside 1 to 720 minutes, or one that is not a whole number, resets the field to 30.
    if (!ok || minutes < 1 || minutes > 720)
        addedTime_->setText(QStringLiteral("30"));
}

void BandMatrixWindow::positionmatrix2(double kHz, double bandInUse, double offsetMHz)
{
    if (model_->rowCount() == 0)
        return;
    // A positive offset in MHz is added in kHz, so 14025 with 0.002 gives 14027. A zero or
    // negative offset is ignored.
    if (offsetMHz > 0)
        kHz += offsetMHz * 1000.0;
    const MatrixBandInfo info = GetMatrixData(kHz + 0.01);
    // A frequency in no matrix band leaves the view on its band and selects row 0.
    if (info.bandMHz <= 0) {
        grid_->setCurrentIndex(model_->index(0, BandMatrixModel::ColCall));
        return;
    }
    // A frequency on another band first redraws the view on that band, which also refetches spots.
    if (bandInUse != info.bandMHz) {
        setProperty("bandTag", QString::number(info.bandMHz));
        drawmatrix(info.bandMHz);
    }
    setWindowTitle(QStringLiteral("DXC Band View ") + QString::number(info.bandMHz) + QStringLiteral(" MHz"));
    // A row offset outside the model leaves the selection and marker unchanged after the title
    // update.
    if (info.rowOffset < 0 || info.rowOffset >= model_->rowCount())
        return;
    const QModelIndex at = model_->index(info.rowOffset, BandMatrixModel::ColCall);
    grid_->setCurrentIndex(at);
    model_->setMarkerRow(info.rowOffset);
    // Scrolled by the scale column, so the view moves up and down only and the
    // frequency scale stays in sight.
    grid_->scrollTo(model_->index(info.rowOffset, BandMatrixModel::ColLabel), QAbstractItemView::PositionAtCenter);
}

void BandMatrixWindow::bandButton(const QString& text)
{
    setProperty("bandTag", text);
    // The tag is stored before parsing, so even an unreadable caption sets it; only a readable one
    // redraws the view.
    const std::optional<double> band = ReadDecimal(text);
    if (!band)
        return;
    drawmatrix(*band);
    grid_->scrollToTop();
    const double rig = rigFrequencyMHz();
    // The view jumps to the rig only when the rig is on the band just chosen; otherwise it stays
    // at the top.
    if (rig > 0 && GetMatrixData(rig * 1000.0).bandMHz == *band)
        positionmatrix2(rig * 1000.0, *band, 0);
}

void BandMatrixWindow::swapBandSets()
{
    // buttons_[1] is button 2, the first band of the first set, so its visibility tells which set
    // shows; the other set then takes its place.
    const bool first = buttons_[1]->isVisible();
    for (int n = 2; n <= 11; ++n)
        buttons_[size_t(n - 1)]->setVisible(!first);
    for (int n = 12; n <= 16; ++n)
        buttons_[size_t(n - 1)]->setVisible(first);
}

void BandMatrixWindow::showCallList(bool show)
{
    addFrame_->setVisible(show);
    // The manual button shows "-" while the list is out and "+" while it is hidden; showing the
    // list rebuilds it from the model.
    buttons_[18]->setText(show ? QStringLiteral("-") : QStringLiteral("+"));
    if (show)
        refreshCallList();
}

void BandMatrixWindow::refreshCallList()
{
    callList_->clear();
    // Only rows holding a call get an item, and each item stores its row for clicks and deletes.
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString call = model_->text(r, BandMatrixModel::ColCall);
        if (call.isEmpty())
            continue;
        auto* item = new QListWidgetItem(call, callList_);
        item->setData(Qt::UserRole, r);
    }
}

void BandMatrixWindow::MoveRigFrequency(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Any click moves the marker, and the row's call is copied to the entry box unless the user is
    // typing there.
    model_->setMarkerRow(index.row());
    if (!txtCallsign_->hasFocus())
        txtCallsign_->setText(model_->text(index.row(), BandMatrixModel::ColCall));
    // Only the first three columns tune; a click further right only selects.
    if (index.column() > 2)
        return;
    // The kHz column's text is the frequency tuned, not the clicked cell's text. With no installed
    // tuner nothing is tuned, and the note keeps its old text.
    const std::optional<double> kHz = readMatrixKHz(model_->text(index.row(), BandMatrixModel::ColKHz));
    if (!kHz)
        return;
    SpotTuning* tuner = installedSpotTuning();
    if (!tuner)
        return;
    const double mhz = *kHz / 1000.0;
    // The ranges as cluster-1 last stored them, read at each tune: an open view
    // follows a change made after it opened. A key that is no number keeps its
    // default.
    const RigTuneReport r = tuner->MoveRigFrequency(mhz, model_->text(index.row(), BandMatrixModel::ColRemarks),
                                                    readSharedTuneRanges(0, 0));
    // Nothing reached a radio, or a radio may not have heard it: the operator
    // reads why below the grid; a tune that went out clears the line.
    QString note;
    // No tuned rig with ranges seen means the frequency lay in no ticked range; no tuned rig
    // otherwise means no rig window is open. A sent tune with rigs that did not answer lists those
    // rigs. A tune every rig answered leaves the note empty and hidden.
    if (r.tuned == 0 && r.ranged)
        note = QStringLiteral("No ticked rig range holds %1 MHz: nothing tuned").arg(mhz, 0, 'f', 3);
    else if (r.tuned == 0)
        note = QStringLiteral("No rig window open: nothing tuned");
    else if (!r.notAnswering.isEmpty())
        note = r.notAnswering.join(QStringLiteral(", ")) + QStringLiteral(" not answering: the rig may not be on %1 MHz")
                   .arg(mhz, 0, 'f', 3);
    lblTuneInfo_->setText(note);
    lblTuneInfo_->setVisible(!note.isEmpty());
}

void BandMatrixWindow::rightClicked(const QModelIndex& index, const QPoint& globalPos)
{
    // A grid of one row or fewer, or a row without a frequency, gives no menu. The clicked row's
    // frequency, call and comment are kept for CopyToLog.
    if (!index.isValid() || model_->rowCount() <= 1)
        return;
    const int row = index.row();
    const QString kHzText = model_->text(row, BandMatrixModel::ColKHz);
    if (kHzText.isEmpty())
        return;
    popupKHz_ = readMatrixKHz(kHzText).value_or(0);
    popupCall_ = model_->text(row, BandMatrixModel::ColCall);
    popupRemarks_ = model_->text(row, BandMatrixModel::ColRemarks).trimmed();
    const QString code = model_->text(row, BandMatrixModel::ColCode);
    PopMenu& pop = PopMenu::frmPop();
    // The two DXCC look-up tags are set before the empty-call return, so they hold this row even
    // when no menu opens.
    pop.setTag(QStringLiteral("mnuPopLookupLogDXCC"), code);
    pop.setTag(QStringLiteral("mnuPopLookupLogDXCCBand"), kHzText);
    if (popupCall_.isEmpty())
        return;
    const QString c = popupCall_;
    // Callbook and web look-ups get the call without "/QRP" anywhere and without a final "/P", so
    // "G4XYZ/QRP/P" becomes "G4XYZ".
    QString s = c;
    s.remove(QStringLiteral("/QRP"), Qt::CaseInsensitive);
    if (s.endsWith(QLatin1String("/P")))
        s.chop(2);
    // An empty defaultCallbook setting puts the stock callbook name in the caption.
    QString book = GetINIValue(QStringLiteral("defaultCallbook"), QStringLiteral("LOGOPTIONS"));
    if (book.isEmpty())
        book = QStringLiteral("Radio Amateurs Callbook");
    // Every item is hidden first, so only the look-ups shown here appear; each item's tag carries
    // the text it acts on.
    pop.hideAll();
    pop.showItem(QStringLiteral("mnuPopMatrixCopyTolog"), QStringLiteral("Copy ") + c + QStringLiteral(" To Log"), c);
    pop.showItem(QStringLiteral("mnuPopLookupLog"), QStringLiteral("Look Up ") + c + QStringLiteral(" In Log"), c);
    pop.showItem(QStringLiteral("mnuPopLookupDXCC"), QStringLiteral("Look Up ") + c + QStringLiteral(" For DXCC"), c);
    pop.showItem(QStringLiteral("mnuPopLookupLogDXCC"), QStringLiteral("Look Up DXCC (") + code + QStringLiteral(") In Log"), code);
    pop.showItem(QStringLiteral("mnuPopLookupCallbook"), QStringLiteral("Look Up ") + c + QStringLiteral(" in ") + book, s);
    pop.showItem(QStringLiteral("mnuPopLookupCountry"), QStringLiteral("Look Up Country for ") + c, c);
    pop.showItem(QStringLiteral("mnuPopLookupQRZCom"),
                 QStringLiteral("Look Up ") + c + QStringLiteral(" at ") + qrzSiteName() + QStringLiteral("!"), s);
    pop.showItem(QStringLiteral("mnuPopLookupQRZCQcom"),
                 QStringLiteral("Look Up ") + c + QStringLiteral(" at ") + qrzcqSiteName() + QStringLiteral("!"), s);
    pop.mnuPop()->popup(globalPos);
}

void BandMatrixWindow::CopyToLog()
{
    LogForm* form = entryFormForCopy(frame_, QStringLiteral("DXCluster Band View"));
    if (!form)
        return;
    // The frequency kept at the right click is rounded to whole kHz for the band and the mode.
    const qint32 kHz = qint32(std::nearbyint(popupKHz_));
    ClusterSession& s = ClusterSession::instance();
    ClusterWindow* cluster = MenuSwitches::shared().clusterWindowDetached() ? s.clusterTwo.data() : s.clusterOne.data();
    BoundRecord& rec = form->core().Data1();
    // The call comes from the Copy item's tag, set at the right click. callsignTyped runs right
    // after the call is set, before the band and mode are filled.
    rec.setText(QsoField::Callsign, PopMenu::frmPop().tag(QStringLiteral("mnuPopMatrixCopyTolog")));
    form->core().callsignTyped();
    rec.setText(QsoField::Band, copiedBandText(kHz));
    if (cluster) {
        // forLog is true, so the mode comes from the band segment or the comment even with mode
        // checking off. With no cluster window, the mode field is left alone.
        const QString mode = getModeFromSpot(cluster->options(), kHz, popupRemarks_, true);
        rec.setText(QsoField::Mode, mode == QLatin1String("*") ? QString() : mode);
    }
    enterCopiedCall(form);
}

void BandMatrixWindow::chooseColour(QLabel* label)
{
    // A cancelled dialog gives an invalid colour and changes nothing; black is refused with a
    // message.
    const QColor c = Prompter::instance().chooseColour(labelColour(label), QString());
    if (!c.isValid())
        return;
    if (c == QColor(0, 0, 0)) {
        Prompter::instance().message(QStringLiteral("You can not pick this colour"));
        return;
    }
    setLabelColour(label, c);
    // The model gets both colours again, so rows redraw with the new one.
    model_->setColours(labelColour(workedColour_), labelColour(notWorkedColour_));
}

bool BandMatrixWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A right press selects the cell under the cursor, opens the menu and is consumed, so the view
    // makes no selection of its own. A press on empty grid reaches rightClicked with an invalid
    // index, which opens nothing.
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const QModelIndex index = grid_->indexAt(me->position().toPoint());
            if (index.isValid())
                grid_->setCurrentIndex(index);
            rightClicked(index, me->globalPosition().toPoint());
            return true;
        }
    }
    // A release on either colour label opens the colour dialog for that label.
    if ((watched == workedColour_ || watched == notWorkedColour_) && event->type() == QEvent::MouseButtonRelease) {
        chooseColour(static_cast<QLabel*>(watched));
        return true;
    }
    if (watched == options_ && event->type() == QEvent::MouseButtonDblClick) {
        options_->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BandMatrixWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape hands focus to the log entry's callsign box when one exists; otherwise the key goes
    // on to QWidget.
    if (event->key() == Qt::Key_Escape && frame_ && frame_->logEntry()) {
        frame_->logEntry()->focusCallsign();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BandMatrixWindow::closeEvent(QCloseEvent* event)
{
    // Settings are written on every close, before the timer stops and the window is deleted.
    writeSettings();
    timer1_->stop();
    QWidget::closeEvent(event);
}

void showBandMatrix(LogMdi& frame)
{
    QPointer<BandMatrixWindow>& open = theBandView();
    // An open view is only restored and activated; no second view is made.
    if (open) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
            sub->showNormal();
            frame.mdiArea()->setActiveSubWindow(sub);
        }
        return;
    }
    auto* w = new BandMatrixWindow(&frame);
    QMdiSubWindow* sub = frame.addChild(w);
    bool ok = false;
    // The saved position and height are in twips. A missing value leaves left at 1000 twips, top
    // at 0 and height as the whole area, and the height is capped at the area's height.
    const int top = GetINIValue(QStringLiteral("BandMatrix_window_Top"), kBandViewSection).toInt(&ok);
    bool okLeft = false;
    const int left = GetINIValue(QStringLiteral("BandMatrix_window_Left"), kBandViewSection).toInt(&okLeft);
    bool okHeight = false;
    const int height = GetINIValue(QStringLiteral("BandMatrix_window_Height"), kBandViewSection).toInt(&okHeight);
    const QRect area = frame.mdiArea()->viewport()->rect();
    int h = okHeight && height > 0 ? Twips::toPixels(height) : area.height();
    h = qMin(h, area.height());
    int x = okLeft ? Twips::toPixels(left) : Twips::toPixels(1000);
    int y = ok ? Twips::toPixels(top) : 0;
    // The width is fixed at 5120 twips, and x and y are clamped so the window starts inside the
    // area wherever it fits.
    const int width = Twips::toPixels(5120);
    x = qBound(0, x, qMax(0, area.width() - width));
    y = qBound(0, y, qMax(0, area.height() - h));
    // Never over the entry window's QSO boxes, where the operator types while
    // it shows: beside them (right, else left) where the area has room, else
    // below them where it keeps its least height there.
    const QRect screenBoxes = entryBoxesArea(frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr);
    if (screenBoxes.isValid()) {
        const QRect boxes(frame.mdiArea()->viewport()->mapFromGlobal(screenBoxes.topLeft()), screenBoxes.size());
        if (QRect(x, y, width, h).intersects(boxes)) {
            const int least = sub->minimumSizeHint().height();
            // Take a 1200-pixel area, boxes spanning x 0 to 599 and a 400-pixel window: 600 pixels
            // remain on the right, so x becomes 600. Moving below is chosen only when at least the
            // sub-window's least height fits there, and the height is then cut to what remains.
            if (area.width() - (boxes.right() + 1) >= width)
                x = boxes.right() + 1;
            else if (boxes.left() >= width)
                x = boxes.left() - width;
            else if (area.height() - (boxes.bottom() + 1) >= least) {
                y = boxes.bottom() + 1;
                h = qMin(h, area.height() - y);
            }
        }
    }
    sub->setGeometry(x, y, width, h);
    sub->show();
    // The rig's row was found before the window had its height: centred again
    // now that it has.
    if (QTableView* grid = w->MSFlexGrid1(); grid->currentIndex().isValid())
        grid->scrollTo(w->model()->index(grid->currentIndex().row(), BandMatrixModel::ColLabel),
                       QAbstractItemView::PositionAtCenter);
    // The window is minimised only after its geometry is set, so a later restore shows it at that
    // place.
    if (w->findChild<QCheckBox*>(QStringLiteral("chkStartBandViewMinimised"))->isChecked())
        sub->showMinimized();
}

} // namespace qv
