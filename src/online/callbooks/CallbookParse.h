#pragma once

#include <QString>

#include <array>

namespace qv {

// The element names a callbook reply is read by, in listing order (36 entries;
// the parsers read 0 to 32, the QRZ parser also 33).
using CallbookTagTable = std::array<QString, 36>;
// The loaders write only their own entries, so an entry beyond a table's end
// keeps what an earlier load put there.
void LoadQRZTags(CallbookTagTable& t);
void LoadHamQTHTags(CallbookTagTable& t);
void LoadQRZCQTags(CallbookTagTable& t);

// What a parse reads from and writes into the entry window.
struct CallbookEntryBoxes {
    QString callsign;   // CallsignText
    QString user;       // Usertext
    QString remarks;    // RemarksText
    QString code;       // CodeText
    bool addName = false;    // AddcheckName
    bool addState = false;   // AddcheckState
};

// The buttons a QRZ parse sets.
struct CallbookButtons {
    bool imageEnabled = false;
    QString imageAddress;
    bool bioEnabled = false;
    QString bioTag;
};

// QRZ reply to listing; may fill boxes.user and the buttons.
QString ParseXML(const QString& reply, const CallbookTagTable& t, CallbookEntryBoxes& boxes, CallbookButtons& buttons);
// HamQTH or QRZCQ reply to listing, or "session expired" / "Callsign Not Found";
// may fill boxes.user and boxes.remarks.
QString ParseXMLHamQTH(const QString& reply, const CallbookTagTable& t, CallbookEntryBoxes& boxes);

} // namespace qv
