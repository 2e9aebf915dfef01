/*
 * Fills the keyer's macro text from the window's boxes and the log entry. ProcessSendString and
 * sendtext replace the placeholders, report picks the text for "$2", and atSpeed and abbreviated
 * shape it. Both entry points write the DX callsign back into the shared MacroSources, so later
 * macros see it.
 */
#include "station/winkey/KeyerMacros.h"

namespace qv::winkey {

QString abbreviated(const QString& report)
{
    QString r = report;
    r.replace(QLatin1Char('9'), QLatin1Char('N'));
    r.replace(QLatin1Char('0'), QLatin1Char('T'));
    return r;
}

QString atSpeed(const QString& text, int speed)
{
    // The speed is clamped to 0..255 so it fits one character; a speed of 50 gives the bytes 1C
    // 32, then the text, then 1E.
    return QChar(0x1C) + QChar(qBound(0, speed, 255)) + text + QChar(0x1E);
}

namespace {
void followLog(MacroSources& s)
{
    if (!s.logCallsign.isEmpty())
        s.dxCallsign = s.logCallsign.compare(QLatin1String("CQ"), Qt::CaseInsensitive) == 0 ? QString() : s.logCallsign;
}

QString report(const MacroSources& s)
{
    // The log's report is used only for a new record. Spaces stay only with contest parameters on
    // and speed send off, so a plain "599 001" becomes "599001", or "5NNTT1" when abbreviated.
    if (!s.logReport.isEmpty() && s.newRecord) {
        QString r = s.logReport.toUpper();
        const bool speedBytes = s.contestParameters && s.speedSend;
        if (!s.contestParameters || speedBytes)
            r.remove(QLatin1Char(' '));
        // The abbreviation reads the report only, never the speed byte put around it.
        if (s.abbreviate)
            r = abbreviated(r);
        if (speedBytes) {
            const QString plain = s.abbreviate ? abbreviated(QStringLiteral("599")) : QStringLiteral("599");
            r.replace(plain, atSpeed(plain, s.speedSendSpeed));
        }
        return r;
    }
    // Otherwise the RST box is used, or "599" when it is empty.
    const QString rst = s.rst.isEmpty() ? QStringLiteral("599") : s.rst;
    return s.abbreviate ? abbreviated(rst) : rst;
}
} // namespace

QString ProcessSendString(const QString& text, MacroSources& s)
{
    followLog(s);
    QString t = text;
    t.replace(QStringLiteral("$0"), s.userCallsign, Qt::CaseInsensitive);
    t.replace(QStringLiteral("$N"), s.dxName.isEmpty() ? QStringLiteral("OM") : s.dxName.toUpper(), Qt::CaseInsensitive);
    // With takeCallsign off, "$1" is removed rather than left in the text.
    t.replace(QStringLiteral("$1"), s.takeCallsign ? s.dxCallsign : QString(), Qt::CaseInsensitive);
    if (s.speedSend)
        t.replace(QStringLiteral("TEST"), atSpeed(QStringLiteral("TEST"), s.speedSendSpeed), Qt::CaseInsensitive);
    // report(s) is worked out only when the text holds "$2".
    if (t.contains(QStringLiteral("$2"), Qt::CaseInsensitive))
        t.replace(QStringLiteral("$2"), report(s), Qt::CaseInsensitive);
    return t;
}

QByteArray sendtext(const QString& text, int option, MacroSources& s)
{
    QString rep;
    // A new record sends its serial; an existing one sends its report and also copies the log's
    // callsign into the DX callsign.
    if (s.newRecord) {
        rep = s.logSerial;
    } else {
        rep = s.logReport;
        s.dxCallsign = s.logCallsign;
    }
    QString t = text;
    t.replace(QStringLiteral("$0"), s.userCallsign, Qt::CaseInsensitive);
    t.replace(QStringLiteral("$1"), s.dxCallsign, Qt::CaseInsensitive);
    if (s.abbreviate)
        rep = abbreviated(rep);
    if (s.speedSend) {
        const QString plain = s.abbreviate ? abbreviated(QStringLiteral("599")) : QStringLiteral("599");
        rep.replace(plain, atSpeed(plain, s.speedSendSpeed));
    }
    // Option 0 fills "$2". Any other option wraps "TEST" at the speed-send speed whether or not
    // speed send is on, and leaves "$2" as it stands.
    if (option == 0)
        t.replace(QStringLiteral("$2"), rep, Qt::CaseInsensitive);
    else
        t.replace(QStringLiteral("TEST"), atSpeed(QStringLiteral("TEST"), s.speedSendSpeed), Qt::CaseInsensitive);
    return t.toLatin1();
}

} // namespace qv::winkey
