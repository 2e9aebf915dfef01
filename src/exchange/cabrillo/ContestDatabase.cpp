/*
 * Reads the contest database for the Cabrillo export and builds the header text and file name.
 * Each look-up opens the file read-only on its own and clears the stored error first. On a QvError
 * it keeps the error's number and description for errorNumber() and errorDescription().
 */
#include "exchange/cabrillo/ContestDatabase.h"

#include "convert/SystemInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

namespace qv {

ContestDatabase::ContestDatabase(QString path) : path_(std::move(path)) {}

bool ContestDatabase::supportedContests(QStringList& contests)
{
    contests.clear();
    errorNumber_ = 0;
    errorDescription_.clear();
    try {
        const DatabasePtr db = Database::open(path_, Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT CONTEST FROM CONTESTS WHERE SUPPORTED <> 0 ORDER BY CONTEST"));
        while (q.next())
            contests << q.value(0).toString();
    } catch (const QvError& e) {
        errorNumber_ = e.number();
        errorDescription_ = e.description();
        // A failure part way through must not leave a partial list behind.
        contests.clear();
    }
    // True only when at least one contest was read.
    return !contests.isEmpty();
}

std::optional<QStringList> ContestDatabase::headerCaptions(const QString& contest)
{
    errorNumber_ = 0;
    errorDescription_.clear();
    QStringList captions;
    try {
        const DatabasePtr db = Database::open(path_, Database::Mode::ReadOnly);
        // A plain case-blind match: a contest name is a name, never a pattern.
        QSqlQuery q = db->exec(QStringLiteral("SELECT Caption FROM HEADERS WHERE Contest = ? COLLATE NOCASE "
                                              "ORDER BY Contest, ListORDER"),
                               {contest});
        while (q.next())
            captions << q.value(0).toString();
    } catch (const QvError& e) {
        errorNumber_ = e.number();
        errorDescription_ = e.description();
        // A read error and a contest without captions both give nothing; only the error number
        // tells them apart.
        return std::nullopt;
    }
    if (captions.isEmpty())
        return std::nullopt;
    return captions;
}

QString CabrilloHeaderText(const QString& contest, const QStringList& captions, const QString& contestCallsign)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t = QStringLiteral("START-OF-LOG: 2.0") + crlf + QStringLiteral("CONTEST: ") + contest + crlf;
    for (const QString& c : captions)
        t += c + crlf;
    // Every match, in any case, gets a blank and the callsign after it, so a bare "CALLSIGN:"
    // caption becomes "CALLSIGN: " followed by the callsign.
    t.replace(QRegularExpression(QStringLiteral("CALLSIGN:"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("CALLSIGN: ") + contestCallsign);
    t += QStringLiteral("CREATED-BY: QUORVANE v") + GetProgramVersion(false) + crlf;
    return t;
}

QString CabrilloFileName(const QString& contestCallsign, const QString& contestName)
{
    QString call = contestCallsign.trimmed();
    if (call.isEmpty())
        call = QStringLiteral("LOG");
    const QString contest = contestName.isEmpty() ? QStringLiteral("Cabrillo") : contestName;
    const QString name = call + QLatin1Char('-') + contest;
    // Slashes become dashes before safeFileName sees the name, so "ARRL/CQ" gives "ARRL-CQ".
    return ProgramFolder::safeFileName(QString(name).replace(QLatin1Char('/'), QLatin1Char('-'))) + QStringLiteral(".cbr");
}

} // namespace qv
