#include "convert/TextLines.h"

#include "settings/Cp1252.h"

#include <QFile>

namespace qv {

bool ReadCp1252Lines(const QString& path, QStringList* lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = withoutByteOrderMark(f.readAll());
    if (f.error() != QFileDevice::NoError)
        return false;
    lines->clear();
    const QList<QByteArray> parts = bytes.split('\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QByteArray line = parts[i];
        if (i == parts.size() - 1 && line.isEmpty())
            break; // the end after the last line feed
        if (line.endsWith('\r'))
            line.chop(1);
        lines->append(fromCp1252(line));
    }
    return true;
}

} // namespace qv
