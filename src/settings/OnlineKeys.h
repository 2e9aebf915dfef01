#pragma once

#include "settings/SettingsSecrets.h"

#include <QString>

namespace qv {

// Where each online setting lives. Accounts and options are settings-file keys;
// every password, code and key is a secret-store entry under its key name.
struct OnlineKey {
    const char* section;
    const char* key;
    const char* defaultValue;
};

namespace onlinekeys {
// Accounts and options (Quorvane.ini).
inline constexpr OnlineKey UploadPrompt{"LOGOPTIONS", "UploadPrompt", "-1"};
inline constexpr OnlineKey EqslUser{"USER", "eQSLUserName", ""};
inline constexpr OnlineKey EqslTaggedOnly{"LOGOPTIONS", "eQSLAutoTaggedOnly", "0"};
inline constexpr OnlineKey EqslUseStation{"LOGOPTIONS", "eQSLUseAC", "0"};
inline constexpr OnlineKey EqslMessage{"LOGOPTIONS", "eQSLmsg", ""};
inline constexpr OnlineKey EqslMessageAll{"LOGOPTIONS", "eQSLmsgUSE", "0"};
inline constexpr OnlineKey EqslAskMessage{"LOGOPTIONS", "PromptQSLMSG", "0"};
inline constexpr OnlineKey EqslKeepQslOut{"LOGOPTIONS", "eQSLDoNotUpdateQSLOUT", "0"};
inline constexpr OnlineKey HrdLogCallsign{"LOGOPTIONS", "HRDLogCallsign", ""};
inline constexpr OnlineKey QrzLogCallsign{"LOGOPTIONS", "QRZLogCallsign", ""};
inline constexpr OnlineKey HamQthCallsign{"MENUOPTIONS", "HamQTHLogCallsign", ""};
inline constexpr OnlineKey ClubLogEmail{"LOGOPTIONS", "CL_Email", ""};
// Service addresses.
inline constexpr OnlineKey EqslUrl{"USER", "eQSLURL", "https://www.eQSL.cc"};
inline constexpr OnlineKey HrdLogUrl{"USER", "HRDLogURL", "https://robot.hrdlog.net"};
inline constexpr OnlineKey QrzLogUrl{"USER", "QRZLogURL", "https://logbook.qrz.com"};
inline constexpr OnlineKey HamQthUrl{"USER", "HamQTHURL", "https://www.hamqth.com"};
inline constexpr OnlineKey QslDeskUrl{"USER", "QSLDeskURL", "https://qsldesk.com/api/v1/"};
inline constexpr OnlineKey ClubLogUrl{"USER", "ClubLogAPIURL", "https://clublog.org/realtime.php"};
inline constexpr OnlineKey QrzXmlUrl{"USER", "QRZXMLURL", "https://xmldata.qrz.com"};
inline constexpr OnlineKey QrzCqUrl{"USER", "QRZCQURL", "https://ssl.qrzcq.com"};
// Callbooks.
inline constexpr OnlineKey QrzLogonCall{"USER", "QRZLogonCall", ""};
inline constexpr OnlineKey QrzApiVersion{"USER", "QRZAPIVersion", "current"};
inline constexpr OnlineKey HamQthLogonCall{"USER", "HamQTHLogonCall", ""};
inline constexpr OnlineKey QrzCqLogonCall{"USER", "QRZCQLogonCall", ""};
inline constexpr OnlineKey CallbookSource{"LOGOPTIONS", "defaultCallbook", "HamQTH Callbook Online"};
inline constexpr OnlineKey AlwaysShowCallbook{"LOGOPTIONS", "AlwaysShowCallbook", "0"};
inline constexpr OnlineKey AddCallbookName{"LOGOPTIONS", "AddcheckName", "0"};
inline constexpr OnlineKey AddCallbookState{"LOGOPTIONS", "AddcheckState", "0"};
} // namespace onlinekeys

// Secret-store key names.
namespace onlinesecrets {
inline constexpr const char* EqslPassword = "eQSLPassword";
inline constexpr const char* HrdLogCode = "HRDLogCode";
inline constexpr const char* QrzLogKey = "QRZLogKey";
inline constexpr const char* HamQthPassword = "HamQTHLogPassword";
inline constexpr const char* ClubLogPassword = "CL_Password";
inline constexpr const char* QslDeskKey = "QSLDeskKey";
inline constexpr const char* QrzPassword = "QRZPW";
inline constexpr const char* HamQthCallbookPassword = "HamQTHPW";
inline constexpr const char* QrzCqPassword = "QRZCQPW";
// The Club Log application key (a key like the others: kept out of the settings file).
inline constexpr const char* ClubLogApiKey = ClubLogApiKeySecret;
} // namespace onlinesecrets

// Reading and writing them: a missing key gives the row's default; a switch
// reads as TextToBoolean; an empty secret removes the entry.
QString onlineSetting(const OnlineKey& k);
bool onlineSwitch(const OnlineKey& k);
void setOnlineSetting(const OnlineKey& k, const QString& value);
void setOnlineSwitch(const OnlineKey& k, bool on);
QString onlineSecret(const char* key);
bool setOnlineSecret(const char* key, const QString& value);

// Addresses are kept in the settings file with "\" for "/", since "//" opens a
// remark there and would cut "https://..." short; these turn an address key's
// text from the file into what the operator sees and back.
bool isAddressKey(const OnlineKey& k);
QString addressForDisplay(const QString& stored);
QString addressForStore(const QString& shown);

} // namespace qv
