#pragma once

#include "platform/QvError.h"

namespace qv::test {

// Runs f and returns the QvError number it raised (0 when none).
template <typename F>
int errorOf(F&& f)
{
    try {
        f();
    } catch (const QvError& e) {
        return int(e.number());
    }
    return 0;
}

} // namespace qv::test
