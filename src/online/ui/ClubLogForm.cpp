/*
 * A window that asks Club Log how the operator's callsign stands with one DX callsign, band by
 * band and mode group by mode group, and paints the answer into a fixed 4 by 12 table whose row 0
 * and column 0 are labels. ask() empties the grid, disables the button and sends the search,
 * either through the request hook at once or through askHttp, whose callback shows only the latest
 * question's answer. answered() turns a failed reply into a window title, and a usable one into
 * parseJSON and showView. ClubLogGetJSON is a separate blocking path that returns the reply text.
 * lookUp is how the rest of the program opens the window.
 */
#include "online/ui/ClubLogForm.h"

#include "platform/PlaceBeside.h"

#include "convert/SystemHelp.h"
#include "entry/search/LogQuery.h"
#include "online/clublog/ClubLogSettings.h"
#include "online/clublog/ClubLogStatus.h"
#include "online/clublog/SyncHttp.h"
#include "online/uploads/OnlineSettings.h"
#include "platform/Twips.h"
#include "settings/BusyCursor.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace qv {

namespace {

// Thirty seconds, used by both the blocking path and the askHttp path.
constexpr int kClubLogWaitMs = 30000;
// Replies are capped at 256 KiB (262144 bytes).
constexpr qint64 kClubLogMaxBytes = 256 * 1024;

// The log search's address with the current settings; empty with why when there is none.
QUrl clubLogSearchUrl(const QString& myCall, const QString& dxCall, QString* why)
{
    // Each failure writes the reason through why and returns an empty URL, which is what callers
    // test; why is written without a null check, so it must point somewhere.
    const QUrl site = onlineAddress(onlinekeys::ClubLogSite);
    if (site.isEmpty()) {
        *why = QStringLiteral("no usable Club Log address in the settings");
        return {};
    }
    // Without the key Club Log refuses the search: it is not sent.
    const QString key = onlineSecret(onlinesecrets::ClubLogApiKey).trimmed();
    if (key.isEmpty()) {
        *why = QStringLiteral("No Club Log application key set (Settings)");
        return {};
    }
    return clubLogStatusUrl(site, myCall, dxCall, key);
}

// Blocking search; when no URL can be built, the unsent reply carrying only the reason in error is
// returned.
SyncReply askClubLog(const QString& myCall, const QString& dxCall)
{
    SyncHttp http;
    http.timeoutMs = kClubLogWaitMs;
    http.maxBytes = kClubLogMaxBytes;
    SyncReply r;
    const QUrl url = clubLogSearchUrl(myCall, dxCall, &r.error);
    return url.isEmpty() ? r : http.get(url);
}

// Why a reply is no answer to the search: none came, or the server answered
// with an error status (its page is no JSON of Club Log's); empty for an answer.
QString noAnswerReason(const SyncReply& r)
{
    // Checked in this order: no reply gives the transport's own error text; any status but 200,
    // for example 404, gives "HTTP status 404" and the body is never parsed.
    if (!r.answered)
        return r.error;
    if (r.status != 200)
        return QStringLiteral("HTTP status ") + QString::number(r.status);
    return {};
}

} // namespace

ClubLogForm::ClubLogForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmClubLog"));
    setWindowTitle(QStringLiteral("Club Log QSO Status"));
    // Closing the window destroys it, so holders must keep it in a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("Query DX Callsign"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtDXCallsign = new QLineEdit(QStringLiteral("VP8STI"), this);
    txtDXCallsign->setObjectName(QStringLiteral("txtDXCallsign"));
    txtMyCallsign = new QLineEdit(QStringLiteral("MY CALLSIGN"), this);
    txtMyCallsign->setObjectName(QStringLiteral("txtMyCallsign"));
    Command1 = new QPushButton(QStringLiteral("ASK CLUBLOG"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Row 0 holds band names and column 0 mode names; cells are read-only and the scroll bars are
    // off because BuildDisplay sizes the table to fit.
    MSFlexGrid1 = new QTableWidget(4, 12, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtDXCallsign, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("My Callsign"), this), 0, 2);
    grid->addWidget(txtMyCallsign, 0, 3);
    grid->addWidget(Command1, 0, 4);
    grid->addWidget(MSFlexGrid1, 1, 0, 1, 5);
    BuildDisplay();

    connect(Command1, &QPushButton::clicked, this, &ClubLogForm::ask);
    // Editing either box re-enables the button after a question or showView disabled it.
    connect(txtDXCallsign, &QLineEdit::textEdited, Command1, [this] { Command1->setEnabled(true); });
    connect(txtMyCallsign, &QLineEdit::textEdited, Command1, [this] { Command1->setEnabled(true); });
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, &ClubLogForm::gridDoubleClicked);
}

