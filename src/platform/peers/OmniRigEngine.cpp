/*
 * Creates an OmniRigEngine through the installed factory. With no factory installed, create
 * returns nullptr, so callers must check the result.
 */
#include "platform/peers/OmniRigEngine.h"

namespace qv {

namespace {

OmniRigEngine::Factory& engineFactory()
{
    static OmniRigEngine::Factory f;
    return f;
}

} // namespace

std::unique_ptr<OmniRigEngine> OmniRigEngine::create()
{
    if (engineFactory())
        return engineFactory()();
    return nullptr;
}

void OmniRigEngine::installFactory(Factory f) { engineFactory() = std::move(f); }

} // namespace qv
