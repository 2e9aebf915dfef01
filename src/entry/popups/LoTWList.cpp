/*
 * Looks a callsign up by reading the list file line by line on each call. The first line whose
 * leading field matches, after trimming and without regard to case, gives the upload.
 */
#include "entry/popups/LoTWList.h"

#include "entry/EntryContext.h"

#include <QFile>
#include <QStringList>

namespace qv {

std::optional<QString> SearchLoTWList(const QString& callsign)
{
    const QString call = callsign.trimmed();
    if (call.isEmpty())
        return std::nullopt;
    QFile file(logContext().LoTWUserListPath);
    if (logContext().LoTWUserListPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        QString first = f.first();
        if (first.endsWith(QLatin1Char(':')))
            first.chop(1);
        if (first.compare(call, Qt::CaseInsensitive) == 0)
            return QString(f.value(1) + QLatin1Char(' ') + f.value(2)).trimmed();
    }
    return std::nullopt;
}

} // namespace qv
