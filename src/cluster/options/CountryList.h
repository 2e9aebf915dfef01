#pragma once

#include <QString>

#include <vector>

namespace qv {

struct CountryListItem {
    QString country;
    int code = 0;
};

// The current DXCC entities of the template TPL/DXCC.TPL by country name, for
// the watch-country lists; empty when the template is missing or unreadable.
std::vector<CountryListItem> GetCountryList();

} // namespace qv
