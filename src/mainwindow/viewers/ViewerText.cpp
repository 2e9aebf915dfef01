/*
 * Reads a file line by line into one string. Each line's bytes are converted from Windows-1252 and
 * each line ends in a single '\n', whether the file used LF or CRLF.
 */
#include "mainwindow/viewers/ViewerText.h"

#include "settings/Cp1252.h"

#include <QFile>

namespace qv {

QString viewerText(const QString& path, bool* opened)
{
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (opened)
        *opened = ok;
    if (!ok)
        return {};
    QString text;
    while (!file.atEnd()) {
        // The limit is checked before each read, so the text can run up to one whole line past it
        // before the notice is added.
        if (text.size() > ViewerTextLimit) {
            text += QLatin1Char('\n') + QString::fromLatin1(ViewerTooLargeText);
            break;
        }
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        text += fromCp1252(line) + QLatin1Char('\n');
    }
    return text;
}

} // namespace qv
