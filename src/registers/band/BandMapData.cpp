/*
 * Builds a DXCC band chart's band set from a layout name, then counts the distinct entities worked
 * and confirmed per band and per mode column in one query over the register's Worked slots,
 * keeping only entities whose DXCC status is DXCC. bandMapSet fixes the labels, MHz values and
 * caption word. countBandMap takes that set and the operator's mode list and returns the overall
 * totals and a [band][column] grid whose band rows follow the set's values in order.
 */
#include "registers/band/BandMapData.h"

#include "convert/DecimalText.h"
#include "convert/LikePattern.h"
#include "platform/db/Database.h"
#include "registers/BandText.h"

#include <QSet>
#include <QSqlQuery>

namespace qv {

// Every branch pushes one label and one value together, so labels and values always have the same
// length. An unrecognised layout returns an empty set with known false and no caption word.
BandMapSet bandMapSet(const QString& layout, const QStringList& bandList, bool decimalComma)
{
    BandMapSet set;
    set.layout = layout;
    const auto fixed = [&](const QStringList& bands) {
        for (const QString& b : bands) {
            // Fixed sets are written with dots, so the value reads them as they stand while the
            // label swaps in a comma on a comma system: 3.5 shows as 3,5 but stays 3.5 MHz.
            set.labels << (decimalComma ? QString(b).replace(QLatin1Char('.'), QLatin1Char(',')) : b);
            set.values.push_back(b.toDouble());
        }
    };
    if (layout.compare(QLatin1String("QuorvaneBandList"), Qt::CaseInsensitive) == 0) {
        set.captionWord = QStringLiteral(": TOTAL DXCC WKD: ");
        for (const QString& b : bandList) {
            set.labels << b;
            set.values.push_back(ReadDecimal(b).value_or(LeadingNumber(CommaToDot(b))));
        }
        set.known = true;
    } else if (layout.compare(QLatin1String("5BandDXCC"), Qt::CaseInsensitive) == 0) {
        set.captionWord = QStringLiteral(": 5 BAND DXCC WKD: ");
        fixed({"3.5", "7", "14", "21", "28"});
        set.known = true;
    } else if (layout.compare(QLatin1String("9BandDXCC"), Qt::CaseInsensitive) == 0) {
        set.captionWord = QStringLiteral(": 9 BAND DXCC WKD: ");
        fixed({"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28"});
        set.known = true;
    } else if (layout.compare(QLatin1String("VHFDXCC"), Qt::CaseInsensitive) == 0) {
        set.captionWord = QStringLiteral(": VHF/UHF DXCC WKD: ");
        for (const QString& b : bandList) {
            const double v = LeadingNumber(CommaToDot(b));
            // Only list entries above 30 MHz enter the VHF set, in list order.
            if (v > 30) {
                set.labels << b;
                set.values.push_back(v);
            }
        }
        set.known = true;
    }
    return set;
}

BandMapCounts countBandMap(Database& dxcc, const BandMapSet& set, const QStringList& modes)
{
    const size_t bands = set.values.size();
    const size_t columns = size_t(modes.size()) + 1;
    BandMapCounts counts;
    counts.workedCells.assign(bands, std::vector<int>(columns, 0));
    counts.confirmedCells.assign(bands, std::vector<int>(columns, 0));
    std::vector<QString> bandTexts;
    for (double v : set.values)
        bandTexts.push_back(singleBandText(v));
    const bool vhf = set.layout.compare(QLatin1String("VHFDXCC"), Qt::CaseInsensitive) == 0;
    const bool everyBand = set.layout.compare(QLatin1String("QuorvaneBandList"), Qt::CaseInsensitive) == 0;

    QSet<qint64> worked, confirmed;
    std::vector<std::vector<QSet<qint64>>> w(bands, std::vector<QSet<qint64>>(columns));
    std::vector<std::vector<QSet<qint64>>> c(bands, std::vector<QSet<qint64>>(columns));
    QSqlQuery q = dxcc.exec(QStringLiteral("SELECT Worked.Code, Worked.Band, Worked.Mode, Worked.Confirmed, Worked.eConfirmed "
                                           "FROM Worked INNER JOIN DXCC ON Worked.Code = DXCC.Code "
                                           "WHERE DXCC.Status LIKE 'DXCC'"));
    while (q.next()) {
        const qint64 code = q.value(0).toLongLong();
        const double band = q.value(1).toDouble();
        const QString text = singleBandText(band);
        const QString mode = q.value(2).toString().trimmed();
        const bool isConfirmed = q.value(3).toInt() != 0 || q.value(4).toInt() != 0;
        // The overall totals follow the layout, not only the matched rows. The band list layout
        // counts every slot, and VHF counts every slot above 30 MHz even on a band missing from
        // the list. The fixed sets count a slot only when its band matches one of theirs, set in
        // the band loop below.
        bool inSet = everyBand || (vhf && band > 30);
        for (size_t b = 0; b < bands; ++b) {
            if (bandTexts[b] != text)
                continue;
            inSet = inSet || !vhf;
            // Column 0 takes every mode; column k takes the slot only when its trimmed mode
            // matches mode list entry k - 1 as a pattern. With modes CW and SSB, a 14 MHz CW slot
            // in the 5-band set marks columns 0 and 1 of the 14 row.
            for (size_t k = 0; k < columns; ++k) {
                if (k > 0 && !MatchesLikePattern(mode, modes[qsizetype(k - 1)]))
                    continue;
                // Sets keep each entity once per cell, so repeat slots for one entity on one band
                // and mode add nothing.
                w[b][k].insert(code);
                if (isConfirmed)
                    c[b][k].insert(code);
            }
        }
        if (inSet) {
            worked.insert(code);
            if (isConfirmed)
                confirmed.insert(code);
        }
    }
    counts.worked = int(worked.size());
    counts.confirmed = int(confirmed.size());
    for (size_t b = 0; b < bands; ++b)
        for (size_t k = 0; k < columns; ++k) {
            counts.workedCells[b][k] = int(w[b][k].size());
            counts.confirmedCells[b][k] = int(c[b][k].size());
        }
    return counts;
}

} // namespace qv
