#pragma once

#include <QString>

#include <optional>

namespace qv {

// TQSL's status numbers (0 success, 8 all duplicates, 9 some duplicates, 10
// command syntax, 11 no connection, ...), 101 for our own failure and
// kTqslUnknownStatus for anything that is no known answer.
inline constexpr int kTqslUnknownStatus = 150;

// The status on the "Final Status:" line of a TQSL report (stderr): the number
// in its parentheses, kTqslUnknownStatus when they hold no number. Nothing when
// the file is missing or has no such line.
std::optional<int> SuccessReadFile(const QString& path);

// How a TQSL run ended, as the process saw it.
struct TqslEnd {
    bool started = true;       // false: the program could not be started
    bool crashed = false;      // killed, crashed, or ended by us
    int exitCode = 0;
};

// The status of a run: the report's "Final Status:" when it has one; else the
// exit code of a normal end that is not 0 (TQSL exits with its status). No
// report, no status with exit code 0, a crash or a kill are kTqslUnknownStatus:
// never a success.
int tqslStatus(const std::optional<int>& reported, const TqslEnd& end);

// The texts of a status: as the automated cycle logs it ("TQSL: SUCCESS") and
// as the sign panel shows it ("SUCCESS").
QString tqslStatusText(int status, bool automated);

// A status after which the signed file exists (0 all signed, 9 some duplicates
// left out) and the ADIF file may go.
inline bool tqslSigned(int status) { return status == 0 || status == 9; }

} // namespace qv
