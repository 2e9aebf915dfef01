#pragma once

#include <QString>

namespace qv {

// How an award register counts the received-QSL mark of a QSO (its QSLIn):
// the one judgement the register's update asks when it writes a slot and the
// take-back asks when it works a slot's confirmation out again from the stored
// QSOs that back it.
enum class CardCount {
    CardAndLotw,     // a card (B, D, Y) confirms, a LoTW mark (V) e-confirms: DXCC, WAE, WAZ, IOTA, WAS, squares
    LotwConfirms,    // a card or a LoTW mark confirms: the user awards
    LotwOnlyIgnored, // as that, but a text that is only "V ..." confirms nothing: the island programmes
    CardOnly,        // only a card confirms: the US counties
    None,            // the register keeps no confirmation (WAB, the card records)
};

// The confirm flags the register reads in a QSLIn text: 1 a card, 2 LoTW, 3 both.
int countedConfirmFlags(CardCount how, const QString& qslIn);

// What a slot holds of those flags: its Confirmed and (where it has one) its
// eConfirmed.
struct SlotConfirmation {
    bool confirmed = false;
    bool eConfirmed = false;
    bool operator==(const SlotConfirmation&) const = default;
};
SlotConfirmation slotConfirmationOf(CardCount how, int flags);

} // namespace qv
