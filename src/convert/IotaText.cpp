#include "convert/IotaText.h"

#include <QRegularExpression>
#include <QStringList>

namespace qv {

namespace {

// One word as a reference: a continent of the programme, an optional "-", and
// either two digits (made three wide: EU05 is EU005) or three digits of which the
// first is 0 to 3 (no island group is numbered 400 or above).
QString referenceOf(const QString& word)
{
    static const QRegularExpression re(QStringLiteral("^(AF|AN|AS|EU|NA|OC|SA)-?(\\d{2}|[0-3]\\d{2})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(word);
    return m.hasMatch() ? m.captured(1).toUpper() + m.captured(2).rightJustified(3, QLatin1Char('0')) : QString();
}

QStringList wordsOf(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(':'), QLatin1Char(' '));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QString CheckValidIOTA(const QString& text)
{
    const QStringList words = wordsOf(text);
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (words.at(i).compare(QLatin1String("IOTA"), Qt::CaseInsensitive) != 0)
            continue;
        // "IOTA EU-005" or "IOTA EU 005".
        QString ref = referenceOf(words.at(i + 1));
        if (ref.isEmpty() && i + 2 < words.size())
            ref = referenceOf(words.at(i + 1) + words.at(i + 2));
        return ref;
    }
    return {};
}

QString FindIOTA(const QString& text)
{
    for (const QString& word : wordsOf(text)) {
        const QString ref = CheckValidIOTA(QStringLiteral("IOTA ") + word);
        if (!ref.isEmpty())
            return ref;
    }
    return {};
}

} // namespace qv
