/*
 * Builds the dialog that sends a DX spot or a query line to the connected cluster host, prefilled
 * from the log-entry window's current record. load reads band, call and remarks through logValues.
 * For 50 MHz and up, with a locator as the first remark word and a station locator set, it offers
 * and applies the VHF remark format. send and query build the line with spotCommand and hand it to
 * sendToHost, which picks the path by the session's host type and reports a failure in the window
 * title. showSpotSendWindow keeps at most one such window open through a static QPointer.
 */
#include "cluster/ui/SpotSendWindow.h"

#include "callsign/Locator.h"
#include "cluster/link/PacketLink.h"
#include "cluster/link/AgwEngine.h"
#include "cluster/link/SpotSending.h"
#include "cluster/link/TelnetLink.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/TelnetWindow.h"
#include "convert/DecimalText.h"
#include "entry/BoundRecord.h"
#include "callsign/LocatorStation.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "platform/Twips.h"
#include "platform/peers/PacketDdeConversation.h"
#include "settings/ErrorLog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QPointer<SpotSendWindow>& openSpotWindow()
{
    // The QPointer goes null when the window is deleted on close, so the next call opens a fresh
    // one.
    static QPointer<SpotSendWindow> w;
    return w;
}

// What the log-entry window holds for the spot: its record's texts.
struct LogValues {
    QString band, call, remarks, prop;
};

LogValues logValues(LogMdi* frame)
{
    LogValues v;
    if (!frame || !frame->logEntry())
        return v;
    // The record is read only when the log-entry window is a LogForm; otherwise all values stay
    // empty.
    auto* form = qobject_cast<LogForm*>(frame->logEntry()->window());
    if (!form)
        return v;
    const BoundRecord& rec = form->core().Data1();
    v.band = rec.text(QsoField::Band).trimmed();
    v.call = rec.text(QsoField::Callsign).trimmed();
    // Remarks are kept untrimmed, unlike the other three fields.
    v.remarks = rec.text(QsoField::Remarks);
    v.prop = rec.text(QsoField::Prop).trimmed();
    // An empty propagation field in the record falls back to the text shown in the form's Proplist
    // combo box.
    if (v.prop.isEmpty())
        if (auto* list = form->findChild<QComboBox*>(QStringLiteral("Proplist")))
            v.prop = list->currentText().trimmed();
    return v;
}

} // namespace

