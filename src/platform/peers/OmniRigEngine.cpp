#include "platform/peers/OmniRigEngine.h"

namespace qv {

namespace {

OmniRigEngine::Factory& factory()
{
    static OmniRigEngine::Factory f;
    return f;
}

} // namespace

std::unique_ptr<OmniRigEngine> OmniRigEngine::create()
{
    if (factory())
        return factory()();
    return nullptr;
}

void OmniRigEngine::installFactory(Factory f) { factory() = std::move(f); }

} // namespace qv
