#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// The contest database (Data/Contest.MDB): the contests the Cabrillo export
// lists (CONTESTS) and the header lines of each (HEADERS). The program only
// reads it, opening it per look-up.
class ContestDatabase {
public:
    explicit ContestDatabase(QString path);

    // The supported contests in name order. False when the file cannot be read
    // or lists none; errorNumber()/errorDescription() then say why (0 and empty
    // when it opened but lists no supported contest).
    bool supportedContests(QStringList& contests);
    // The header captions of one contest in their order (names compare without
    // regard to case); nothing when there are none or the file cannot be read.
    std::optional<QStringList> headerCaptions(const QString& contest);

    double errorNumber() const { return errorNumber_; }
    QString errorDescription() const { return errorDescription_; }

private:
    QString path_;
    double errorNumber_ = 0;
    QString errorDescription_;
};

// The generated header: "START-OF-LOG", "CONTEST: ", the captions with
// "CALLSIGN:" (any case) completed by the contest callsign, and "CREATED-BY: ";
// every line ends in CR LF.
QString CabrilloHeaderText(const QString& contest, const QStringList& captions, const QString& contestCallsign);

// The file's name inside Output: the contest callsign (or "LOG") and the contest
// (or "Cabrillo"), "/" written as "-" in both, ".cbr" after them. Characters that
// cannot stand in a file name become "_".
QString CabrilloFileName(const QString& contestCallsign, const QString& contestName);

} // namespace qv
