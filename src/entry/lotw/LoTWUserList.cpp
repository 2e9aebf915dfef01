#include "entry/lotw/LoTWUserList.h"

#include "entry/EntryContext.h"
#include "platform/FolderWatch.h"
#include "platform/ProgramFolder.h"
#include "settings/ErrorLog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace qv {

namespace {

// Error numbers the conversion answers with (the values the old program's
// run time gave for the same failures).
constexpr qint16 kNoActivityFile = 99;
constexpr qint16 kShortLine = 9;      // subscript out of range: fewer than three fields
constexpr qint16 kFileAccess = 75;    // path/file access error

// The list file as named: the set path, or Data/lotw1.txt of the program
// folder. The letter case of the file name on disk is looked up only when the
// folder changes (ListCache::refresh).
QString listPath()
{
    const QString& set = logContext().LoTWUserListPath;
    return set.isEmpty() ? ProgramFolder::root() + QStringLiteral("/Data/lotw1.txt") : set;
}

// The list in memory: callsign (upper case) to "date time". The file is looked
// for and its stamp compared only when its folder reports a change to its name
// (or the list is named anew), so a list written, copied in or deleted by any
// program counts from the next search on, and a search with no list on disk
// costs no look-up in the folder.
class ListCache {
public:
    // The calls of the list file, or null when there is none.
    const QHash<QString, QString>* calls()
    {
        const QString wanted = listPath();
        if (wanted != wanted_ || !watch_.armed() || watch_.changed())
            refresh(wanted);
        return present_ ? &calls_ : nullptr;
    }

private:
    void refresh(const QString& wanted)
    {
        wanted_ = wanted;
        const QFileInfo info(wanted);
        // Watched before looking, so a change while looking is seen next time.
        watch_.watch(info.absolutePath(), info.fileName());
        QString path = wanted;
        FileStamp stamp = stampOf(path);
        if (!stamp.exists) {
            // The folder may spell the name with other letter cases.
            const QString other = ProgramFolder::findCaseInsensitive(info.absolutePath(), info.fileName());
            if (other != path) {
                path = other;
                stamp = stampOf(path);
            }
        }
        if (!stamp.exists) {
            calls_.clear();
            stamp_ = {};
            path_.clear();
            present_ = false;
            return;
        }
        if (path != path_ || !(stamp == stamp_)) {
            path_ = path;
            stamp_ = stamp;
            read(path);
        }
        present_ = true; // an unreadable list is there, with no calls
    }

    void read(const QString& path)
    {
        calls_.clear();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (ErrorLoggingOn())
                ErrorLog(QStringLiteral("Sub_SearchLoTWTextList"), kFileAccess, f.errorString());
            stamp_ = {};
            return;
        }
        const QByteArray all = f.readAll();
        const char* p = all.constData();
        const qsizetype n = all.size();
        calls_.reserve(n / 24);
        qsizetype start = 0;
        while (start < n) {
            // A line ends at CR or LF (a LF after a CR makes an empty line).
            qsizetype end = start;
            while (end < n && p[end] != '\r' && p[end] != '\n')
                ++end;
            addLine(p + start, p + end);
            start = end + 1;
        }
    }

    // ":" + call + " " + date + " " + time: the first word names the station
    // (with its colon), the next two its last upload.
    void addLine(const char* a, const char* e)
    {
        auto word = [&](const char*& from) {
            while (from < e && *from == ' ')
                ++from;
            const char* w = from;
            while (from < e && *from != ' ')
                ++from;
            return QByteArray::fromRawData(w, from - w);
        };
        const char* at = a;
        const QByteArray first = word(at);
        if (first.size() < 2 || first.front() != ':')
            return;
        const QString call = QString::fromLatin1(first.constData() + 1, first.size() - 1).toUpper();
        if (calls_.contains(call))
            return; // the first line of a station answers, as a scan from the top would
        const QByteArray date = word(at);
        const QByteArray time = word(at);
        QString last = QString::fromLatin1(date);
        if (!time.isEmpty())
            last += QLatin1Char(' ') + QString::fromLatin1(time);
        calls_.insert(call, last);
    }

    QString wanted_;
    QString path_;
    FileStamp stamp_;
    bool present_ = false;
    QHash<QString, QString> calls_;
    FolderWatch watch_;
};

ListCache& cache()
{
    static ListCache c;
    return c;
}

void logConversionError(int stage, qint16 number, const QString& what)
{
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("Sub_SearchTextList -track = %1").arg(stage), number, what);
}

} // namespace

qint16 ConvertLoTWUserList()
{
    const QString csvPath = ProgramFolder::path(QStringLiteral("Data/lotw-user-activity.csv"));
    if (!QFileInfo(csvPath).isFile())
        return kNoActivityFile;
    int stage = 0;
    QFile csv(csvPath);
    stage = 1;
    if (!csv.open(QIODevice::ReadOnly)) {
        logConversionError(stage, kFileAccess, csv.errorString());
        return kFileAccess;
    }
    const QByteArray all = csv.readAll();
    csv.close();
    stage = 2;
    // Written whole or not at all: a failure keeps the list the stations had.
    QSaveFile list(ProgramFolder::path(QStringLiteral("Data/lotw1.txt")));
    if (!list.open(QIODevice::WriteOnly)) {
        logConversionError(stage, kFileAccess, list.errorString());
        return kFileAccess;
    }
    QByteArray out;
    out.reserve(all.size() + all.size() / 8);
    qsizetype start = 0;
    const qsizetype n = all.size();
    while (start < n) {
        qsizetype end = all.indexOf('\n', start);
        const bool lastWithoutEnd = end < 0;
        if (lastWithoutEnd)
            end = n;
        // Every character but the LF belongs to the line, a CR included.
        const QByteArray line = QByteArray::fromRawData(all.constData() + start, end - start);
        start = end + 1;
        if (lastWithoutEnd && line.isEmpty())
            break;
        const QList<QByteArray> f = line.split(',');
        if (f.size() < 3) {
            list.cancelWriting();
            logConversionError(stage, kShortLine,
                               QStringLiteral("fewer than three fields in line \"%1\"").arg(QString::fromLatin1(line.left(60))));
            return kShortLine;
        }
        out += ':';
        out += f[0];
        out += ' ';
        out += f[1];
        out += ' ';
        out += f[2];
        out += "\r\n";
    }
    stage = 3;
    if (list.write(out) != out.size() || !list.commit()) {
        stage = 4;
        logConversionError(stage, kFileAccess, list.errorString());
        return kFileAccess;
    }
    stage = 5;
    if (!QFile::remove(csvPath)) {
        stage = 6;
        logConversionError(stage, kFileAccess, QStringLiteral("the activity file could not be deleted"));
        return kFileAccess;
    }
    return 0;
}

bool SearchLoTWTextList(const QString& callsign)
{
    const QString call = callsign.trimmed();
    if (call.isEmpty())
        return false;
    const QHash<QString, QString>* calls = cache().calls();
    return calls && calls->contains(call.toUpper());
}

std::optional<QString> SearchLoTWList(const QString& callsign)
{
    const QString call = callsign.trimmed();
    if (call.isEmpty())
        return std::nullopt;
    const QHash<QString, QString>* calls = cache().calls();
    if (!calls)
        return std::nullopt;
    const auto it = calls->constFind(call.toUpper());
    if (it == calls->cend())
        return std::nullopt;
    return it.value();
}

bool LoTWUserListPresent()
{
    return cache().calls() != nullptr;
}

} // namespace qv
