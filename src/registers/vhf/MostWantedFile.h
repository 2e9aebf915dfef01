#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace qv {

// The head of a most-wanted squares file ("[Most Wanted]" layout).
struct MostWantedHead {
    QString programVersion;   // major.minor
    QString call;             // OperatorCallsign
    QString mailAddress;
    QString locator;          // StationLocator
    QDate date;               // today, local
    QString band;             // ComboBand's text
    QString radiusLand = QStringLiteral("2000");
    QString radiusSea = QStringLiteral("800");
    QString radiusDXCC = QStringLiteral("2500");
};

// The whole file: the head, "[Squares]", one square a line, "[End of File]";
// every line ended CR LF.
QString mostWantedText(const MostWantedHead& head, const QStringList& squares);

// <Output folder>/<band>M_<call>.mwd, the band and call made safe file-name
// parts ("/" and other path characters become "-"), so the file stays in Output.
QString mostWantedPath(const QString& outputFolder, const QString& band, const QString& call);

// Writes the text in one go (an existing file is replaced); false with the
// reason when it could not be written whole.
bool writeMostWanted(const QString& path, const QString& text, QString* error);

// The list's answer to one more square: whether it is new to the list (any case).
bool mostWantedHas(const QStringList& squares, const QString& square);

} // namespace qv
