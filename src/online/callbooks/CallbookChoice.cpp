/*
 * Reads and writes the program-wide callbook choice and the CD-ROM folder in the [LOGOPTIONS]
 * section through GetINIValue and SetINIValue, falling back when a value is blank. It also lists
 * the folders a disc may be mounted on, turns typed text into a folder path, and pulls a grid
 * locator out of a listing's text.
 */
#include "online/callbooks/CallbookChoice.h"

#include "callsign/Locator.h"
#include "settings/OnlineKeys.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qv {

namespace {
const QString kOptionsSection = QStringLiteral("LOGOPTIONS");
}

QStringList callbookSources()
{
    return {QStringLiteral("HamQTH Callbook Online"), QStringLiteral("QRZCQ Callbook Online"),
            QStringLiteral("QRZ Callbook Online"),    QStringLiteral("QRZ Callbook"),
            QStringLiteral("Radio Amateurs Callbook"), QStringLiteral("Ham Call")};
}

bool isOnlineCallbook(const QString& source)
{
    // Any source ending in " Callbook Online", in any case, counts as online; only the suffix is
    // checked.
    return source.endsWith(QLatin1String(" Callbook Online"), Qt::CaseInsensitive);
}

bool isCdCallbook(const QString& source)
{
    // An exact, case-insensitive match against the three disc sources, so "QRZ Callbook Online"
    // does not match "QRZ Callbook".
    for (const char* s : {"QRZ Callbook", "Radio Amateurs Callbook", "Ham Call"})
        if (source.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString callbookSource()
{
    const QString v = GetINIValue(QStringLiteral("defaultCallbook"), kOptionsSection).trimmed();
    if (!v.isEmpty())
        return v;
    // Read only when defaultCallbook is blank. Nothing is written back here, so the older value is
    // read again each time until setCallbookSource stores a choice.
    const QString older = GetINIValue(QStringLiteral("CallbookSource"), QStringLiteral("USER")).trimmed();
    return older.isEmpty() ? QString::fromLatin1(onlinekeys::CallbookSource.defaultValue) : older;
}

void setCallbookSource(const QString& source)
{
    SetINIValue(source, QStringLiteral("defaultCallbook"), kOptionsSection);
}

QString callbookDrive()
{
    const QString v = GetINIValue(QStringLiteral("CallbookDrive"), kOptionsSection).trimmed();
    return v.isEmpty() ? QStringLiteral("/media/cdrom/") : v;
}

void setCallbookDrive(const QString& folder)
{
    SetINIValue(folder, QStringLiteral("CallbookDrive"), kOptionsSection);
}

QStringList callbookDriveList(const QStringList& mediaRoots)
{
    QStringList out{QStringLiteral("Online")};
    // Given roots replace the defaults entirely, and each given root is searched two levels down.
    // Of the defaults, /media goes two levels and /mnt one.
    const QStringList roots = mediaRoots.isEmpty() ? QStringList{QStringLiteral("/media"), QStringLiteral("/mnt")} : mediaRoots;
    for (const QString& root : roots) {
        const QDir dir(root);
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            out << fi.absoluteFilePath() + QLatin1Char('/');
            // Desktops mount a disc under /media/<user>/<label>.
            if (root.endsWith(QLatin1String("/media")) || mediaRoots.contains(root))
                for (const QFileInfo& inner : QDir(fi.absoluteFilePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                    out << inner.absoluteFilePath() + QLatin1Char('/');
        }
    }
    // A folder reached twice is listed once, at its first place.
    out.removeDuplicates();
    return out;
}

QString callbookDriveFolder(const QString& text)
{
    const QString t = text.trimmed();
    // A relative path, or anything that is not an existing directory, gives empty; "/media/cdrom"
    // becomes "/media/cdrom/".
    if (t.isEmpty() || !QFileInfo(t).isAbsolute() || !QFileInfo(t).isDir())
        return {};
    return t.endsWith(QLatin1Char('/')) ? t : t + QLatin1Char('/');
}

QString listingLocator(const QString& listing)
{
    // The first "grid" or "locator", in any case, wins, and the nearest field pair plus two digits
    // after it on that line is taken: "Grid: jo62qm" gives "JO62QM". The grid is returned only
    // when CheckValidLocator gives an empty result for the upper-cased text.
    static const QRegularExpression line(QStringLiteral("(?:grid|locator)[^\\n]*?([A-Ra-r]{2}[0-9]{2}(?:[A-Xa-x]{2})?)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = line.match(listing);
    if (!m.hasMatch())
        return {};
    const QString grid = m.captured(1).toUpper();
    return CheckValidLocator(grid).isEmpty() ? QString() : grid;
}

} // namespace qv
