/*
 * Follows the GS-232 test window's received characters. receive turns each byte into its decimal
 * code text, appends that to the trace and hands it to GetPacket. GetPacket gathers reply text
 * until an LF, then processdata lights the data lamp and updates the azimuth.
 */
#include "station/rotator/Gs232Console.h"

namespace qv::rotator {

void Gs232Console::receive(char c)
{
    const QString code = QString::number(int(quint8(c)));
    trace_ += code;
    // The trace is no log: a controller that chatters for hours keeps its newest part.
    if (trace_.size() > kTraceLimit)
        trace_.remove(0, trace_.size() - kTraceLimit / 2);
    GetPacket(code);
}

void Gs232Console::GetPacket(const QString& code)
{
    if (code.isEmpty() || code == QLatin1String("13"))
        return;
    if (code == QLatin1String("10")) {
        const QString text = collected_;
        collected_.clear();
        processdata(text);
        return;
    }
    bool ok = false;
    const int value = code.toInt(&ok);
    if (!ok || value < 0 || value > 255)
        return;
    // A reply longer than 256 characters without an LF is dropped and collecting starts over.
    if (collected_.size() >= kMaxReply)
        collected_.clear();
    collected_ += QChar(value);
}

void Gs232Console::processdata(const QString& text)
{
    // The lamp lights for every completed reply, even one without "+". "+0123" shows as "123".
    lamp_ = true;
    if (!text.contains(QLatin1Char('+')))
        return;
    QString shown = text;
    shown.remove(QStringLiteral("+0"), Qt::CaseInsensitive);
    shown.remove(QStringLiteral("\r\n"), Qt::CaseInsensitive);
    azimuth_ = shown;
}

} // namespace qv::rotator
