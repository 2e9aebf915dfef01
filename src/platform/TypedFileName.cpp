#include "platform/TypedFileName.h"

#include <QStringList>

namespace qv {

QString fileInFolder(const QString& folder, const QString& name)
{
    if (name.trimmed().isEmpty() || name.toUtf8().size() > 255)
        return {};
    for (const QChar c : name)
        if (c.unicode() < 32 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return {};
    // Only dots: the folder itself or the one above it.
    if (name.count(QLatin1Char('.')) == name.size())
        return {};
    // The device names of the other desktop, with any extension.
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (devices.contains(stem)
        || ((stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) && stem.size() == 4
            && stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9')))
        return {};
    return folder + QLatin1Char('/') + name;
}

} // namespace qv
