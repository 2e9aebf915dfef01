/*
 * Matches text against a case-insensitive wildcard pattern: tokenize turns the pattern into
 * tokens, then MatchesLikePattern makes one pass over the text per token, keeping only which text
 * positions the tokens so far can reach.
 */
#include "convert/LikePattern.h"

#include <vector>

namespace qv {

namespace {

struct Token {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind = Literal;
    QChar ch;
    bool negate = false;
    // Inclusive, case-folded bounds; a single character is stored as a range of itself.
    std::vector<std::pair<QChar, QChar>> ranges;
};

QChar fold(QChar c) { return c.toCaseFolded(); }

bool tokenize(const QString& pattern, std::vector<Token>& out)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        Token t;
        if (c == QLatin1Char('?')) {
            t.kind = Token::AnyOne;
        } else if (c == QLatin1Char('*')) {
            // Consecutive "*" collapse into one token, since "**" matches what "*" does.
            if (!out.empty() && out.back().kind == Token::AnyRun)
                continue;
            t.kind = Token::AnyRun;
        } else if (c == QLatin1Char('#')) {
            t.kind = Token::Digit;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;
            t.kind = Token::Set;
            qsizetype k = i + 1;
            if (k < close && pattern[k] == QLatin1Char('!')) {
                t.negate = true;
                ++k;
            }
            while (k < close) {
                const QChar lo = fold(pattern[k]);
                // A "-" is a range only with a character on both sides, so "[a-]" holds a and "-"
                // as two single characters.
                if (k + 2 < close && pattern[k + 1] == QLatin1Char('-')) {
                    QChar hi = fold(pattern[k + 2]);
                    t.ranges.emplace_back(lo < hi ? lo : hi, lo < hi ? hi : lo);
                    k += 3;
                } else {
                    t.ranges.emplace_back(lo, lo);
                    ++k;
                }
            }
            i = close;
        } else {
            t.ch = fold(c);
        }
        out.push_back(std::move(t));
    }
    return true;
}

bool matchesOne(const Token& t, QChar c)
{
    const QChar f = fold(c);
    switch (t.kind) {
    case Token::Literal:
        return f == t.ch;
    case Token::AnyOne:
        return true;
    case Token::Digit:
        // Compared unfolded, so only ASCII 0 to 9 count.
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Token::Set: {
        bool in = false;
        for (const auto& [lo, hi] : t.ranges) {
            if (f >= lo && f <= hi) {
                in = true;
                break;
            }
        }
        return t.negate ? !in : in;
    }
    case Token::AnyRun:
        break;
    }
    return false;
}

} // namespace

bool MatchesLikePattern(const QString& text, const QString& pattern)
{
    std::vector<Token> tokens;
    if (!tokenize(pattern, tokens))
        return false;
    // Dynamic programming over (token, character): linear memory, no backtracking blow-up.
    const qsizetype n = text.size();
    // prev[j] is 1 when the tokens so far consume exactly the first j characters.
    std::vector<char> prev(n + 1, 0), cur(n + 1, 0);
    prev[0] = 1;
    for (const Token& t : tokens) {
        std::fill(cur.begin(), cur.end(), 0);
        if (t.kind == Token::AnyRun) {
            char reach = 0;
            for (qsizetype j = 0; j <= n; ++j) {
                // A run extends every reached position to all later ones, and keeps the reached
                // one itself for an empty run.
                reach = reach || prev[j];
                cur[j] = reach;
            }
        } else {
            // cur[0] stays 0 because a one-character token cannot end before the text starts.
            for (qsizetype j = 1; j <= n; ++j)
                cur[j] = prev[j - 1] && matchesOne(t, text[j - 1]);
        }
        prev.swap(cur);
    }
    // Example: "a*" on "ab" leaves [0,1,0] after "a" and [0,1,1] after "*", so the last cell gives
    // true; an empty pattern matches only empty text.
    return prev[n] != 0;
}

} // namespace qv
