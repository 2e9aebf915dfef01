/*
 * Derives a callsign's WPX prefix and its base callsign. WPX first rejects a few texts. It then
 * strips operating designators in rounds until a whole round changes nothing, and folds a trailing
 * call-area digit into the prefix. Next it keeps one side of any remaining slash, and finally
 * keeps the leading letters and the digits. The helpers in the unnamed namespace test ASCII ranges
 * only, so letters and digits of other scripts never reach the prefix. GetBaseCall works on its
 * own, with its own slash rule.
 */
#include "callsign/Wpx.h"

#include <QStringList>

namespace qv {

namespace {

// Plain ASCII ranges, so full-width or other-script digits count as neither digit nor letter here.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool endsWithText(const QString& text, const QString& ending)
{
    return text.endsWith(ending, Qt::CaseInsensitive);
}

// Removes every occurrence of the first ending the text ends with.
bool removeEndingEverywhere(QString& text, const QStringList& endings)
{
    // The result is ignored by WPX, which finds out whether anything changed by comparing the
    // whole round instead.
    for (const QString& ending : endings) {
        if (endsWithText(text, ending)) {
            text.remove(ending, Qt::CaseInsensitive);
            return true;
        }
    }
    return false;
}

bool allAsciiDigits(const QString& text)
{
    // Empty is not "all digits", so an empty part after a slash never wins the choice in WPX.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

} // namespace

QString WPX(const QString& callsign)
{
    QString t = callsign;
    // The length test uses the raw text, so "W1" is rejected before any designator is stripped.
    if (t.compare(QLatin1String("CQ"), Qt::CaseInsensitive) == 0
        || t.startsWith(QLatin1String("TEST"), Qt::CaseInsensitive)
        || t.contains(QLatin1Char('?')) || t.size() < 3)
        return {};

    // A portable or mobile marker between two parts collapses to one slash, e.g. "G/P/DL1ZZ"
    // becomes "G/DL1ZZ".
    t.replace(QLatin1String("/P/"), QLatin1String("/"), Qt::CaseInsensitive);
    t.replace(QLatin1String("/M/"), QLatin1String("/"), Qt::CaseInsensitive);

    // The endings are removed until none applies: DL1ZZ/QRP/ANT loses /ANT and
    // then /QRP, rather than being read as a station in a country "QRP".
    for (;;) {
        // Snapshot of the round; the loop ends only when a full pass leaves t unchanged.
        const QString round = t;
        // Operating designators that say nothing about the prefix.
        static const QString dropLetters = QStringLiteral("ABCDEHJLMOPQRSTVXYZ");
        // One-letter designators not in the list stay, e.g. "/K" or "/F", so they can later be
        // read as a prefix.
        if (t.size() >= 2 && t.at(t.size() - 2) == QLatin1Char('/')
            && dropLetters.contains(t.back().toUpper()))
            t.chop(2);

        if (t.size() >= 3) {
            static const QStringList dropThree = {QStringLiteral("/LH"), QStringLiteral("/LT"),
                                                  QStringLiteral("/LS"), QStringLiteral("/YL"),
                                                  QStringLiteral("/ND"), QStringLiteral("/RD")};
            // "/P4" is rewritten to "/4", so W1ZZ/P4 becomes W1ZZ/4 and the call-area step below
            // turns it into W4.
            const QString last3 = t.right(3);
            bool dropped = false;
            for (const QString& e : dropThree) {
                if (last3.compare(e, Qt::CaseInsensitive) == 0) {
                    t.chop(3);
                    dropped = true;
                    break;
                }
            }
            // /P1 ... /P0: portable in another call area.
            if (!dropped && last3.at(0) == QLatin1Char('/') && last3.at(1).toUpper() == QLatin1Char('P')
                && isAsciiDigit(last3.at(2)))
                t = t.left(t.size() - 3) + QLatin1Char('/') + last3.at(2);
        }

        // The /Pnn test looks at the text as it was before the four-letter endings were removed,
        // and requires t to still end with it.
        const QString beforeFour = t;
        static const QStringList dropFour = {
            QStringLiteral("/Y2K"), QStringLiteral("/LGT"), QStringLiteral("/LHT"), QStringLiteral("/LHS"),
            QStringLiteral("/ANT"), QStringLiteral("/AAW"), QStringLiteral("/NFD"), QStringLiteral("/NLD"),
            QStringLiteral("/QRP"), QStringLiteral("/WAP"), QStringLiteral("/WWF"), QStringLiteral("/BCN"),
            QStringLiteral("/IMD")};
        removeEndingEverywhere(t, dropFour);

        // French and Tunisian portable designators /Pnn.
        if (beforeFour.size() >= 4) {
            const QString last4 = beforeFour.right(4);
            // Only callsigns whose original text starts with T or F lose /Pnn, e.g. F5ZZ/P12
            // becomes F5ZZ; other callsigns keep it for the slash step.
            if (last4.at(0) == QLatin1Char('/') && last4.at(1).toUpper() == QLatin1Char('P')
                && isAsciiDigit(last4.at(2)) && isAsciiDigit(last4.at(3))
                && (callsign.startsWith(QLatin1Char('T'), Qt::CaseInsensitive)
                    || callsign.startsWith(QLatin1Char('F'), Qt::CaseInsensitive))
                && endsWithText(t, last4))
                t.chop(4);
        }

        static const QStringList dropFive = {QStringLiteral("/QRPP"), QStringLiteral("/JOTA")};
        removeEndingEverywhere(t, dropFive);
        // Every change in a round shortens t, so the loop always ends.
        if (t == round)
            break;
    }

    // Call area: W1ZZ/4 -> W4, S51ZZ/2 -> S52.
    if (t.size() >= 2 && t.at(t.size() - 2) == QLatin1Char('/') && isAsciiDigit(t.back())) {
        const QChar area = t.back();
        qsizetype first = -1;
        // The search starts at index 1, so a leading digit stays with the letters, e.g. 4X1ZZ/2
        // gives "4X" + "2" = "4X2".
        for (qsizetype i = 1; i < t.size(); ++i) {
            if (isAsciiDigit(t.at(i))) {
                first = i;
                break;
            }
        }
        // first is found: at worst it is the area digit itself.
        const bool nextIsDigit = first + 1 < t.size() && isAsciiDigit(t.at(first + 1));
        // When two digits follow each other the first is kept: S51ZZ/2 finds '5' at index 1 with
        // '1' next, so "S5" + "2".
        t = t.left(nextIsDigit ? first + 1 : first) + area;
    }

    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString before = t.left(slash);
        const QString after = t.mid(slash + 1);
        // The shorter side wins, the part before on a tie, e.g. KH6/W1ZZ keeps KH6 (3 against 4);
        // an all-digit tail keeps the part before it.
        t = (before.size() <= after.size() || allAsciiDigits(after)) ? before : after;
    }

