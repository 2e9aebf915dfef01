#pragma once

#include <QString>
#include <QUrl>

#include <functional>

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

// Where the help site's base address comes from: by default the setting above;
// an empty answer gives DefaultHelpBaseAddress. "\" in the answer is
// read as "/" (the settings file keeps web addresses that way).
void setHelpBaseAddressSource(std::function<QString()> source);
// Who shows a help page: the help window frmHelp installs itself here; without
// it the page opens in the desktop's browser.
void setHelpViewer(std::function<void(const QUrl&)> viewer);

// The address of a help page: the base address (http or https, ending in "/")
// followed by the page name; an invalid base address falls back to the default.
QUrl helpAddress(const QString& page);

// Shows the help page (HelpPage when page is empty) without waiting.
void getHelp(const QString& page = QString());

} // namespace qv