// Rebuilds every label and empties every cell, so it serves both as reset and as first build;
// kClubLogModes needs at least 3 entries and kClubLogBands at least 11.
void ClubLogForm::BuildDisplay()
{
    QTableWidget* g = MSFlexGrid1;
    g->clearContents();
    g->setRowCount(4);
    g->setColumnCount(12);
    const QColor back = palette().color(QPalette::Window);
    QFont bold = font();
    bold.setBold(true);
    for (int r = 0; r < 4; ++r) {
        auto* item = new QTableWidgetItem(r == 0 ? QString() : QString::fromLatin1(kClubLogModes[size_t(r - 1)]));
        item->setBackground(back);
        item->setForeground(QColor(0, 0, 255));
        item->setFont(bold);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        g->setItem(r, 0, item);
    }
    for (int c = 1; c < 12; ++c) {
        auto* head = new QTableWidgetItem(QString::fromLatin1(kClubLogBands[size_t(c - 1)]));
        head->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        head->setBackground(back);
        head->setFont(bold);
        g->setItem(0, c, head);
        for (int r = 1; r < 4; ++r) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            g->setItem(r, c, cell);
        }
    }
    // Widths are given in twips: 835 for the label column and 570 for each band column.
    g->setColumnWidth(0, Twips::toPixels(835));
    for (int c = 1; c < 12; ++c)
        g->setColumnWidth(c, Twips::toPixels(570));
    // The fixed size is every column width or row height plus the frame on both sides, so the
    // whole grid shows without scrolling.
    int width = 2 * g->frameWidth();
    for (int c = 0; c < 12; ++c)
        width += g->columnWidth(c);
    int height = 2 * g->frameWidth();
    for (int r = 0; r < 4; ++r)
        height += g->rowHeight(r);
    g->setFixedSize(width, height);
    setMinimumWidth(width + Twips::toPixels(285));
}

QString ClubLogForm::ClubLogGetJSON(const QString& myCall, const QString& dxCall, QString* error)
{
    // The busy cursor lasts for the whole blocking call.
    BusyCursor busy;
    // The request hook, when set, replaces the settings-based search.
    const SyncReply r = request ? request(myCall, dxCall) : askClubLog(myCall, dxCall);
    const QString why = noAnswerReason(r);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Func_ClubLogGetJSON "), 0, why);
        return {};
    }
    return QString::fromUtf8(r.body);
}

void ClubLogForm::answered(const SyncReply& r)
{
    const QString why = noAnswerReason(r);
    if (!why.isEmpty()) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Func_ClubLogGetJSON "), 0, why);
        // No answer is not an answer: the grid stays empty and the button usable.
        BuildDisplay();
        setWindowTitle(QStringLiteral("Club Log: no answer - ") + why);
        Command1->setEnabled(true);
        return;
    }
    // The body is decoded as UTF-8 before parsing.
    parseJSON(QString::fromUtf8(r.body));
}

// view.cells is 3 by 11 and lands one row and one column in, past the labels; for example
// cells[0][0] goes to grid cell (1, 1).
void ClubLogForm::showView(const ClubLogStatusView& view)
{
    BuildDisplay();
    setWindowTitle(view.caption);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 11; ++c) {
            const QString cell = view.cells[size_t(r)][size_t(c)];
            QTableWidgetItem* item = MSFlexGrid1->item(r + 1, c + 1);
            item->setText(cell);
            if (ClubLogStatusView::marked(cell))
                item->setBackground(QColor(255, 192, 192));
        }
    Command1->setEnabled(view.askEnabled);
}

