#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The QSO on show in the log-entry window, as the card register's boxes take it.
struct CardPrefill {
    QString country, callsign, date, band, mode, remarks, user, cqZone, ituZone;
};

// The twelve box texts of frmQSL's getQSLInfo: country, callsign, date, the
// band's lower edge, mode, the locator of Remarks (else User), the US state and
// county of Remarks, its IOTA reference (else User's), an empty member box and
// the two zones. A step that cannot be made leaves its box empty.
QStringList cardBoxTexts(const CardPrefill& qso);

} // namespace qv
