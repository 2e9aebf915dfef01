#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

// The DDE conversation with the outside packet programs of the cluster
// window: the Winpack packet terminal (server "Packet", topic "WinpDDE") and
// the DX-Telnet program (server "DXtelnet"). Automatic links on named items
// deliver new values as `changed`; commands are executed or poked. These
// programs talk Windows DDE; on this system the conversation finds no partner
// and every call reports the program as not running, unless a stand-in was
// installed (tests).
class PacketDdeConversation : public QObject {
    Q_OBJECT
public:
    struct Error {
        int number = 0;
        QString description;
    };

    // topic is "server|topic" ("Packet|WinpDDE").
    virtual std::optional<Error> link(const QString& topic, const QString& item) = 0;
    virtual void unlinkAll() = 0;
    virtual std::optional<Error> execute(const QString& topic, const QString& command) = 0;
    virtual std::optional<Error> poke(const QString& topic, const QString& item, const QString& text) = 0;
    // The titles of the other programs' main windows, in their order.
    virtual QStringList otherWindowTitles() const = 0;

    static std::unique_ptr<PacketDdeConversation> create();
    using Factory = std::function<std::unique_ptr<PacketDdeConversation>()>;
    static void installFactory(Factory factory);

Q_SIGNALS:
    void changed(const QString& item, const QString& value);
};

} // namespace qv
