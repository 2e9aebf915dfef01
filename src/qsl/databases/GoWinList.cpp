/*
 * Loads a semicolon-separated QSL manager list into one process-wide hash and answers callsign
 * look-ups from it with numeric result codes. GoSetPath must run first: each call clears the hash
 * and sets a three-way state (no file, invalid, ready) that GoFindFull turns into 302, 301 or a
 * search. Entries are keyed by the upper-cased DX call, and one call may hold several (manager,
 * month) pairs.
 */
#include "qsl/databases/GoWinList.h"

#include "platform/ProgramFolder.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace qv {

namespace {

struct ManagerList {
    enum class State { NoFile, Invalid, Ready } state = State::NoFile;
    QMultiHash<QString, QPair<QString, QString>> byCall;   // DX call -> (manager, month)
};

ManagerList& list()
{
    static ManagerList l;
    return l;
}

QString listFile(const QString& folder)
{
    QString base = folder;
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return ProgramFolder::findCaseInsensitive(base, QStringLiteral("qslmgr.csv"));
}

// A call here is 1 to 20 letters, digits or slashes, so a header line or other text counts as a
// bad line.
bool isCall(const QString& s)
{
    if (s.isEmpty() || s.size() > 20)
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('/')))
            return false;
    return true;
}

} // namespace

int GoSetPath(const QString& folder)
{
    ManagerList& l = list();
    l.byCall.clear();
    l.state = ManagerList::State::NoFile;
    QFile f(listFile(folder));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly))
        return 0;
    // From here on a file was opened, so a failed parse answers 301 rather than 302.
    l.state = ManagerList::State::Invalid;
    int bad = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromLatin1(f.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(';'));
        // Fewer than two fields, or a first or second field that is not a call, counts as bad; the
        // month is optional and comes out empty through value(2).
        if (parts.size() < 2 || !isCall(parts[0].trimmed()) || !isCall(parts[1].trimmed())) {
            ++bad;
            continue;
        }
        l.byCall.insert(parts[0].trimmed().toUpper(),
                        {parts[1].trimmed().toUpper(), parts.value(2).trimmed()});
    }
    // A file that is mostly not a list (another file under the name) is not used.
    if (l.byCall.isEmpty() || bad > l.byCall.size())
        return 0;
    l.state = ManagerList::State::Ready;
    return 1;
}

int GoFindFull(const QString& callsign, QString& answer)
{
    answer.clear();
    const ManagerList& l = list();
    if (l.state == ManagerList::State::NoFile)
        return 302;
    if (l.state == ManagerList::State::Invalid)
        return 301;
    const QString call = callsign.trimmed().toUpper();
    QList<QPair<QString, QString>> found = l.byCall.values(call);
    if (found.isEmpty())
        return 0;
    // values() gives the last inserted first; the file's order reads better.
    std::reverse(found.begin(), found.end());
    QString text = QStringLiteral("QSL manager list: ") + call;
    for (const auto& [manager, month] : found) {
        QString line = QStringLiteral("\r\n") + manager;
        if (!month.isEmpty())
            line += QStringLiteral("  (listed ") + month + QLatin1Char(')');
        // A manager line is dropped whole once it would make the text reach GoAnswerSize
        // characters, and no later line is added; the first line is always kept.
        if (text.size() + line.size() > GoAnswerSize - 1)
            break;
        text += line;
    }
    answer = text;
    // The count covers every entry found, even those cut from the text, and is capped at 99 so it
    // never reaches the codes 301 and 302.
    return int(std::min<qsizetype>(found.size(), 99));
}

} // namespace qv
