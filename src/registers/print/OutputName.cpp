#include "registers/print/OutputName.h"

namespace qv {

QString outputNamePart(const QString& name)
{
    QString text = name;
    for (QChar& c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*')
            || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('|') || c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('-');
    while (text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    return text.trimmed().isEmpty() ? QStringLiteral("EXPORT") : text;
}

} // namespace qv
