#pragma once

#include <QString>
#include <QUrl>

namespace qv {

// The help site's address when the settings name none.
inline constexpr const char* DefaultHelpBaseAddress = "https://www.quorvane.org/help/";
// The setting that names it: [LOGOPTIONS] HelpBaseAddress, stored like every web
// address of the settings file with "\" for "/".
inline constexpr const char* HelpBaseAddressSection = "LOGOPTIONS";
inline constexpr const char* HelpBaseAddressKey = "HelpBaseAddress";

// HelpPage: the help page of the window or menu command last opened (such as
// "hlp_settings_overview.aspx"); F1 shows it.
QString HelpPage();
void setHelpPage(const QString& page);

// The address of a help page: the base address (the setting above, with "\"
// read as "/" as the settings file keeps web addresses; http or https, ending in
// "/") followed by the page name; an empty or invalid base address gives
// DefaultHelpBaseAddress.
QUrl helpAddress(const QString& page);

// Shows the help page (HelpPage when page is empty) in the desktop's browser
// without waiting; the operator is told when no browser could be started.
void getHelp(const QString& page = QString());

} // namespace qv