SpotSendWindow::SpotSendWindow(LogMdi* frame, QWidget* parent) : QDialog(parent), frame_(frame)
{
    setObjectName(QStringLiteral("DXSPOTFORM"));
    setWindowTitle(QStringLiteral("Send to DXCluster"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    // Each box with its own caption above it, whatever width the font needs.
    auto* row = new QGridLayout;
    row->setVerticalSpacing(1);
    int column = 0;
    // Each call puts the caption in row 0 and the box in row 1 of the next column; the stretches
    // 0, 1, 1 and 3 give Remarks most of the spare width.
    auto edit = [this, row, &column](const char* name, const char* labelName, const QString& caption,
                                     const QString& text, int stretch) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        label->setBuddy(e);
        row->addWidget(label, 0, column, Qt::AlignLeft | Qt::AlignBottom);
        row->addWidget(e, 1, column);
        row->setColumnStretch(column, stretch);
        ++column;
        return e;
    };
    spotText1_ = edit("SpotText1", "lblSpotCommand", QStringLiteral("Command"), QStringLiteral("dx"), 0);
    // The command box is held to its caption's width plus 12 pixels, but never below 40.
    spotText1_->setMaximumWidth(qMax(40, spotText1_->fontMetrics().horizontalAdvance(QStringLiteral("Command")) + 12));
    spotText2_ = edit("SpotText2", "Label1", QStringLiteral("Frequency"), QString(), 1);
    spotText3_ = edit("SpotText3", "lblSpotCall", QStringLiteral("Callsign"), QString(), 1);
    spotText4_ = edit("SpotText4", "lblSpotRemarks", QStringLiteral("Remarks"), QString(), 3);
    v->addLayout(row);
    // textEdited fires only for typing, so the setText here does not trigger it again; the cursor
    // is put back where it was.
    connect(spotText3_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int at = spotText3_->cursorPosition();
            spotText3_->setText(t.toUpper());
            spotText3_->setCursorPosition(at);
        }
    });
    auto* q = new QHBoxLayout;
    txtQuery_ = new QLineEdit(QStringLiteral("sh/dx"), this);
    txtQuery_->setObjectName(QStringLiteral("txtQuery"));
    q->addWidget(txtQuery_, 1);
    v->addLayout(q);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // No button becomes the default, so Enter presses none of them; keyPressEvent decides what
        // Enter does.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    sendButton_ = button(QStringLiteral("&SEND"), "cmdSend");
    QPushButton* fresh = button(QStringLiteral("&NEW"), "cmdNew");
    vhfButton_ = button(QStringLiteral("&VHF Format"), "cmdVHF");
    QPushButton* queryButton = button(QStringLiteral("&QUERY"), "cmdQuery");
    QPushButton* cancel = button(QStringLiteral("&CANCEL"), "cmdCancel");
    v->addLayout(buttons);
    // Room the window has beyond its rows stays below them.
    v->addStretch(1);
    connect(sendButton_, &QPushButton::clicked, this, &SpotSendWindow::send);
    connect(fresh, &QPushButton::clicked, this, &SpotSendWindow::newSpot);
    connect(vhfButton_, &QPushButton::clicked, this, &SpotSendWindow::vhfFormat);
    connect(queryButton, &QPushButton::clicked, this, &SpotSendWindow::query);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    resize(Twips::toPixels(6800), Twips::toPixels(2650));
    load();
}

void SpotSendWindow::load()
{
    const LogValues log = logValues(frame_);
    // A band text that is not a number gives 0 MHz, which also rules out the VHF format.
    logMHz_ = ReadDecimal(log.band).value_or(0);
    // The frequency box is filled only when the log has a band.
    if (!log.band.isEmpty())
        spotText2_->setText(spotFrequencyText(logMHz_));
    spotText3_->setText(log.call);
    const QString firstWord = log.remarks.trimmed().section(u' ', 0, 0);
    const QString station = stationPosition().StationLocator;
    // Example: at band 14.025 the test fails on frequency alone, so the remarks are copied
    // unchanged and the VHF button is hidden.
    if (logMHz_ >= 50 && !CheckValidLocator(firstWord).isEmpty() && !station.isEmpty()) {
        vhfButton_->show();
        vhfFormat();
    } else {
        vhfButton_->hide();
        spotText4_->setText(log.remarks);
    }
    spotText4_->setCursorPosition(spotText4_->text().size());
}

void SpotSendWindow::vhfFormat()
{
    const LogValues log = logValues(frame_);
    // The log record is read again, so the remark follows the log's current values; nothing
    // changes when vhfRemark gives no result.
    if (const auto remark = vhfRemark(stationPosition().StationLocator, log.prop, log.remarks, logMHz_))
        spotText4_->setText(*remark);
}

void SpotSendWindow::send()
{
    // A blank frequency or callsign sends nothing and gives no message.
    if (spotText2_->text().trimmed().isEmpty() || spotText3_->text().trimmed().isEmpty())
        return;
    sendToHost(spotCommand(spotText1_->text(), spotText2_->text(), spotText3_->text(), spotText4_->text()));
}

void SpotSendWindow::query()
{
    if (txtQuery_->text().isEmpty()) {
        txtQuery_->setFocus();
        return;
    }
    // The query text goes through spotCommand with the other parts empty, and the result is
    // trimmed.
    sendToHost(spotCommand(txtQuery_->text(), QString(), QString(), QString()).trimmed());
}

void SpotSendWindow::newSpot()
{
    spotText2_->clear();
    spotText3_->clear();
    spotText4_->clear();
    // The command box keeps its text; only frequency, call and remarks are cleared.
    sendButton_->setEnabled(true);
    spotText2_->setFocus();
}

