/*
 * Gives every caller the same PrefixState, created on first use.
 */
#include "callsign/PrefixState.h"

namespace qv {

PrefixState& prefixState()
{
    static PrefixState state;
    return state;
}

} // namespace qv
