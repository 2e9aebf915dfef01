/*
 * Each function checks whether lookupServices() holds a callable for its window and calls it when
 * set. When the slot is empty, the operator gets a Prompter message built by notAvailableText
 * instead. lookUpHamCap differs: it unticks the HamCap auto-display menu mark and shows its own
 * message. showManagerWindow returns its text to the caller rather than showing it.
 */
#include "entry/EntryNeighbours.h"

#include "entry/EntryServices.h"
#include "entry/LookupServices.h"

#include "platform/Prompter.h"

namespace qv {

QString notAvailableText(const QString& what)
{
    // For "Rotator control" this gives "Rotator control is not available in this version of the
    // program."
    return what + QStringLiteral(" is not available in this version of the program.");
}

namespace {
// Shows the sentence as a message box, shared by every operator command below.
void tell(const QString& what)
{
    Prompter::instance().message(notAvailableText(what));
}
} // namespace

void openSpotWindow()
{
    if (lookupServices().spotWindow)
        lookupServices().spotWindow();
    else
        tell(QStringLiteral("The DX spot window"));
}

void rotateToShownBearing()
{
    if (lookupServices().rotate)
        lookupServices().rotate();
    else
        tell(QStringLiteral("Rotator control"));
}

void turnAntennaTo(int bearing)
{
    if (lookupServices().rotateAntenna)
        lookupServices().rotateAntenna(bearing);
    else
        tell(QStringLiteral("Rotator control"));
}

void openEntityChart(int code, const QString& country)
{
    if (lookupServices().entityChart)
        lookupServices().entityChart(code, country);
    else
        tell(QStringLiteral("The band chart of a country"));
}

void openInfoLinks(const QString& callsign)
{
    if (lookupServices().infoLinks)
        lookupServices().infoLinks(callsign);
    else
        tell(QStringLiteral("The InfoLink window"));
}

void lookUpHamCap(EntryFrame& frame, const QString& callsign)
{
    if (lookupServices().hamCap) {
        lookupServices().hamCap(callsign);
        return;
    }
    // As HamCap's own look-up answers when the program is missing: once, and the
    // switch that asked for it goes off.
    frame.setMenuChecked(QStringLiteral("mnuHamCapAutoDisplay"), false);
    // Unlike the others, this message is not built with notAvailableText.
    Prompter::instance().message(QStringLiteral(" HamCap is not installed"));
}

QString showManagerWindow(const QString& callsign)
{
    if (lookupServices().managerWindow) {
        lookupServices().managerWindow(callsign);
        // An empty string tells the caller there is nothing to put on the message label.
        return {};
    }
    return notAvailableText(QStringLiteral("The QSL manager window"));
}

} // namespace qv
