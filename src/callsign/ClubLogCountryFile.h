#pragma once

#include "callsign/ClubLogIndex.h"

#include <QString>

#include <pugixml.hpp>

namespace qv {

// The loaded Club Log country file (Data/cty.xml). Empty until LoadCtyXML has
// loaded a file; a failed load leaves an empty document.
pugi::xml_document& CountryFileDocument();
// True while a country file is loaded (an empty document resolves nothing).
bool CountryFileLoaded();
// The loaded file's records by key, made when it loads (empty while none is).
const ClubLogIndex& CountryFileIndex();

// Loads Data/cty.xml into CountryFileDocument and fills the prefix information
// window's country-file frame. A file that is missing, truncated or not XML
// gives false, an empty document and a line in the error log (never a crash).
bool LoadCtyXML();
// Loads a given file (tests, tools) without touching the window.
bool loadCountryFile(const QString& path, QString* error = nullptr);
// Counts prefix, exception and zone-exception records into the window.
void GetXMLData();
// Drops the loaded file: every look-up falls back on the prefix database.
void releaseCountryFile();

// The resolver switch (chkUsePrefixXML, setting UsePrefixXML): ticked and loaded.
bool CountryFileInUse();

} // namespace qv
