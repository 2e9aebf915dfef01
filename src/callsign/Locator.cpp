/*
 * Tests, finds and converts Maidenhead locator texts. Every character test goes through inRange on
 * fixed ASCII ranges, so no locale rules for case or digits apply, and LocatorUpper folds only a
 * to z. IsMaidenheadLocator is the one grid check behind CheckValidLocator, Findlocator,
 * FindTwoLocators and the position conversions. Positions and locators convert both ways, and
 * ConvertLocator maps old two-letter QTH texts onto the grid.
 */
#include "callsign/Locator.h"

#include "settings/ErrorTrap.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Compares the raw UTF-16 code, so only the ASCII range counts; accented or full-width letters
// fall outside it.
bool inRange(QChar c, char first, char last)
{
    return c.unicode() >= ushort(first) && c.unicode() <= ushort(last);
}

} // namespace

bool IsDigitChar(const QString& text)
{
    return text.size() == 1 && inRange(text.at(0), '0', '9');
}

bool IsLetterChar(const QString& text)
{
    return text.size() == 1 && inRange(text.at(0), 'A', 'Z');
}

QString LocatorUpper(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        if (inRange(c, 'a', 'z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

bool IsMaidenheadLocator(const QString& text)
{
    if (text.size() != 4 && text.size() != 6)
        return false;
    // Field letters stop at R (18 fields of 20 by 10 degrees), squares run 0 to 9, and subsquares
    // run A to X (24 each way).
    if (!inRange(text.at(0), 'A', 'R') || !inRange(text.at(1), 'A', 'R')
        || !inRange(text.at(2), '0', '9') || !inRange(text.at(3), '0', '9'))
        return false;
    return text.size() == 4 || (inRange(text.at(4), 'A', 'X') && inRange(text.at(5), 'A', 'X'));
}

bool LocatorToPosition(const QString& locator, double& latitude, double& longitude)
{
    if (!IsMaidenheadLocator(locator))
        return false;
    const int c1 = locator.at(0).unicode() - 'A', c2 = locator.at(1).unicode() - 'A';
    const int d3 = locator.at(2).unicode() - '0', d4 = locator.at(3).unicode() - '0';
    // Example JN58: c1 = 9, c2 = 13, d3 = 5, d4 = 8 give lon 9*20 - 180 + 10 = 10 and lat 13*10 -
    // 90 + 8 = 48, the square's south-west corner. The 4-character branch then adds half a square,
    // giving 11 E, 48.5 N.
    double lon = c1 * 20 - 180 + d3 * 2;
    double lat = c2 * 10 - 90 + d4;
    if (locator.size() == 4) {
        lon += 1;
        lat += 0.5;
    } else {
        // Subsquares are 1/12 degree of longitude and 1/24 of latitude; the added constants are
        // half of each, which reaches the subsquare's centre.
        lon += (locator.at(4).unicode() - 'A') * 0.08333333333333333 + 0.041666666666666664;
        lat += (locator.at(5).unicode() - 'A') * 0.041666666666666664 + 0.020833333333333332;
    }
    latitude = lat;
    longitude = lon;
    return true;
}

QString CheckValidLocator(const QString& text, bool)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // A word that runs to the 8th character or beyond is too long for a locator.
    if (blank >= 7)
        return {};
    // Only the text up to the first blank is tested, so a remark after a locator still lets the
    // locator pass.
    const QString word = LocatorUpper(blank < 0 ? text : text.left(blank));
    return IsMaidenheadLocator(word) ? word : QString();
}

QString Findlocator(const QString& text)
{
    // The added blank makes the last word end in a blank like the others. Brackets, commas and
    // slashes also become word breaks, so "JN58/P" yields JN58.
    QString t = text.trimmed() + QLatin1Char(' ');
    for (QChar c : {QLatin1Char('>'), QLatin1Char('<'), QLatin1Char(','), QLatin1Char('/')})
        t.replace(c, QLatin1Char(' '));
    // Counting the added blank, a text of two characters or fewer ends here.
    if (t.size() <= 3)
        return {};
    const QStringList words = t.split(QLatin1Char(' '));
    for (const QString& w : words) {
        // Empty words from doubled breaks give an empty first word, fail the test and are passed
        // over.
        const QString found = CheckValidLocator(w + QLatin1Char(' '));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

LocatorPair FindTwoLocators(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("<>"), QStringLiteral(" "));
    for (QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('?'), QLatin1Char('-')})
        t.replace(c, QLatin1Char(' '));
    LocatorPair result;
    const QStringList words = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& w : words) {
        // Words are tested case-folded but stored as written, so a locator typed in lower case
        // comes back in lower case.
        if (CheckValidLocator(w).isEmpty())
            continue;
        if (result.First.isEmpty())
            result.First = w;
        else
            result.Second = w;
    }
    return result;
}

std::pair<double, double> LocatorToLatLong(const QString& locator)
{
    QString loc = LocatorUpper(locator);
    // JN58 becomes JN58LL: lon 10 + (76 - 64.5)/12 ≈ 10.958, lat 48 + 11.5/24 ≈ 48.479. That is
    // the centre of subsquare LL, just short of the square's own centre.
    if (loc.size() == 4)
        loc += QStringLiteral("LL");
    // The character-code formula below assumes a locator; anything else would
    // give a position off the globe, so it reads as "no position".
    if (!IsMaidenheadLocator(loc))
        return {0.0, 0.0};
    auto code = [&](int i) { return double(loc.at(i).unicode()); };
    // 64.5 is half a code before A (65), so subsquare A adds 0.5/12 of a degree, the centre of
    // that subsquare.
    const double lon = (code(0) - 65) * 20 - 180 + (code(2) - 48) * 2 + (code(4) - 64.5) / 12;
    const double lat = (code(1) - 65) * 10 - 90 + (code(3) - 48) + (code(5) - 64.5) / 24;
    return {lat, lon};
}

double FloatMod(double a, double b)
{
    // Unlike std::fmod, the result takes the sign of b: FloatMod(-1, 20) gives 19.
    return (a / b - std::floor(a / b)) * b;
}

QString PositionToLocator(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return {};
    // Shifting to 0..360 and 0..180 makes every index count up from the south-west corner.
    double x = std::clamp(longitude, -180.0, 180.0) + 180;
    double y = std::clamp(latitude, -90.0, 90.0) + 90;
    static const double lonSteps[3] = {20, 2, 0.083333};
    static const double latSteps[3] = {10, 1, 0.0416665};
    static const int lastIndex[3] = {17, 9, 23};
    // One level: the index, and the value carried to the next level. An index
    // past the last one (the 180 E / 90 N edge, or the short steps of the
    // last level) stays on the last one and carries what is left of it.
    auto level = [](double& value, double step, int last) {
        int index = int(std::trunc(value / step));
        if (index > last) {
            index = last;
            value -= last * step;
        } else if (value != 0) {
            value = FloatMod(value, step);
        }
        return index;
    };
    QString loc;
    // Example 10.5 E, 48.2 N: x = 190.5 gives field 9 (J), carries 10.5, square 5, carries 0.5,
    // subsquare trunc(0.5/0.083333) = 6 (G). y = 138.2 gives 13 (N), then 8, carries 0.2, then 4
    // (E). Result: JN58GE.
    for (int i = 0; i < 3; ++i) {
        const int ix = level(x, lonSteps[i], lastIndex[i]);
        const int iy = level(y, latSteps[i], lastIndex[i]);
        // The middle level writes digits and the outer levels write letters, giving letter,
        // letter, digit, digit, letter, letter.
        const char base = i == 1 ? '0' : 'A';
        loc += QChar(base + ix);
        loc += QChar(base + iy);
    }
    return loc;
}

QString ConvertLocator(const QString& text)
{
    const QString t = LocatorUpper(text);
    if (t.isEmpty())
        return {};
    QString result;
    ErrorTrap trap(QStringLiteral("Func_ConvertLocator"));
    // The throw for a one-character text ends the lambda before result is set, so the caller gets
    // an empty text.
    trap.run([&] {
        if (t.size() < 2)
            throw QvError(5, QStringLiteral("Invalid procedure call or argument"));
        // Example AA: 'A' is 65, so p = 6.5 + 2.51 = 9.01 (J, digit 0) and q = 6.5 + 6.51 = 13.01
        // (N, digit 0), giving JN00.
        double p = t.at(0).unicode() / 10.0 + (9.01 - 6.5);
        // Codes from U (85) up give p above 11 and are pulled back by 2.6; for example U gives
        // 11.01, which becomes 8.41.
        if (p > 11)
            p = p - 2.6;
        const double q = t.at(1).unicode() / 10.0 + (13.01 - 6.5);
        const double wp = std::floor(p), wq = std::floor(q);
        QString square;
        square += QChar(ushort(65 + wp));
        square += QChar(ushort(65 + wq));
        square += QChar(ushort(48 + std::floor((p - wp) * 10)));
        square += QChar(ushort(48 + std::floor((q - wq) * 10)));
        // Characters that are not letters can fall outside the grid.
        if (IsMaidenheadLocator(square))
            result = square;
    });
    return result;
}

} // namespace qv
