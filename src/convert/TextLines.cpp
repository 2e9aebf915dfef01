#include "convert/TextLines.h"

#include "platform/Prompter.h"
#include "settings/Cp1252.h"
#include "settings/ErrorTrap.h"

#include <QFile>
#include <QFileInfo>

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

bool ReadTableLines(const QString& path, ErrorTrap& trap, QStringList* lines)
{
    if (ReadCp1252Lines(path, lines))
        return true;
    trap.fail(75, QStringLiteral("Path/File access error"));
    return false;
}

bool DataFilePresent(const QString& path, const QStringList& warning)
{
    if (QFileInfo(path).isFile())
        return true;
    Prompter::instance().message(warning.join(QStringLiteral("\r\n")), QString(), QMessageBox::Ok,
                                 QMessageBox::Warning);
    return false;
}

} // namespace qv
