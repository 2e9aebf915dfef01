/*
 * Chooses the bands of the grid locator summary from the configured band list and counts the
 * distinct worked and confirmed squares per band in the Worked table. summaryBands yields the band
 * texts that countSummary then queries, each resolved to a frequency range by
 * GetBandRangeFromText. The count vectors come back in the same band order, and summaryCell
 * formats each number for the grid.
 */
#include "registers/vhf/GridSummary.h"

#include "convert/BandPlans.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSqlQuery>

namespace qv {

namespace {

double bandValue(const QString& text, bool* ok)
{
    // A decimal comma is read as a point, so "144,5" parses as 144.5; text that is not a number
    // sets ok to false.
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(ok);
}

} // namespace

SummaryBands summaryBands(const QStringList& bandList, SummaryBandFilter filter)
{
    SummaryBands out;
    out.titlePrefix = filter == SummaryBandFilter::VhfOnly ? QStringLiteral("Grid Locator Summary for ")
        : filter == SummaryBandFilter::HfOnly              ? QStringLiteral("HF Grid Locator Summary for ")
                                                           : QStringLiteral("VHF/HF Grid Locator Summary for ");
    for (const QString& b : bandList) {
        bool ok = false;
        const double v = bandValue(b, &ok);
        // Entries that are not numbers are dropped under every filter, All included.
        if (!ok)
            continue;
        // A band of exactly 30 passes neither VHF ONLY nor HF ONLY; only the unfiltered list shows
        // it.
        if (filter == SummaryBandFilter::VhfOnly && !(v > 30))
            continue;
        if (filter == SummaryBandFilter::HfOnly && !(v < 30))
            continue;
        out.bands << b.trimmed();
    }
    return out;
}

SummaryCounts countSummary(Database& db, const QStringList& bands, const QStringList& modes, bool withConfirmed)
{
    SummaryCounts out;
    const QString confirmed = QStringLiteral("(coalesce(Confirmed, 0) <> 0 OR coalesce(eConfirmed, 0) <> 0)");
    for (const QString& band : bands) {
        const BandRange r = GetBandRangeFromText(band);
        std::vector<qint64> w(size_t(modes.size()) + 1, 0), c(size_t(modes.size()) + 1, 0);
        {
            // The total counts each square once across all modes, so a square worked on both FT8
            // and CW adds 1 to TOTAL and 1 to each of the two mode columns. Rows without a mode
            // are left out everywhere, and an unconfirmed row yields NULL in the CASE, which COUNT
            // skips.
            QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(DISTINCT Locator), COUNT(DISTINCT CASE WHEN ") + confirmed
                                      + QStringLiteral(" THEN Locator END) FROM Worked WHERE Band BETWEEN ? AND ?"
                                                       " AND Mode IS NOT NULL"),
                                  {r.Low, r.High});
            if (q.next()) {
                w[0] = q.value(0).toLongLong();
                c[0] = q.value(1).toLongLong();
            }
        }
        // The award update stores data modes with a trailing blank ("FT8 "); the
        // summary's columns name the mode alone.
        QSqlQuery q = db.exec(QStringLiteral("SELECT upper(trim(Mode)), COUNT(DISTINCT Locator), COUNT(DISTINCT CASE WHEN ")
                                  + confirmed
                                  + QStringLiteral(" THEN Locator END) FROM Worked WHERE Band BETWEEN ? AND ?"
                                                   " AND Mode IS NOT NULL GROUP BY upper(trim(Mode))"),
                              {r.Low, r.High});
        QHash<QString, QPair<qint64, qint64>> byMode;
        while (q.next())
            byMode.insert(q.value(0).toString(), {q.value(1).toLongLong(), q.value(2).toLongLong()});
        for (int k = 0; k < modes.size(); ++k) {
            // A list entry is compared upper-cased as it stands; a mode with no rows on the band
            // keeps its 0.
            const auto it = byMode.constFind(modes.at(k).toUpper());
            if (it != byMode.constEnd()) {
                w[size_t(k) + 1] = it->first;
                c[size_t(k) + 1] = it->second;
            }
        }
        out.worked.push_back(std::move(w));
        // Without withConfirmed the confirmed counts are still queried but dropped, so confirmed
        // stays empty.
        if (withConfirmed)
            out.confirmed.push_back(std::move(c));
    }
    return out;
}

QString summaryCell(qint64 n) { return n == 0 ? QStringLiteral("-") : QString::number(n); }

} // namespace qv
