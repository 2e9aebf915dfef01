/*
 * Turns a band-display option and one entity's worked slots in DXCC.MDB into row labels, cell
 * marks and a caption, leaving all widgets to the window. bandDisplayBands picks the row labels.
 * fillBandDisplay sizes the cells to those labels and the mode list, then reads the Worked rows.
 * It writes each band the way the labels are written, through bandDisplayText, and marks the
 * matching cells with bandMark. A row whose band text equals no label marks nothing.
 */
#include "registers/band/BandDisplayGrid.h"

#include "convert/LikePattern.h"
#include "platform/db/Database.h"
#include "registers/BandText.h"

#include <QSqlQuery>

namespace qv {

namespace {

QStringList fixedSet(int option)
{
    switch (option) {
    case 0:
        return {"1.8", "3.5", "5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432"};
    case 2:
        return {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28"};
    case 3:
        return {"3.5", "7", "14", "21", "28"};
    case 4:
        return {"50", "70", "144", "432"};
    case 5:
        return {"1296", "2300", "3400", "5600", "10368", "24000", "47000", "75000", "142000", "241000"};
    case 6:
        return {"50", "70"};
    case 7:
        return {"1.8", "3.5", "7", "10"};
    case 8:
        return {"14", "18", "21", "24", "28"};
    default:
        return {};
    }
}

} // namespace

QStringList bandDisplayBands(int option, const QStringList& bandList, bool decimalComma)
{
    if (option < 0 || option >= BandDisplayOptions)
        return {};
    // Option 1 copies the operator's list, and every other option from 0 to 8 has a fixed set.
    QStringList bands = option == 1 ? bandList : fixedSet(option);
    for (QString& b : bands) {
        // The fixed sets and the operator's list are brought to one decimal mark, so they compare
        // as text with what bandDisplayText writes for the same mark.
        if (decimalComma)
            b.replace(QLatin1Char('.'), QLatin1Char(','));
        else
            b.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return bands;
}

QString bandDisplayText(double band, bool decimalComma)
{
    QString text = singleBandText(band);
    // For example, 0.136 gives "0.136" and then ".136". Only bands below 1 lose the zero, so 10
    // stays "10".
    if (band < 1 && text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    if (decimalComma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

BandMark bandMark(bool confirmed, bool eConfirmed)
{
    // Both confirmations together outrank either one alone. A slot with neither is still marked W.
    if (confirmed && eConfirmed)
        return {QStringLiteral("CV"), 8421631};
    if (confirmed)
        return {QStringLiteral("C"), 12632319};
    if (eConfirmed)
        return {QStringLiteral("V"), 16744703};
    return {QStringLiteral("W"), 16761024};
}

BandDisplayFill fillBandDisplay(Database& dxcc, int code, const QStringList& bands, const QStringList& modes,
                                bool decimalComma)
{
    BandDisplayFill fill;
    // Every cell starts as an empty mark, so the grid has its full size even for code 0 or an
    // entity with no worked rows.
    fill.cells.assign(size_t(bands.size()), std::vector<BandMark>(size_t(modes.size())));
    fill.caption = QStringLiteral("W/C: DXCC");
    if (code == 0)
        return fill;
    QSqlQuery q = dxcc.exec(QStringLiteral("SELECT DXCC.Country, Worked.Band, Worked.Mode, Worked.Confirmed, "
                                           "Worked.eConfirmed FROM Worked INNER JOIN DXCC ON Worked.Code = DXCC.Code "
                                           "WHERE DXCC.Status LIKE 'DXCC' AND DXCC.Code = ? ORDER BY Worked.Band"),
                            {code});
    bool any = false;
    while (q.next()) {
        // The caption comes from the first row only, since every row is of the one entity asked
        // for.
        if (!any)
            fill.caption = bandDisplayCaption(q.value(0).toString(), code);
        any = true;
        const QString band = bandDisplayText(q.value(1).toDouble(), decimalComma);
        // The stored mode is trimmed before the wildcard is added, so trailing spaces in the
        // register never stop a match.
        const QString pattern = q.value(2).toString().trimmed() + QLatin1Char('*');
        const BandMark mark = bandMark(q.value(3).toInt() != 0, q.value(4).toInt() != 0);
        for (int j = 0; j < modes.size(); ++j) {
            if (!MatchesLikePattern(modes[j], pattern))
                continue;
            for (int i = 0; i < bands.size(); ++i)
                if (bands[i].compare(band, Qt::CaseInsensitive) == 0)
                    fill.cells[size_t(i)][size_t(j)] = mark;
        }
    }
    if (any)
        return fill;
    // An entity not worked yet is still named: the operator sees whose empty
    // grid this is. Only a code the register does not hold keeps the number alone.
    QSqlQuery name = dxcc.exec(QStringLiteral("SELECT Country FROM DXCC WHERE Status LIKE 'DXCC' AND Code = ?"), {code});
    fill.caption = name.next() ? bandDisplayCaption(name.value(0).toString(), code)
                               : QStringLiteral("W/C: (%1)").arg(code);
    return fill;
}

QString bandDisplayCaption(const QString& country, int code)
{
    return QStringLiteral("W/C: ") + country + QStringLiteral(" (%1)").arg(code);
}

QStringList bandDisplayCountries(Database& dxcc)
{
    QStringList names;
    // Only the names are read, and only to measure captions, so their order does not matter.
    QSqlQuery q = dxcc.exec(QStringLiteral("SELECT Country FROM DXCC WHERE Status LIKE 'DXCC'"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace qv
