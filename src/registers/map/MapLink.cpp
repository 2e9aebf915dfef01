/*
 * Holds the one map link and its event object for the whole program, and sends calls to the map
 * page through the link's function slots only while a page reports itself loaded.
 * squareHighlightCalls turns grid texts into a clearing call followed by one red highlight per
 * valid locator. mapHighlightSquares sends the clearing call, writes the caption with a count of
 * rejected texts, sends the highlights as one batch, and shows the window when the auto-show slot
 * says to.
 */
#include "registers/map/MapLink.h"

#include <QRegularExpression>

namespace qv {

MapLink& mapLink()
{
    // Built on first use and kept until the program ends; the map window fills and clears its
    // slots, so any slot may be empty.
    static MapLink link;
    return link;
}

MapLinkEvents& mapLinkEvents()
{
    static MapLinkEvents events;
    return events;
}

bool mapPageLoaded()
{
    // An empty pageLoaded slot means no map window is open, so the result is false without calling
    // it.
    return mapLink().pageLoaded && mapLink().pageLoaded();
}

void mapCall(const QString& name, const QJsonArray& args)
{
    if (mapPageLoaded() && mapLink().call)
        mapLink().call(name, args);
}

MapCalls squareHighlightCalls(const QStringList& squares, int* skipped)
{
    // The locators the page can place: field, square and an optional subsquare.
    static const QRegularExpression locator(QStringLiteral("^[A-R]{2}[0-9]{2}([A-X]{2})?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    MapCalls out;
    out.reserve(squares.size() + 1);
    // The clearing call always comes first, so a caller can split it off with mid(0, 1) and send
    // the highlights separately.
    out.append({QStringLiteral("clearhighlights"), {}});
    int left = 0;
    for (const QString& s : squares) {
        const QString square = s.trimmed();
        // Example: " jo01ab " trims to "jo01ab", matches without regard to case and is sent as
        // "JO01AB"; "JO0" or "JO01A" fails the pattern and is only counted.
        if (!locator.match(square).hasMatch()) {
            ++left;
            continue;
        }
        out.append({QStringLiteral("HighlightSquare"), {square.toUpper(), QStringLiteral("Red"), 0.7, false}});
    }
    if (skipped)
        *skipped = left;
    return out;
}

int mapHighlightSquares(const QStringList& squares, const QString& caption)
{
    MapLink& link = mapLink();
    // A result of -1 tells the caller nothing was sent, which differs from 0 squares highlighted.
    if (!mapPageLoaded() || !link.calls)
        return -1;
    int skipped = 0;
    const MapCalls all = squareHighlightCalls(squares, &skipped);
    // The highlights are cleared and the caption written even when no square
    // matched the filter.
    link.calls(all.mid(0, 1));
    QString text = caption;
    if (skipped > 0)
        text += QStringLiteral(" (%1 not a locator, left out)").arg(skipped);
    if (link.setCaption)
        link.setCaption(text);
    if (all.size() > 1)
        link.calls(all.mid(1));
    if (link.autoShow && link.autoShow() && link.show)
        link.show();
    // The count leaves out the clearing call. For example, three valid texts out of five give four
    // calls, a return of 3, and "(2 not a locator, left out)" in the caption.
    return int(all.size()) - 1;
}

} // namespace qv
