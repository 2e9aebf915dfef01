#pragma once

#include "online/uploads/UploadTypes.h"
#include "settings/OnlineKeys.h"

#include <QString>
#include <QUrl>

namespace qv {

// A service address from the settings. Only HTTPS is accepted, and plain HTTP
// only to this computer (tests and local relays); anything else gives an empty
// address, which the sender reports instead of sending.
QUrl onlineAddress(const OnlineKey& k);
bool addressAllowed(const QUrl& url);

// The accounts and addresses as they stand now (secrets included: build the
// request with it and drop it).
UploadAccounts currentUploadAccounts();

} // namespace qv
