/*
 * Creates CommanderConversation objects: the installed factory's product when a factory is set,
 * otherwise one with no partner, whose link and execute return error 282, whose value is always
 * empty and whose unlinkAll does nothing.
 */
#include "platform/peers/CommanderConversation.h"

namespace qv {

namespace {

// No DDE partner answers on this system.
class NoCommander : public CommanderConversation {
public:
    std::optional<Error> link(const QString&, const QString&) override { return noPartner(); }
    void unlinkAll() override {}
    QString value(const QString&) const override { return {}; }
    std::optional<Error> execute(const QString&, const QString&) override { return noPartner(); }

private:
    static Error noPartner() { return {282, QStringLiteral("No foreign application responded to a DDE initiate")}; }
};

// The function-local static exists from its first use and stays empty until installFactory sets
// it.
CommanderConversation::Factory& factory()
{
    static CommanderConversation::Factory f;
    return f;
}

} // namespace

// The factory is consulted on every call, so installing one affects only conversations created
// afterwards.
std::unique_ptr<CommanderConversation> CommanderConversation::create()
{
    if (factory())
        return factory()();
    return std::make_unique<NoCommander>();
}

void CommanderConversation::installFactory(Factory f) { factory() = std::move(f); }

} // namespace qv
