/*
 * Builds the text and file path of a most-wanted squares file, writes that file whole, and checks
 * a square against the list.
 */
#include "registers/vhf/MostWantedFile.h"

#include "registers/print/OutputName.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {


QString mostWantedText(const MostWantedHead& head, const QStringList& squares)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList lines{QStringLiteral("[Most Wanted]"),
                      QStringLiteral("Version=1"),
                      QStringLiteral("Program=Quorvane, v") + head.programVersion,
                      QStringLiteral("Call=") + head.call,
                      QStringLiteral("MailAddress=") + head.mailAddress,
                      QStringLiteral("Locator=") + head.locator,
                      QStringLiteral("Date=") + head.date.toString(QStringLiteral("yyyyMMdd")),
                      QStringLiteral("Band=") + head.band,
                      QStringLiteral("RadiusLand=") + head.radiusLand,
                      QStringLiteral("RadiusSea=") + head.radiusSea,
                      QStringLiteral("RadiusDXCC=") + head.radiusDXCC,
                      QString(),
                      QStringLiteral("[Squares]"),
                      QString()};
    // With no squares the file has two blank lines between "[Squares]" and "[End of File]".
    lines += squares;
    lines << QString() << QStringLiteral("[End of File]");
    // The join leaves the last line without an ending, so one more CR LF is appended.
    return lines.join(crlf) + crlf;
}

QString mostWantedPath(const QString& outputFolder, const QString& band, const QString& call)
{
    return outputFolder + QLatin1Char('/') + outputNamePart(band + QStringLiteral("M_") + call) + QStringLiteral(".mwd");
}

bool writeMostWanted(const QString& path, const QString& text, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit; toLatin1 turns
    // characters outside Latin-1 into '?'.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toLatin1()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool mostWantedHas(const QStringList& squares, const QString& square)
{
    // True when the trimmed square is already in the list; the list entries themselves are
    // compared as stored.
    return squares.contains(square.trimmed(), Qt::CaseInsensitive);
}

} // namespace qv