void SpotSendWindow::sendToHost(const QString& text)
{
    ClusterSession& s = ClusterSession::instance();
    // Each host reports a failure only by changing the window title and, when error logging is on,
    // writing a log entry; a later success does not restore the title.
    switch (clusterHostOf(s.ClusterHostType)) {
    case ClusterHost::QvNet:
        // A missing telnet window counts as a failed send.
        if (!s.telnet || !s.telnet->link().sendLine(text)) {
            setWindowTitle(QStringLiteral("ERROR QVNET : Unable to send spot"));
            if (ErrorLoggingOn())
                ErrorLog(QStringLiteral("DXSPOTFORM_Sub_SendToQVNet"), 10, QStringLiteral("not connected"));
        }
        return;
    case ClusterHost::Agw:
        // With no station connected through the engine the spot would go
        // nowhere while the window looked as after a sending: that is told.
        if (!s.packet || !s.packet->SendToAGW(text + QLatin1Char('\r'))) {
            setWindowTitle(QStringLiteral("ERROR AGW : Unable to send spot"));
            if (ErrorLoggingOn()) {
                // The logged reason is checked in order: no packet link, then no connected
                // station, then the engine's own problem text.
                const QString why = !s.packet                            ? QStringLiteral("no packet link")
                                    : s.packet->AgwConnectedCall.isEmpty() ? QStringLiteral("no station connected")
                                                                           : s.packet->engine().problem();
                ErrorLog(QStringLiteral("DXSPOTFORM_Sub_SendToAGW"), 10, why);
            }
        }
        return;
    case ClusterHost::Winpack: {
        const auto dde = PacketDdeConversation::create();
        // A returned error marks a failed send; the line ends with a carriage return.
        if (const auto e = dde->execute(QStringLiteral("Packet|WinpDDE"), text + QLatin1Char('\r'))) {
            setWindowTitle(QStringLiteral("ERROR WINPACK : Unable to send spot"));
            if (ErrorLoggingOn())
                ErrorLog(QStringLiteral("DXSPOTFORM_Sub_SendToWinpack"), e->number, e->description);
        }
        return;
    }
    case ClusterHost::DxTelnet: {
        const auto dde = PacketDdeConversation::create();
        // The DDE topic is built from the titles of other windows through GetDXTelnetTopic.
        const QString topic = QStringLiteral("DXtelnet|") + GetDXTelnetTopic(dde->otherWindowTitles());
        // The text is poked to the "textin" item with a "+++" prefix and a CR LF ending.
        if (const auto e = dde->poke(topic, QStringLiteral("textin"), QStringLiteral("+++") + text + QStringLiteral("\r\n"))) {
            setWindowTitle(QStringLiteral("ERROR DXTELNET : Unable to snd spot"));
            if (ErrorLoggingOn())
                ErrorLog(QStringLiteral("DXSPOTFORM_Sub_SendtoDXTelNet"), e->number, e->description);
        }
        return;
    }
    case ClusterHost::None:
        return;
    }
}

void SpotSendWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter in the query box runs the query; Enter anywhere else is swallowed so QDialog does not
    // act on it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && txtQuery_->hasFocus()) {
        query();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;   // Enter sends nothing by itself; the buttons do
    QDialog::keyPressEvent(event);
}

void showSpotSendWindow(LogMdi& frame, bool modal)
{
    QPointer<SpotSendWindow>& open = openSpotWindow();
    // A second request only brings the open window to the front; the modal flag is then ignored.
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* w = new SpotSendWindow(&frame, &frame);
    open = w;
    // The window is placed 2530 by 4000 twips from the frame's top-left corner, in screen
    // coordinates.
    w->move(frame.mapToGlobal(QPoint(Twips::toPixels(2530), Twips::toPixels(4000))));
    // exec blocks until the window closes; show returns at once.
    if (modal)
        w->exec();
    else
        w->show();
}

} // namespace qv
