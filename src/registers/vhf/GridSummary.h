#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class Database;

// The grid locator summary: which bands of the band list it shows, and the
// distinct squares worked (and confirmed) on each band, in total and per mode.
enum class SummaryBandFilter { All, VhfOnly, HfOnly };

struct SummaryBands {
    QString titlePrefix;   // "Grid Locator Summary for " ...
    QStringList bands;     // band texts in list order
};

// The bands for a filter, taken fresh from the list each time (a filter that
// passes none gives none): VHF ONLY the entries above 30, HF ONLY those below
// 30, neither every entry.
SummaryBands summaryBands(const QStringList& bandList, SummaryBandFilter filter);

struct SummaryCounts {
    // [band][0] the total, [band][1 + k] mode k; confirmed only when asked.
    std::vector<std::vector<qint64>> worked;
    std::vector<std::vector<qint64>> confirmed;
};

// Distinct squares per band (its range from its text), in total and per mode of
// the list (a stored mode equal to the entry, any case), with confirmed
// (card or LoTW) counts when withConfirmed. One grouped query per band.
SummaryCounts countSummary(Database& db, const QStringList& bands, const QStringList& modes, bool withConfirmed);

// A count as the grid shows it: "-" for none.
QString summaryCell(qint64 n);

} // namespace qv
