#pragma once

#include "entry/EntryServices.h"

namespace qv {

// The country resolvers as the running program uses them: initiate() opens the
// prefix database (Initiateprefix) and loads the prefix information window's
// state, which reads the resolver switch UsePrefixXML and, when it is on, loads
// Data/cty.xml. From then on resolve() follows the switch.
class StandardCountryLookup : public CountryLookup {
public:
    void initiate() override;
};

} // namespace qv