    QString prefix;
    bool digitFromSecond = false;
    // Letters are taken until a digit is seen past index 0; every digit is taken. G4ZZ gives "G4",
    // and 4X1ZZ gives "4X1" because its leading '4' does not stop the letters.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isAsciiDigit(c)) {
            prefix += c;
            if (i >= 1)
                digitFromSecond = true;
        } else if (isAsciiLetter(c) && !digitFromSecond) {
            prefix += c;
        }
    }
    // With no digit past the first character, the first two kept characters plus '0' form the
    // prefix: RAEM gives "RA0".
    if (!digitFromSecond)
        prefix = prefix.left(2) + QLatin1Char('0');
    return prefix;
}

QString GetBaseCall(const QString& callsign, bool wildCard, bool similarCallsOn)
{
    QString base = callsign;
    const qsizetype slash = callsign.indexOf(QLatin1Char('/'));
    // A slash at index 0 is ignored, so "/G4ZZ" stays whole; DL/G4ZZ gives G4ZZ, and G4ZZ/P/QRP
    // gives G4ZZ after the cut at the second slash.
    if (slash >= 1) {
        const QString before = callsign.left(slash);
        const QString after = callsign.mid(slash + 1);
        base = after.size() > before.size() ? after : before;
        const qsizetype further = base.indexOf(QLatin1Char('/'));
        if (further >= 1)
            base = base.left(further);
    }
    if (!wildCard)
        return base;
    // With both flags set, G4ZZ/P becomes "*G4ZZ*"; with wildCard alone the untouched callsign is
    // returned.
    return similarCallsOn ? QStringLiteral("*") + base + QStringLiteral("*") : callsign;
}

} // namespace qv
