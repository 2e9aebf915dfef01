/*
 * Turns the characters a rotator controller sends into position outcomes, one character at a time.
 * take collects text until the kind's terminator (carriage return, or ';' for DCU) and then calls
 * that kind's parser. The parser reads a number, possibly a busy field, and clears or keeps the
 * text. The GS-232A, DCU and ProSisTel parsers set handled_ so that a second terminator with no
 * new text yields nothing. Positions pass through shown, which adds the TurnWatch verdict, except
 * for ProSisTel, which reads its own busy field and can fail with error 9.
 */
#include "station/rotator/RotatorReaders.h"

#include <cmath>

namespace qv::rotator {

bool TurnWatch::turning(double position)
{
    // Outside the ±2 band counts as turning. With reference 90, a position of 93 is turning, and
    // the sixth such reply moves the reference to 93 and resets the count. A position of exactly
    // 92 is inside the band.
    if (position > reference_ + 2 || position < reference_ - 2) {
        if (++count_ >= 6) {
            reference_ = int(std::lround(position));
            count_ = 0;
        }
        return true;
    }
    // A reply inside the band leaves count_ as it is.
    return false;
}

bool leadingNumber(const QString& text, double* value, QString* digits)
{
    const QString t = text.trimmed();
    int end = 0;
    // Accepts one optional sign, then digits, then an optional '.' and more digits. For example, "
    // 123.5deg" gives value 123.5 and digits "123.5".
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    const int firstDigit = end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    if (end < t.size() && t[end] == QLatin1Char('.')) {
        ++end;
        while (end < t.size() && t[end].isDigit())
            ++end;
    }
    // Rejects "-" alone, and ".5", because a digit must come first after the sign. t[firstDigit]
    // is only read once end has moved past it.
    if (end == firstDigit || !t[firstDigit].isDigit())
        return false;
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    if (!ok)
        return false;
    if (value)
        *value = v;
    if (digits)
        *digits = t.left(end);
    return true;
}

namespace {
// The whole trimmed text must be a number: "123" passes, while "123x" and "" fail.
bool strictNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok && !text.trimmed().isEmpty();
}
} // namespace

void ReplyReader::append(char c)
{
    // At 256 characters the text is dropped before the new character is added, so it never grows
    // past kMaxReply.
    if (collected_.size() >= kMaxReply)
        collected_.clear();
    collected_ += QLatin1Char(c);
    // New text re-arms a parser that has already handled a reply.
    handled_ = false;
}

ReplyOutcome ReplyReader::shown(const QString& text, double value)
{
    ReplyOutcome r;
    r.kind = ReplyOutcome::Kind::Position;
    r.position = text;
    r.value = value;
    r.turning = watch_.turning(value);
    return r;
}

ReplyOutcome ReplyReader::take(char c)
{
    // NUL characters are ignored for every kind.
    if (c == '\0')
        return {};
    switch (kind_) {
    case ReplyKind::Gs232A:
    case ReplyKind::Gs232B:
    case ReplyKind::ProSisTel:
        if (c != '\r') {
            append(c);
            return {};
        }
        return kind_ == ReplyKind::Gs232A ? gs232a() : kind_ == ReplyKind::Gs232B ? gs232b() : prosistel();
    case ReplyKind::Dcu:
        if (c != ';') {
            append(c);
            return {};
        }
        return dcu();
    case ReplyKind::None:
        break;
    }
    return {};
}

ReplyOutcome ReplyReader::gs232a()
{
    if (handled_)
        return {};
    // Every "+0" is removed, not only a leading one, so "+0123" reads as 123.
    QString text = collected_;
    text.remove(QStringLiteral("+0"));
    collected_.clear();
    handled_ = true;
    double value = 0;
    QString digits;
    // A reply that holds no position ("+0" alone, noise) is dropped.
    if (!leadingNumber(text, &value, &digits))
        return {};
    return shown(digits, value);
}

ReplyOutcome ReplyReader::gs232b()
{
    // Unlike the other parsers, this one always clears the text and does not use handled_.
    const QString text = collected_;
    collected_.clear();
    if (!text.startsWith(QLatin1String("AZ=")))
        return {};
    double value = 0;
    QString digits;
    // "AZ=123  EL=000" (a controller asked for both axes) shows the azimuth.
    if (!leadingNumber(text.mid(3), &value, &digits))
        return {};
    return shown(digits, value);
}

ReplyOutcome ReplyReader::dcu()
{
    if (handled_)
        return {};
    double value = 0;
    // Not a number: the text stays and the next reply joins it.
    if (!strictNumber(collected_, &value))
        return {};
    // The shown text is trimmed: " 245" displays as "245" with value 245.
    const QString text = collected_.trimmed();
    collected_.clear();
    handled_ = true;
    return shown(text, value);
}

ReplyOutcome ReplyReader::prosistel()
{
    if (handled_)
        return {};
    QString text = collected_;
    // CR and '\x02' bytes are removed before splitting. For example, "A,?,123,B" gives position
    // "123", and turning is true.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\x02'));
    const QStringList fields = text.split(QLatin1Char(','));
    ReplyOutcome failed;
    failed.kind = ReplyOutcome::Kind::Failed;
    failed.error = 9;
    // With fewer than two fields, the text is cleared and the reply fails with 9, but handled_
    // stays false.
    if (fields.size() < 2) {
        collected_.clear();
        return failed;
    }
    // A reply that does not begin with "A,?" is consumed and ignored.
    if (fields[0] != QLatin1String("A") || fields[1] != QLatin1String("?")) {
        collected_.clear();
        handled_ = true;
        return {};
    }
    if (fields.size() < 3) {
        collected_.clear();
        return failed;
    }
    double value = 0;
    // A position that is not a number leaves the text and handled_ unchanged, so the text joins
    // the next reply.
    if (!strictNumber(fields[2], &value))
        return {};
    collected_.clear();
    handled_ = true;
    if (fields.size() < 4) {
        // A position without its busy field: shown, and the reply counts as failed.
        failed.position = fields[2].trimmed();
        failed.value = value;
        return failed;
    }
    ReplyOutcome r;
    r.kind = ReplyOutcome::Kind::Position;
    r.position = fields[2].trimmed();
    r.value = value;
    // Only "B" in the fourth field means turning; TurnWatch is not used for this kind.
    r.turning = fields[3].trimmed() == QLatin1String("B");
    return r;
}

} // namespace qv::rotator
