#pragma once

#include <QString>

namespace qv {

class EntryFrame;

// The entry window's calls into windows that other parts of the program bring
// (HamCap, the QSL manager window, the map, the send-spot window, the rotator,
// the entity chart, the info links). Each goes through lookupServices(); when
// the program has no such window the operator is told so, plainly, instead of
// the key or button doing nothing.

// The sentence an operator reads for a window the program has not got.
QString notAvailableText(const QString& what);

// Operator's own commands (a key, a button, a click): a message box when absent.
void openSpotWindow();                                      // F9
void rotateToShownBearing();                                // Ctrl+A, Ctrl+R
void turnAntennaTo(int bearing);                            // Command21
void openEntityChart(int code, const QString& country);    // click on the country name
void openInfoLinks(const QString& callsign);                // double click on a field caption

// Road steps run on every Enter. HamCap answers as its own failure does: told
// " HamCap is not installed" once, and "Auto Display" is unticked. The others
// give a line for the entry window's message label (empty when done).
void lookUpHamCap(EntryFrame& frame, const QString& callsign);
QString showManagerWindow(const QString& callsign);

} // namespace qv
