#include "entry/lotw/LoTWUserList.h"

#include "entry/EntryContext.h"
#include "platform/ProgramFolder.h"
#include "settings/ErrorLog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <sys/stat.h>

namespace qv {

namespace {

// Error numbers the conversion answers with (the values the old program's
// run time gave for the same failures).
constexpr qint16 kNoActivityFile = 99;
constexpr qint16 kShortLine = 9;      // subscript out of range: fewer than three fields
constexpr qint16 kFileAccess = 75;    // path/file access error

QString listPath()
{
    const QString& set = logContext().LoTWUserListPath;
    return set.isEmpty() ? ProgramFolder::path(QStringLiteral("Data/lotw1.txt")) : set;
}

// What identifies one version of the list file on disk.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    FileStamp s;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// The list in memory: callsign (upper case) to "date time". Each search checks
// the file's stamp first (one stat), so a list written by the conversion or
// copied in by the update window is read again before it is searched.
class ListCache {
public:
    // The calls of the list file, or null when there is none.
    const QHash<QString, QString>* calls()
    {
        QString path = listPath();
        FileStamp stamp = stampOf(path);
        if (!stamp.exists) {
            // The folder may spell the name with other letter cases.
            const QFileInfo info(path);
            const QString other = ProgramFolder::findCaseInsensitive(info.absolutePath(), info.fileName());
            if (other != path) {
                path = other;
                stamp = stampOf(path);
            }
        }
        if (!stamp.exists) {
            calls_.clear();
            stamp_ = {};
            return nullptr;
        }
        if (path != path_ || !(stamp == stamp_)) {
            path_ = path;
            stamp_ = stamp;
            read(path);
        }
        return &calls_;
    }

private:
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

    QString path_;
    FileStamp stamp_;
    QHash<QString, QString> calls_;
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
