/*
 * Creates PacketDdeConversation objects: the installed factory's product when a factory is set,
 * otherwise one that answers every link, execute and poke with error 282. That fallback names the
 * server as not running, does nothing in unlinkAll and lists no other windows.
 */
#include "platform/peers/PacketDdeConversation.h"

namespace qv {

namespace {

// Neither packet program runs on this system: nothing answers.
class NoPacketProgram : public PacketDdeConversation {
public:
    std::optional<Error> link(const QString& topic, const QString&) override { return notRunning(topic); }
    void unlinkAll() override {}
    std::optional<Error> execute(const QString& topic, const QString&) override { return notRunning(topic); }
    std::optional<Error> poke(const QString& topic, const QString&, const QString&) override { return notRunning(topic); }
    QStringList otherWindowTitles() const override { return {}; }

private:
    static Error notRunning(const QString& topic)
    {
        // The server is the part of "server|topic" before the first '|'; "Packet|WinpDDE" gives
        // "Packet is not running". A topic without '|' is used whole.
        return {282, topic.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" is not running")};
    }
};

PacketDdeConversation::Factory& packetDdeFactory()
{
    static PacketDdeConversation::Factory f;
    return f;
}

} // namespace

// The factory is looked up on each call, so an installation affects only later creations.
std::unique_ptr<PacketDdeConversation> PacketDdeConversation::create()
{
    if (packetDdeFactory())
        return packetDdeFactory()();
    return std::make_unique<NoPacketProgram>();
}

void PacketDdeConversation::installFactory(Factory f) { packetDdeFactory() = std::move(f); }

} // namespace qv
