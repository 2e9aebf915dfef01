/*
 * Describes each option control of the options dialog as one OptionRow: page, group, control name,
 * caption, control kind, INI section, key and default, acts value, an optional pointer to a
 * LogOptions bool or QString member, and an optional choice list. The table is built once and
 * shared. optionValue() reads a row as the text its control shows. setOptionValue() writes a
 * control's text back into LogOptions and the INI store, while secret rows go through the online
 * secret store instead.
 */
#include "mainwindow/options/OptionRows.h"

#include "settings/OnlineKeys.h"
#include "settings/SettingsStore.h"

namespace qv {

namespace {

using C = OptionControl;
using A = OptionActs;
using L = LogOptions;

// Choice lists are '|'-separated and come last in a row, after the flag and text member pointers.
constexpr const char* kTrueFalse = "True|False";
constexpr const char* kAscDesc = "ASC|DESC";

// A row over one of the online keys (section, key and default from there).
OptionRow online(const char* group, const char* control, const char* caption, C kind, const OnlineKey& k,
                 A acts = A::OnOk)
{
    // Section, key and default all come from the OnlineKey, so the table and other readers of that
    // key cannot drift apart.
    return {"Real Time Upload", group, control, caption, kind, k.section, k.key, k.defaultValue, acts};
}
OptionRow secret(const char* group, const char* control, const char* caption, const char* key)
{
    // Secret rows have no section or default, because they are read and written through
    // onlineSecret and setOnlineSecret, never through the INI store.
    return {"Real Time Upload", group, control, caption, C::Secret, "", key, "", A::OnOk};
}

std::vector<OptionRow> makeRows()
{
    using namespace onlinekeys;
    namespace s = onlinesecrets;
    // Fields follow the OptionRow order: page, group, control, caption, kind, section, key,
    // default, acts, then the optional bool member, text member and choice list. A row that names
    // a member is read from LogOptions rather than from the INI store.
    std::vector<OptionRow> r = {
        // Auto Add
        {"Auto Add", "Auto Add from Callbook", "AutoAddcheckName", "Add Name to user field", C::Check, "LOGOPTIONS", "AddcheckName", "0", A::OnOk},
        {"Auto Add", "Auto Add from Callbook", "AutoAddcheckCity", "Add City to User field", C::Check, "LOGOPTIONS", "AddcheckCity", "0", A::OnOk},
        {"Auto Add", "Auto Add from Callbook", "AutoAddcheckGrid", "Add Grid Locator to Remarks field", C::Check, "LOGOPTIONS", "AddcheckGrid", "0", A::OnOk},
        {"Auto Add", "Auto Add from Callbook", "AutoAddcheckQSL", "Add QSL Manager to Remarks field", C::Check, "LOGOPTIONS", "AddcheckQSL", "0", A::OnOk},
        {"Auto Add", "Auto Add from Callbook", "AutoAddcheckState", "Add US State", C::Check, "LOGOPTIONS", "AddcheckState", "0", A::OnOk},
        {"Auto Add", "Auto Add from Callbook", "AutoAddcheckCounty", "Add US County", C::Check, "LOGOPTIONS", "AddcheckCounty", "0", A::OnOk},
        {"Auto Add", "Auto Add Text", "chkAutoAddTextRemarks", "to Remarks", C::Check, "LOGOPTIONS", "AutoAddTextRemarksEnabled", "0", A::OnOk, &L::AutoTextRemarksOn},
        {"Auto Add", "Auto Add Text", "txtAutoAddTextRemarks", "Text for Remarks", C::Text, "LOGOPTIONS", "AutoAddTextRemarks", "", A::OnOk, nullptr, &L::AutoTextRemarks},
        {"Auto Add", "Auto Add Text", "chkAutoaddTextUser", "to User", C::Check, "LOGOPTIONS", "AutoAddTextUserEnabled", "0", A::OnOk, &L::AutoTextUserOn},
        {"Auto Add", "Auto Add Text", "txtAutoAddTextUser", "Text for User", C::Text, "LOGOPTIONS", "AutoAddTextUser", "", A::OnOk, nullptr, &L::AutoTextUser},
        {"Auto Add", "Callsign Input", "chkGoClearLog", "Clear Log Input when Callsign Is Blank (like CTRL+W)", C::Check, "LOGOPTIONS", "ClearLog", "0", A::AtOnce, &L::ClearOnBlankCall},
        {"Auto Add", "DXCC Updating", "chkNoOverwriteQSLConfirmed", "Do NOT overwrite QSO details in  DXCC confirmed with LoTW Verifed QSO", C::Check, "LOGOPTIONS", "NoOverwriteQSLConfirmed", "0", A::AtOnce},
        // Function Keys
        {"Function Keys", "", "F5Text", "F5 Insert", C::Text, "LOGOPTIONS", "F5text", "", A::OnOk, nullptr, &L::F5Macro},
        {"Function Keys", "", "F6Text", "F6 Insert", C::Text, "LOGOPTIONS", "F6Text", "", A::OnOk, nullptr, &L::F6Macro},
        {"Function Keys", "", "F7Text", "F7 Insert", C::Text, "LOGOPTIONS", "F7Text", "", A::OnOk, nullptr, &L::F7Macro},
        {"Function Keys", "", "F8Text", "F8 Insert", C::Text, "LOGOPTIONS", "F8Text", "", A::OnOk, nullptr, &L::F8Macro},
        {"Function Keys", "", "SF5Text", "Shift+F5 Insert", C::Text, "LOGOPTIONS", "SF5text", "", A::OnOk, nullptr, &L::ShiftF5Macro},
        {"Function Keys", "", "SF6Text", "Shift+F6 Insert", C::Text, "LOGOPTIONS", "SF6Text", "", A::OnOk, nullptr, &L::ShiftF6Macro},
        {"Function Keys", "", "SF7Text", "Shift+F7 Insert", C::Text, "LOGOPTIONS", "SF7Text", "", A::OnOk, nullptr, &L::ShiftF7Macro},
        {"Function Keys", "", "SF8Text", "Shift+F8 Insert", C::Text, "LOGOPTIONS", "SF8Text", "", A::OnOk, nullptr, &L::ShiftF8Macro},
        // Search
        {"Search", "LOG Search Function Options", "Combo2", "Search Page Search Order - Ascending/Decending", C::Choice, "LOGOPTIONS", "DescAscOrder", "", A::AtOnce, nullptr, &L::LookupSortDirection, kAscDesc},
        {"Search", "LOG Search Function Options", "Combo3", "Activly apply Callsign Search to Log Callsign Input", C::Choice, "LOGOPTIONS", "ActiveSearch", "0", A::AtOnce, &L::ActiveSearchOn, nullptr, kTrueFalse},
        {"Search", "LOG Search Function Options", "Combo1", "Search Similar Callsigns", C::Choice, "LOGOPTIONS", "chksimilarcalls", "0", A::AtOnce, &L::SimilarCallsOn, nullptr, kTrueFalse},
        {"Search", "Report DXCC Worked/Confirmed for each QSO ", "chkDXCCEachQSO", "Check DXCC", C::Check, "LOGOPTIONS", "CheckallDXCC", "0", A::AtOnce, &L::CheckDXCCEachQSO},
        {"Search", "Info-Link Search ", "chkInfoLink", "Enable", C::Check, "LOGOPTIONS", "InfoLink", "0", A::AtOnce, &L::InfoLinkOn},
        {"Search", "Add to Remarks field from Previous QSO", "chkAddALLfromRemarks", "Add ALL previous Remarks", C::Check, "LOGOPTIONS", "AddALLFromREMARKS", "0", A::OnOk, &L::AddAllFromRemarksSetting},
        {"Search", "Add to Remarks field from Previous QSO", "chkAddIOTAFromRemarks", "Add previous IOTA", C::Check, "LOGOPTIONS", "AddIOTAFromREMARKS", "0", A::OnOk, &L::AddIOTAFromRemarksSetting},
        {"Search", "Add to Remarks field from Previous QSO", "chkAddLocFromRemarks", "Add previous Grid Loc.", C::Check, "LOGOPTIONS", "AddLocFromREMARKS", "0", A::OnOk, &L::AddLocatorFromRemarksSetting},
        // Backup Settings
        {"Backup Settings", "", "BACKLOGCheck", "Back-up Log database on Exit", C::Check, "LOGOPTIONS", "BackupLog", "0", A::OnOk},
        {"Backup Settings", "", "chkMultiLogBackup", "Back Up ALL Log Database on Exit", C::Check, "LOGOPTIONS", "MultiBackup", "0", A::OnOk},
        {"Backup Settings", "", "AutoLoadCheck", "Auto Load Log at Start Up", C::Check, "LOGOPTIONS", "AutoLoad", "0", A::OnOk, &L::AutoLoadLog},
        {"Backup Settings", "", "chkQuitprompt", "Don't show Quit Prompt", C::Check, "LOGOPTIONS", "QuitPrompt", "0", A::OnOk},
        // Page View
        {"Page View", "", "chkEnableFontBold", "Enable BOLD font for Log and Search Page", C::Check, "LOGOPTIONS", "enablefontBold", "0", A::OnOk, &L::BoldFontSetting},
        {"Page View", "", "chkIncludeSearchPage", "Include Search Page", C::Check, "LOGOPTIONS", "IncludeSearchPage", "0", A::OnOk, &L::SearchPageFontToo},
        // Real Time Upload
        online("", "chkUploadPrompt", "Prompt before Real Time QSO upload", C::Check, UploadPrompt, A::AtOnce),
        online("to HRDLog", "txtHRDLogCallsign", "HRDLog Callsign", C::Text, HrdLogCallsign),
        secret("to HRDLog", "txtHRDLogCode", "HRDLog Code", s::HrdLogCode),
        online("to  HamQTH Online", "txtHamQTHLogCallsign", "HamQTH Callsign", C::Text, HamQthCallsign),
        secret("to  HamQTH Online", "txtHamQTHLogPassword", "HamQTH Password", s::HamQthPassword),
        online("to QRZ Log", "txtQRZLogCallsign", "QRZ Callsign", C::Text, QrzLogCallsign),
        secret("to QRZ Log", "txtQRZLogKey", "QRZ API Key", s::QrzLogKey),
        online("to EQSL", "txteQSLUserName", "eQSL User Name", C::Text, EqslUser),
        secret("to EQSL", "txteQSLPassword", "eQSL Password", s::EqslPassword),
        online("to EQSL", "chkeQSLAutoUpload", "Upload ONLY Tagged QSO", C::Check, EqslTaggedOnly),
        online("to EQSL", "chkQSLMsg", "Include QSL Message with all uploaded QSOs", C::Check, EqslMessageAll),
        online("to EQSL", "QSLMSGtext", "QSL Message", C::Text, EqslMessage),
        online("to EQSL", "chkPromptQSLMSG", "Prompt to include personal QSL Message", C::Check, EqslAskMessage, A::AtOnce),
        online("to EQSL", "chkeQSLUseAttachedAccounts", "Use Station Location for Attached Accounts", C::Check, EqslUseStation),
        online("to EQSL", "chkeQSLDoNotUpdateQSLOUT", "Do NOT update QSLOUT", C::Check, EqslKeepQslOut),
        online("to Clublog", "txtClubLogemail", "Club Log email", C::Text, ClubLogEmail),
        secret("to Clublog", "txtClubLogPassword", "Club Log Password", s::ClubLogPassword),
        secret("to Clublog", "txtClubLogAPIKey", "Club Log Application Key", s::ClubLogApiKey),
        online("to Clublog", "txtClubLogUploadURL", "Club Log API URL (Do not change unless needed)", C::Text, ClubLogUrl),
        online("To QSL Desk", "txtQSLDeskURL", "API URL", C::Text, QslDeskUrl),
        secret("To QSL Desk", "txtQSLDeskKey", "API Key (when the log's Station Location has none)", s::QslDeskKey),
        online("Service addresses (Do not change unless needed)", "txteQSLURL", "eQSL", C::Text, EqslUrl),
        online("Service addresses (Do not change unless needed)", "txtHRDLogURL", "HRDLog", C::Text, HrdLogUrl),
        online("Service addresses (Do not change unless needed)", "txtQRZLogURL", "QRZ Log", C::Text, QrzLogUrl),
        online("Service addresses (Do not change unless needed)", "txtHamQTHURL", "HamQTH", C::Text, HamQthUrl),
        online("Service addresses (Do not change unless needed)", "txtQRZXMLURL", "QRZ Callbook", C::Text, QrzXmlUrl),
        online("Service addresses (Do not change unless needed)", "txtQRZCQURL", "QRZCQ Callbook", C::Text, QrzCqUrl),
    };
    return r;
}

// A row counts as a service address when its key ends in "URL" in any case, for example a key
// ending "Url". Only such rows pass through addressForDisplay and addressForStore.
bool isAddress(const OptionRow& row) { return QLatin1String(row.key).endsWith(QLatin1String("URL"), Qt::CaseInsensitive); }

} // namespace

const std::vector<OptionRow>& optionRows()
{
    // Built on the first call. Function-local static initialisation in C++ runs once even across
    // threads, and the returned reference stays valid for the rest of the program.
    static const std::vector<OptionRow> rows = makeRows();
    return rows;
}

// Sources are tried in a fixed order: the secret store, then the bool member, then the text
// member, then the INI store.
QString optionValue(const OptionRow& row)
{
    const LogOptions& o = userConfig().options;
    if (row.kind == OptionControl::Secret)
        return onlineSecret(row.key);
    if (row.flag) {
        const bool on = o.*row.flag;
        // Choice controls show "True"/"False", while check boxes use "-1"/"0".
        if (row.kind == OptionControl::Choice)
            return on ? QStringLiteral("True") : QStringLiteral("False");
        return on ? QStringLiteral("-1") : QStringLiteral("0");
    }
    if (row.text)
        return o.*row.text;
    QString v = GetINIValue(QLatin1String(row.key), QLatin1String(row.section));
    // Only a null result takes the row's default. A stored empty string stays empty.
    if (v.isNull())
        v = QString::fromUtf8(row.defaultValue);
    if (row.kind == OptionControl::Check)
        return TextToBoolean(v) ? QStringLiteral("-1") : QStringLiteral("0");
    return isAddress(row) ? addressForDisplay(v) : v;
}

// Returns false only if setOnlineSecret does. Every other row is written and reports true.
bool setOptionValue(const OptionRow& row, const QString& value)
{
    if (row.kind == OptionControl::Secret)
        return setOnlineSecret(row.key, value);
    LogOptions& o = userConfig().options;
    QString stored = value;
    if (row.flag) {
        // A Choice row is on only for "True" in any case, so "False" or any other text turns it
        // off.
        const bool on = row.kind == OptionControl::Choice ? value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                                                          : TextToBoolean(value);
        o.*row.flag = on;
        // Bool rows are stored as "-1"/"0" whatever the control sent. Text rows are stored
        // unchanged, and address rows are trimmed before being converted for storage.
        stored = on ? QStringLiteral("-1") : QStringLiteral("0");
    } else if (row.text) {
        o.*row.text = value;
    } else if (isAddress(row)) {
        stored = addressForStore(value.trimmed());
    }
    // BackupLog is read as the number 1.
    if (!row.flag && row.kind == OptionControl::Check && QLatin1String(row.key) == QLatin1String("BackupLog"))
        stored = TextToBoolean(value) ? QStringLiteral("1") : QStringLiteral("0");
    // Rows backed by a LogOptions member are written here too, so the running options and the INI
    // store hold the same value.
    SetINIValue(stored, QLatin1String(row.key), QLatin1String(row.section));
    return true;
}

} // namespace qv
