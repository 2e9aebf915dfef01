/*
 * Builds the query for Club Log's log search and turns its JSON reply into a caption and a 3-by-11
 * grid of mode rows and band columns. clubLogStatusView checks first for the "not registered"
 * text, then parses with JSONParse and shows any parse error as the caption. Otherwise it counts
 * the bands for the caption and fills each band's column from that band's object, keyed by each
 * mode's first letter.
 */
#include "online/clublog/ClubLogStatus.h"

#include "online/clublog/JsonReader.h"

#include <QUrlQuery>
#include <QVariantMap>

namespace qv {

QUrl clubLogStatusUrl(const QUrl& site, const QString& myCall, const QString& dxCall, const QString& apiKey)
{
    QUrl url(site.toString() + QStringLiteral("/logsearchjson.php"));
    QByteArray q;
    // The three pairs go out in this order, and each value is percent-encoded here. StrictMode
    // makes QUrl take the escapes as they are.
    const std::pair<const char*, QString> items[] = {{"call", myCall}, {"log", dxCall}, {"api", apiKey}};
    for (const auto& [k, v] : items) {
        if (!q.isEmpty())
            q += '&';
        q += QByteArray(k) + '=' + QUrl::toPercentEncoding(v);
    }
    url.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
    return url;
}

bool ClubLogStatusView::marked(const QString& cell)
{
    bool ok = false;
    // " 3 " and "1.5" are marked; "0", "", "-1" and "x" are not.
    const double v = cell.trimmed().toDouble(&ok);
    return ok && v > 0;
}

ClubLogStatusView clubLogStatusView(const QString& reply, const QString& dxCall)
{
    ClubLogStatusView v;
    const QString head = QStringLiteral("Club Log: ");
    // This is the only case that leaves "ASK CLUBLOG" usable, and it returns before any parsing.
    if (reply.contains(QLatin1String(" not registered "))) {
        v.caption = head + dxCall + QStringLiteral(" is Not a Registered Clublog User");
        v.askEnabled = true;
        return v;
    }
    const QVariant parsed = JSONParse(reply);
    if (!JSONErrorText().isEmpty()) {
        v.caption = head + JSONErrorText();
        return v;
    }
    const QVariantMap bands = parsed.toMap();
    // An array reply is counted by its elements, but its bands map is empty, so no cell is filled.
    const qsizetype n = parsed.typeId() == QMetaType::QVariantList ? parsed.toList().size() : bands.size();
    if (n == 1)
        v.caption = head + QStringLiteral("Worked  ") + dxCall + QStringLiteral(" on 1 Band");
    else if (n > 1)
        v.caption = head + QStringLiteral(" Worked  ") + dxCall + QStringLiteral(" on ") + QString::number(n)
            + QStringLiteral(" Bands");
    else
        v.caption = head + QStringLiteral(" Not Matched on any Band or QSO not uploaded to Club Log");
    for (size_t c = 0; c < kClubLogBands.size(); ++c) {
        const QVariant band = bands.value(QLatin1String(kClubLogBands[c]));
        // A band that is missing or is not an object leaves its column empty.
        if (band.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap modes = band.toMap();
        for (size_t r = 0; r < kClubLogModes.size(); ++r)
            v.cells[r][c] = JSONValueText(modes.value(QString(QLatin1Char(kClubLogModes[r][0]))));
    }
    return v;
}

} // namespace qv
