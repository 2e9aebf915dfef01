/*
 * Shows and edits the settings of a RemoteExchange, colours the address boxes by whether each
 * direction is confirmed, and mirrors its log. Edits go back through store(). The TX, INIT and
 * CLEAR actions call the exchange directly, and INIT and CLEAR then refresh at once. The
 * exchange's changed signal passes through changed(), which holds refresh() to one per kRepaintMs
 * by deferring with a single-shot timer. refresh() appends only the log lines added since it last
 * ran.
 */
#include "station/ui/RemoteUdpWindow.h"

#include "station/RemoteExchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace qv {

namespace {
const QColor kPaleRed(0xFF, 0xC0, 0xC0);
const QColor kPaleGreen(0xC0, 0xFF, 0xC0);
// At most four repaints a second while datagrams pour in.
constexpr int kRepaintMs = 250;

QLineEdit* box(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

void colour(QLineEdit* e, const QColor& c)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, c);
    e->setPalette(p);
    e->setAutoFillBackground(true);
}
} // namespace

RemoteUdpWindow::RemoteUdpWindow(RemoteExchange& remote, QWidget* parent) : QWidget(parent), remote_(remote)
{
    setObjectName(QStringLiteral("frmRemoteUDP"));
    setWindowTitle(QStringLiteral("Remote ADIF UDP"));
    auto* g = new QGridLayout(this);
    addressRX_ = box("txtAddressRX", this);
    portRX_ = box("txtPortRX", this);
    addressTX_ = box("txtAddressTX", this);
    portTX_ = box("txtPortTX", this);
    computer_ = box("txtComputerName", this);
    computer_->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("RX Adr.")), 0, 0);
    g->addWidget(addressRX_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Port")), 0, 2);
    g->addWidget(portRX_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("TX Adr.")), 1, 0);
    g->addWidget(addressTX_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Port")), 1, 2);
    g->addWidget(portTX_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("PC Name")), 2, 0);
    g->addWidget(computer_, 2, 1);
    tx_ = new QCheckBox(QStringLiteral("TX"), this);
    tx_->setObjectName(QStringLiteral("chkADIFSend"));
    g->addWidget(tx_, 2, 2);
    init_ = new QPushButton(QStringLiteral("INIT"), this);
    init_->setObjectName(QStringLiteral("Command3"));
    clear_ = new QPushButton(QStringLiteral("CLEAR"), this);
    clear_->setObjectName(QStringLiteral("Command2"));
    g->addWidget(init_, 3, 0);
    g->addWidget(clear_, 3, 1);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("Text2"));
    log_->setReadOnly(true);
    // Once the exchange's limit is passed, the oldest lines are dropped from the view.
    log_->setMaximumBlockCount(RemoteExchange::logLineLimit());
    g->addWidget(log_, 4, 0, 1, 4);

    for (QLineEdit* e : {addressRX_, portRX_, addressTX_, portTX_})
        connect(e, &QLineEdit::editingFinished, this, &RemoteUdpWindow::store);
    connect(tx_, &QCheckBox::clicked, this, [this](bool on) {
        store();
        // store() runs before setTx, because store() never writes tx itself.
        remote_.setTx(on);
    });
    // What the operator's own clicks do is shown at once.
    connect(init_, &QPushButton::clicked, this, [this] {
        store();
        remote_.INIT();
        refresh();
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
        remote_.clearLog();
        refresh();
    });
    repaint_ = new QTimer(this);
    repaint_->setSingleShot(true);
    connect(repaint_, &QTimer::timeout, this, &RemoteUdpWindow::refresh);
    connect(&remote_, &RemoteExchange::changed, this, &RemoteUdpWindow::changed);
    refresh();
}

void RemoteUdpWindow::changed()
{
    // A refresh is already pending and will show this change as well.
    if (repaint_->isActive())
        return;
    // A window that has never refreshed counts as due. A refresh 100 ms ago starts the timer for
    // the remaining 150 ms.
    const qint64 since = lastRefresh_.isValid() ? lastRefresh_.elapsed() : kRepaintMs;
    if (since >= kRepaintMs)
        refresh();
    else
        repaint_->start(int(kRepaintMs - since));
}

void RemoteUdpWindow::refresh()
{
    syncing_ = true;
    const RemoteExchange::Settings& s = remote_.settings();
    auto set = [](QLineEdit* e, const QString& t) {
        // Focused or unchanged boxes are skipped, so typing and the cursor position are not
        // disturbed.
        if (!e->hasFocus() && e->text() != t)
            e->setText(t);
    };
    set(addressRX_, s.addressRX);
    set(portRX_, s.portRX);
    set(addressTX_, s.addressTX);
    set(portTX_, s.portTX);
    set(computer_, remote_.computerNameShown());
    tx_->setChecked(s.tx);
    // CLEAR works only while TX is ticked.
    clear_->setEnabled(s.tx);
    colour(addressRX_, remote_.rxConfirmed() ? kPaleGreen : kPaleRed);
    colour(portRX_, remote_.rxConfirmed() ? kPaleGreen : kPaleRed);
    colour(addressTX_, remote_.txConfirmed() ? kPaleGreen : kPaleRed);
    colour(portTX_, remote_.txConfirmed() ? kPaleGreen : kPaleRed);
    // An empty name leaves the box's colour as it is.
    if (!remote_.computerNameShown().isEmpty())
        colour(computer_, kPaleGreen);
    // Only the lines added since the last repaint are appended.
    const QStringList& lines = remote_.logLines();
    // linesAdded() counts every line ever added. Subtracting the count shown last gives the new
    // lines, even after old ones were dropped.
    const qint64 fresh = remote_.linesAdded() - shownAdded_;
    if (lines.isEmpty()) {
        if (!log_->document()->isEmpty())
            log_->clear();
    } else if (fresh > 0) {
        // The whole log is rewritten when more lines arrived than are kept, for example 600 new
        // with 500 kept. Otherwise, with 50 kept and 3 new, only the last three lines are
        // appended.
        if (fresh >= lines.size() || log_->document()->isEmpty())
            log_->setPlainText(lines.join(QLatin1Char('\n')));
        else
            log_->appendPlainText(lines.mid(lines.size() - int(fresh)).join(QLatin1Char('\n')));
        log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
    }
    // The count is taken even when nothing was appended, so a cleared log does not replay old
    // lines.
    shownAdded_ = remote_.linesAdded();
    lastRefresh_.start();
    syncing_ = false;
}

void RemoteUdpWindow::store()
{
    // While refresh() fills the boxes, nothing is written back.
    if (syncing_)
        return;
    RemoteExchange::Settings& s = remote_.settings();
    s.addressRX = addressRX_->text().trimmed();
    s.portRX = portRX_->text().trimmed();
    s.addressTX = addressTX_->text().trimmed();
    s.portTX = portTX_->text().trimmed();
}

} // namespace qv
