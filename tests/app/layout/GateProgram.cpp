// The window layout gate's scripted DX-cluster node, its shared program and
// made folder, the printed words and the names of widgets (GateProgram.h).
#include "GateProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace qv::gate {

namespace {

// The operator's DX-cluster node, a scripted one on 127.0.0.1: each log-on
// gets a burst of spots with the longest values a node sends (portable calls,
// ten-digit frequencies, full comments, skimmer spotters), one on every band
// the band table knows and a few at the foot of 20 m (the band the entry
// window shows, where the band view's first rows are), then the node holds
// the line until the program closes it.
struct GateSpot {
    const char* spotter;
    const char* freq;   // kHz, as the node writes it
    const char* call;
    const char* info;   // at most 31 characters: the node's comment field
};
const GateSpot kGateSpots[] = {
    {"DL8LAS-#", "136.5", "VP2V/W1ABCD", "QRSS3 BEACON 2190M TNX FER QSO"},
    {"W3LPL-2", "475.2", "VK9/DL1ABCD", "WSPR -28DB HRD IN EUROPE 630M"},
    {"OH6BG-#", "1830.5", "3B7/F5ABCDE", "CQ UP 1.5 NR DXCC AGALEGA 160M"},
    {"VE7CC-2", "3525.1", "FT5ZM/W1ABC", "AMSTERDAM ISLAND QSX 3527-3530"},
    {"K1TTT-#", "5357.0", "ZD9X/G4ABCD", "FT8 F/H TRISTAN DA CUNHA 60M"},
    {"G4ZFE-1", "7012.3", "VP8/GM3ABCD", "SOUTH SANDWICH ISL UP 1-3 LOUD"},
    {"JA1ZLO-#", "10118.7", "VK0/DL2ABCD", "HEARD ISLAND CW 28 WPM QSL LOTW"},
    {"N6TV-3", "18081.2", "3Y0J/LA3ABC", "BOUVET ISLAND CQ NA ONLY UP 2.5"},
    {"DK9IP-#", "21074.6", "KH8/DL1ABCD", "FT8 F/H AMERICAN SAMOA DF 1200"},
    {"OZ1AA-2", "24915.4", "PY0F/PP5ABC", "FERNANDO DE NORONHA SSB 59 TNX"},
    {"EA8BVP-#", "28495.3", "VP6/G3ABCDE", "PITCAIRN ISLAND LISTEN 28.505"},
    {"SM6FKF-9", "50125.0", "FO/F5ABCDEF", "MARQUESAS ES TO JA 559 QRZ.COM"},
    {"G4DBN-1", "70200.0", "ZB2/G4ABCDE", "GIBRALTAR 4M FM CALLING CHANNEL"},
    {"PA3FYM-5", "144300.0", "OH0/DL1ABCD", "ALAND TROPO 599 IN KP00 TO JO31"},
    {"DL7ANC-#", "432100.0", "SV5/DL2ABCD", "DODECANESE EME JT65B CQ EU SLOT"},
    {"OK1KIR-2", "1296123.4", "OJ0/OH2ABCD", "MARKET REEF EME 23CM QRV 1 HOUR"},
    {"PA0BAT-3", "2320123.4", "IS0/DL1ABCD", "SARDINIA AIRCRAFT SCATTER 13CM"},
    {"G3WDG-4", "3400123.4", "GJ/G4ABCDEF", "JERSEY 9CM NB SSB BEAM SOUTH"},
    {"DF9IC-5", "5760123.4", "GU/G3ABCDEF", "GUERNSEY 6CM TROPO 55 IN IN89"},
    {"F6BVA-11", "10368123.4", "EA6/DL2ABCD", "BALEARIC ISLANDS RAIN SCATTER"},
    {"DB6NT-12", "24048123.4", "HB0/DL1ABCD", "LIECHTENSTEIN 1.2CM EME CQ 599"},
    {"VE3ABC-#", "14003.5", "VP2M/W1ABCD", "MONTSERRAT CQ UP 5 PILEUP HUGE"},
    {"W1AW-12", "14002.5", "VP5/W1ABCDE", "TURKS AND CAICOS CW QSL VIA M0"},
    {"K3LR-#", "14001.5", "VP2E/W1ABCD", "ANGUILLA UP 2 QSL VIA OQRS ONLY"},
    {"DL1ABC-#", "14000.5", "VP9/W1ABCDE", "BERMUDA CQ DX LOUD ON LONG PATH"},
};

// A spot line in the node's fixed columns: the call in twelve, the comment
// in thirty-one, the time and the spotter's locator after it.
QString gateSpotLine(const GateSpot& s)
{
    return QStringLiteral("DX de %1:").arg(QString::fromLatin1(s.spotter)).leftJustified(17)
        + QString::fromLatin1(s.freq).rightJustified(10) + QStringLiteral("  ")
        + QString::fromLatin1(s.call).leftJustified(12) + QString::fromLatin1(s.info).leftJustified(31)
        + QStringLiteral(" 2359Z JO31");
}

} // namespace

std::unique_ptr<qv::test::ScriptedNode>& gateNodeSlot()
{
    static std::unique_ptr<qv::test::ScriptedNode> node;
    return node;
}

// The node, started once for the whole test program.
const qv::test::ScriptedNode& gateClusterNode()
{
    std::unique_ptr<qv::test::ScriptedNode>& node = gateNodeSlot();
    if (!node) {
        QStringList script;
        for (const GateSpot& s : kGateSpots)
            script << QStringLiteral("SEND ") + gateSpotLine(s);
        script << QStringLiteral("HOLD");
        node = std::make_unique<qv::test::ScriptedNode>(script);
    }
    return *node;
}

QString nameOf(const QWidget* w)
{
    const QString n = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    return n + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
}

QString plain(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return caption;
}

QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        words << Word{page, QRectF(a, b), m.captured(5)};
    }
    return words;
}

// A window the operator sees: a top-level window, or the MDI child holding it.
QWidget* outerOf(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return window;
}

// The folder a filled program folder is made in once per test program (and
// copied for each test): beside the build, named by the program's build.
QString templateFolder()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return QStringLiteral(QV_BINARY_DIR "/gate-template-%1").arg(program.lastModified().toSecsSinceEpoch());
}

bool copyFolder(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to}) == 0;
}

std::unique_ptr<SharedProgram>& sharedProgram()
{
    static std::unique_ptr<SharedProgram> program;
    return program;
}

void endSharedProgram()
{
    std::unique_ptr<SharedProgram>& program = sharedProgram();
    if (!program)
        return;
    program->shown.reset();
    if (program->frame) {
        Prompter::install(program->prompter);
        test::closeFrame(*program->frame);
        delete program->frame.data();
        Prompter::install(nullptr);
    }
    program.reset();
}

} // namespace qv::gate
