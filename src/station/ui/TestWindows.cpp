/*
 * Builds two diagnostic windows. The UDP test window binds one of two sockets to a localhost port
 * typed in its first box. Socket 0 parses each datagram as a WSJT-X style binary message, field by
 * field into boxes 3 to 23, then adds a hexadecimal and character dump. Socket 1 reads each
 * datagram as an N1MM text record and spreads its elements over the same boxes. A sample
 * logged-QSO datagram, built at construction, fills box 2 and sets its size. The DDE window keeps
 * one line edit per DDE item in step with the items in both directions: edits are poked in, and
 * itemChanged updates the boxes.
 */
#include "station/ui/TestWindows.h"

#include "platform/Prompter.h"
#include "platform/net/DatagramTurns.h"
#include "station/DdeItems.h"
#include "station/N1mmIntake.h"
#include "station/WsjtxDatagram.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QUdpSocket>
#include <QVBoxLayout>

namespace qv {

namespace {
// Names of the socket states in enum order, indexed by stateText; there are seven, so any other
// value falls back to the first.
const char* const kSocketStates[] = {"Unconnected", "HostLookup", "Connecting", "Connected", "Bound", "Listening", "Closing"};

// Gives the state as "  (Name)"; a null socket reads as Unconnected, as does a state outside the
// table.
QString stateText(const QUdpSocket* s)
{
    const int st = s ? int(s->state()) : 0;
    return QStringLiteral("  (") + QString::fromLatin1(kSocketStates[st >= 0 && st < 7 ? st : 0]) + QStringLiteral(")");
}

// The sample that the design time showed: a QSO-logged datagram from MSHV.
QByteArray sampleDatagram()
{
    // Only the encoded bytes matter here: they size box 2 and are shown in hexadecimal.
    WsjtxQsoLogged q;
    q.id = QStringLiteral("MSHV");
    q.timeOff = {2460000, 45296000, 1, 0};
    q.timeOn = {2460000, 45200000, 1, 0};
    q.dxCall = QStringLiteral("DL1ABC");
    q.dxGrid = QStringLiteral("JO62");
    q.txFrequencyHz = 14074000;
    q.mode = QStringLiteral("FT8");
    q.reportSent = QStringLiteral("-10");
    q.reportReceived = QStringLiteral("-12");
    return buildWsjtxQsoLogged(q);
}
} // namespace

UdpTestWindow::UdpTestWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUDP"));
    setWindowTitle(QStringLiteral("UDP TEST"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    // The address box is read-only because toggle always binds to the local host, whatever it
    // shows.
    port_ = new QLineEdit(QStringLiteral("1206"), this);
    port_->setObjectName(QStringLiteral("txtUDPPort"));
    auto* address = new QLineEdit(QStringLiteral("127.0.0.1"), this);
    address->setObjectName(QStringLiteral("txtUDPAddress"));
    address->setReadOnly(true);
    row->addWidget(port_);
    row->addWidget(address);
    // Object name and caption per button; the order matters, since b[0] to b[3] are wired by index
    // below: socket 0, socket 1, clear the dump, Julian date.
    const char* const buttons[][2] = {{"Command1", "Set UDP 1"}, {"Command4", "Set UDP2"}, {"Command2", "delete"},
                                      {"Command3", "Julian Date"}};
    std::array<QPushButton*, 4> b{};
    for (int i = 0; i < 4; ++i) {
        b[size_t(i)] = new QPushButton(QString::fromLatin1(buttons[i][1]), this);
        b[size_t(i)]->setObjectName(QString::fromLatin1(buttons[i][0]));
        row->addWidget(b[size_t(i)]);
    }
    top->addLayout(row);
    auto* grid = new QGridLayout;
    // Box 2 holds a whole datagram in hexadecimal (the sample, or the magic
    // number of one received): a row of its own, its bytes wrapped to lines.
    sample_ = new QPlainTextEdit(this);
    sample_->setObjectName(QStringLiteral("Text2"));
    sample_->setReadOnly(true);
    sample_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    sample_->setWordWrapMode(QTextOption::WordWrap);
    sample_->setTabChangesFocus(true);
    // Room for the sample at 24 bytes a line, whatever the window's width.
    const QByteArray sample = sampleDatagram();
    // Both frame edges plus both document margins, added to width and height so the text area
    // itself gets the room.
    const int frame = 2 * sample_->frameWidth() + 2 * int(sample_->document()->documentMargin());
    const int perLine = 24;
    // "DA " repeated 24 times measures 24 hexadecimal bytes with their separators in the box's own
    // font; 4 pixels of slack.
    sample_->setMinimumWidth(sample_->fontMetrics().horizontalAdvance(QStringLiteral("DA ").repeated(perLine)) + frame + 4);
    // Ceiling division: a 100-byte sample gives (100 + 23) / 24 = 5 lines, and the height is fixed
    // to that.
    const int lines = int((sample.size() + perLine - 1) / perLine);
    sample_->setFixedHeight(lines * sample_->fontMetrics().lineSpacing() + frame + 4);
    grid->addWidget(new QLabel(QStringLiteral("2")), 0, 0, Qt::AlignTop);
    grid->addWidget(sample_, 0, 1, 1, 7);
    // Four boxes a row, label then box, below box 2's row: box 7 has n - 3 = 4, so it goes to row
    // 2, label in column 0 and box in column 1.
    for (int n = 3; n <= 23; ++n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Text%1").arg(n));
        texts_.insert(n, e);
        grid->addWidget(new QLabel(QString::number(n)), 1 + (n - 3) / 4, ((n - 3) % 4) * 2);
        grid->addWidget(e, 1 + (n - 3) / 4, ((n - 3) % 4) * 2 + 1);
    }
    top->addLayout(grid);
    dump_ = new QPlainTextEdit(this);
    dump_->setObjectName(QStringLiteral("Text1"));
    dump_->setReadOnly(true);
    top->addWidget(dump_);
    // Bytes as uppercase hexadecimal pairs separated by spaces.
    sample_->setPlainText(QString::fromLatin1(sample.toHex(' ').toUpper()));

    connect(b[0], &QPushButton::clicked, this, [this] { toggle(0); });
    connect(b[1], &QPushButton::clicked, this, [this] { toggle(1); });
    connect(b[2], &QPushButton::clicked, dump_, &QPlainTextEdit::clear);
    // Box 22 is read as a double and converted with getJulianDate2; an invalid date leaves box 23
    // empty.
    connect(b[3], &QPushButton::clicked, this, [this] {
        const QDate d = getJulianDate2(text(22)->text().trimmed().toDouble());
        text(23)->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    });
}

UdpTestWindow::~UdpTestWindow() = default;

// A bound socket is closed and the title says so; any other socket, or none, is replaced by a
// fresh one that is then bound.
void UdpTestWindow::toggle(int which)
{
    auto& s = sockets_[size_t(which)];
    const QString name = which == 0 ? QStringLiteral("UDP Logging Interface") : QStringLiteral("UDP 2 Logging Interface");
    if (s && s->state() == QAbstractSocket::BoundState) {
        s->close();
        setWindowTitle(name + QStringLiteral(" -Socket Closed ") + stateText(s.get()));
        return;
    }
    // Assigning to the unique_ptr destroys any earlier socket in this slot.
    s = std::make_unique<QUdpSocket>();
    bool ok = false;
    // The port must parse and lie in 1 to 65535. On any failure the message shows the socket's
    // error string, and the unbound socket stays in the slot, so the next click tries again.
    const int port = port_->text().trimmed().toInt(&ok);
    // A diagnostic listener hears this computer only.
    if (!ok || port <= 0 || port > 65535 ||
        !s->bind(QHostAddress::LocalHost, quint16(port), QAbstractSocket::DontShareAddress)) {
        Prompter::instance().message((which == 0 ? QStringLiteral("Erroro UDP ") : QStringLiteral("Error UDP ")) +
                                     s->errorString());
        return;
    }
    QUdpSocket* raw = s.get();
    // The QPointer lets the callback see that the window is gone, and it then returns false
    // instead of touching it.
    readInTurns(raw, [self = QPointer<UdpTestWindow>(this), which](const QNetworkDatagram& d) {
        if (!self)
            return false;
        if (which == 0)
            self->showWsjtx(d.data());
        else
            self->showN1mm(QString::fromUtf8(d.data()));
        return true;
    });
    setWindowTitle(name + (which == 0 ? QStringLiteral(" -Socket Listening ") : QStringLiteral(" Socket Listening ")) +
                   stateText(raw));
}

// Reads in order: magic, schema (box 3), message type (box 4), id (box 5), then the logged fields.
// The title tells how far parsing got.
void UdpTestWindow::showWsjtx(const QByteArray& data)
{
    text(3)->clear();
    text(4)->clear();
    text(7)->setText(QString::number(data.size() - 1));
    const QString state = stateText(sockets_[0].get());
    UdpReader r(data);
    bool pastId = false;
    try {
        const quint32 magic = quint32(r.readUnsigned(4));
        // Box 2 now shows the magic number in decimal instead of the sample's bytes.
        sample_->setPlainText(QString::number(magic));
        // Two magic values are accepted; any other ends parsing after the title.
        if (magic != WsjtxMagic && magic != 0x203C4341u) {
            setWindowTitle(QStringLiteral("UDP Logging Interface -Not Connected  ") + state);
            return;
        }
        setWindowTitle(QStringLiteral("UDP Logging Interface - Connected  ") + state);
        text(3)->setText(QString::number(r.readUnsigned(4)));
        const quint64 type = r.readUnsigned(4);
        text(4)->setText(QString::number(type));
        // Types other than 5 stop here with only boxes 3 and 4 filled.
        if (type != 5) {
            setWindowTitle(QStringLiteral("UDP Logging Interface listening to WSJT-X "));
            return;
        }
        setWindowTitle(QStringLiteral("UDP Logging Interface Connected  ") + state);
        const QString id = r.getUDPString();
        text(5)->setText(id);
        // Only an id beginning with "MSHV" goes on to the fields and the dump.
        if (!id.startsWith(QLatin1String("MSHV"))) {
            setWindowTitle(QStringLiteral("UDP Logging Interface unknown ID? ") + state);
            return;
        }
        setWindowTitle(QStringLiteral("UDP Logging Interface Connected to ") + id + state);
        pastId = true;
        // Dates arrive as 64-bit integers and go to getJulianDate2 as doubles.
        text(6)->setText(getJulianDate2(double(r.readInt64())).toString(QStringLiteral("dd/MM/yyyy")));
        text(8)->setText(QString::number(r.readUnsigned(4)));
        text(9)->setText(QString::number(r.readUnsigned(1)));
        for (int n : {10, 11})
            text(n)->setText(r.getUDPString());
        text(12)->setText(QString::number(r.readUnsigned(8)));
        for (int n = 13; n <= 18; ++n)
            text(n)->setText(r.getUDPString());
        text(19)->setText(getJulianDate2(double(r.readInt64())).toString(QStringLiteral("dd/MM/yyyy")));
        text(20)->setText(QString::number(r.readUnsigned(4)));
        text(21)->setText(QString::number(r.readUnsigned(1)));
        text(22)->setText(QString::number(r.readUnsigned(8)));
    } catch (const std::exception&) {
        // The view stops at its first failure.
    }
    // The dump is appended once parsing has passed the id check, even if a later read threw.
    if (!pastId)
        return;
    QString hex, chars;
    for (char c : data) {
        // Each byte as two uppercase hex digits and a space; the second line shows printable bytes
        // 32 to 126 as themselves and others as '.'.
        hex += QStringLiteral("%1 ").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
        chars += (quint8(c) >= 32 && quint8(c) < 127 ? QChar::fromLatin1(c) : QLatin1Char('.')) + QLatin1Char(' ');
    }
    dump_->appendPlainText(hex + QStringLiteral("\n\n") + chars + QStringLiteral("\n"));
}

// The whole text goes to the dump first; the table then sends each element's value to one or more
// boxes (call to 7, 14 and 15, gridsquare to 20 and 21). Boxes not in the table keep their earlier
// text.
void UdpTestWindow::showN1mm(const QString& t)
{
    dump_->setPlainText(t);
    const N1mmRecord r = readN1mmRecord(t);
    const struct {
        const char* element;
        std::initializer_list<int> boxes;
    } map[] = {{"call", {7, 14, 15}}, {"mode", {3}},          {"timestamp", {6}}, {"txfreq", {12}},
               {"snt", {16}},         {"rcv", {17}},          {"rcvno", {18}},    {"sntno", {19}},
               {"gridsquare", {20, 21}}, {"contestname", {22}}};
    for (const auto& m : map)
        for (int n : m.boxes)
            text(n)->setText(r.value(m.element));
}

// The topic label shows the server's full name only while it is listening. There is one row per
// item name, each starting with the item's current value.
DdeWindow::DdeWindow(DdeItems& items, DdeServer& server, QWidget* parent) : QWidget(parent), items_(items)
{
    setObjectName(QStringLiteral("frmDDE"));
    setWindowTitle(QStringLiteral("DDE"));
    auto* form = new QFormLayout(this);
    auto* topic = new QLabel(server.listening() ? server.fullName() : QStringLiteral("DDE server not available"), this);
    topic->setObjectName(QStringLiteral("lblDDETopic"));
    form->addRow(QStringLiteral("Topic"), topic);
    for (const QString& name : DdeItems::itemNames()) {
        auto* e = new QLineEdit(items.item(name), this);
        e->setObjectName(name);
        boxes_.insert(name, e);
        form->addRow(name, e);
        // A box edited here is a poke like any other.
        connect(e, &QLineEdit::editingFinished, this, [this, name, e] {
            if (items_.item(name) != e->text())
                items_.poke(name, e->text());
        });
    }
    // A change from any source updates its box; a name without a box gets a null pointer from
    // value() and is ignored.
    connect(&items_, &DdeItems::itemChanged, this, [this](const QString& name) {
        if (QLineEdit* e = boxes_.value(name))
            e->setText(items_.item(name));
    });
}

} // namespace qv