void ClubLogForm::parseJSON(const QString& reply)
{
    // Reads the DX box at parse time, not the text it held when the question was asked.
    showView(clubLogStatusView(reply, txtDXCallsign->text()));
}

void ClubLogForm::ask()
{
    const QString my = txtMyCallsign->text().trimmed();
    const QString dx = txtDXCallsign->text().trimmed();
    // With either box blank nothing happens, and the grid and button stay as they were.
    if (my.isEmpty() || dx.isEmpty())
        return;
    // The last answer goes while the new one is awaited; the program runs on.
    BuildDisplay();
    setWindowTitle(QStringLiteral("Asking Club Log\u2026"));
    Command1->setEnabled(false);
    // Every question gets a new number; with two quick questions asking_ is 2, so the first reply,
    // tagged 1, is dropped.
    const int asking = ++asking_;
    if (request) {
        // The hook answers synchronously, so the number plays no part here.
        answered(request(my, dx));
        return;
    }
    SyncReply none;
    const QUrl url = clubLogSearchUrl(my, dx, &none.error);
    if (url.isEmpty()) {
        // Nothing was asked: the settings lack what the question needs.
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Func_ClubLogGetJSON "), 0, none.error);
        setWindowTitle(QStringLiteral("Club Log: ") + none.error);
        Command1->setEnabled(true);
        return;
    }
    SyncHttp limits;
    limits.timeoutMs = kClubLogWaitMs;
    limits.maxBytes = kClubLogMaxBytes;
    // limits carries only the wait and size caps for askHttp.
    askHttp(this, limits, url, [this, asking](const SyncReply& r) {
        if (asking == asking_)   // a later question's answer is the one shown
            answered(r);
    });
}

void ClubLogForm::getClubLogData(const QString& call)
{
    // The call itself is only tested for emptiness; ask() reads the boxes, which lookUp has
    // already filled.
    if (!call.isEmpty() && !txtDXCallsign->text().isEmpty())
        ask();
}

void ClubLogForm::lookUp(const QString& call)
{
    if (call.isEmpty()) {
        txtDXCallsign->clear();
        showPlaced();
        return;
    }
    setProperty("Tag", call);
    txtDXCallsign->setText(call);
    // The own callsign comes from the configured operator callsign each time, overwriting any
    // edit.
    txtMyCallsign->setText(userConfig().identity.OperatorCallsign);
    BuildDisplay();
    showPlaced();
    // Must come after the boxes are set, because ask() reads them.
    getClubLogData(call);
}

void ClubLogForm::showPlaced()
{
    // Placement happens once and only with a parent; adjustSize comes first so it uses the real
    // size, 120 twips right of the client area's left edge.
    if (!placed_ && parentWidget()) {
        placed_ = true;
        adjustSize();
        const QRect area = clientArea(parentWidget());
        placeInClientArea(this, parentWidget(), area.left() + Twips::toPixels(120));
    }
    QWidget::show();
    raise();
}

void ClubLogForm::gridDoubleClicked()
{
    const QString dx = txtDXCallsign->text().trimmed();
    if (dx.isEmpty())
        return;
    // An empty FROM clause means there is no log to search.
    const QString from = selectFromLog();
    if (from.isEmpty())
        return;
    LogQuery q;
    // The callsign is bound as a parameter for jet_like; rows sort by date in the configured
    // direction, then by start time and QSO number ascending.
    q.sql = from + QStringLiteral(" WHERE jet_like(Callsign, ?) ORDER BY Date ") + lookupSortDirection()
        + QStringLiteral(", STime ASC, QSONo ASC");
    q.binds = {dx};
    q.title = dx;
    SearchLogFast(q, QStringLiteral("True"), false);
}

void ClubLogForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the default help page; every other key keeps the normal handling.
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_default.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
