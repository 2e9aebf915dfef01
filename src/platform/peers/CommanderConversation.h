#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

// The DDE conversation with the outside program "CI-V Commander": automatic
// links on named items of its topics, whose new values arrive as `changed`,
// and command strings executed on a topic. CI-V Commander talks Windows DDE;
// on this system the program's own conversation finds no partner, unless a
// stand-in was installed (tests).
class CommanderConversation : public QObject {
    Q_OBJECT
public:
    // A failure as the conversation reports it: the number and description.
    struct Error {
        int number = 0;
        QString description;
    };

    // Opens the automatic link of `item` on `topic` ("CIV_CommanderUI",
    // "FreqDisplay"); the item's current value is then `value(item)`.
    virtual std::optional<Error> link(const QString& topic, const QString& item) = 0;
    // Drops every link.
    virtual void unlinkAll() = 0;
    virtual QString value(const QString& item) const = 0;
    virtual std::optional<Error> execute(const QString& topic, const QString& command) = 0;

    static std::unique_ptr<CommanderConversation> create();
    using Factory = std::function<std::unique_ptr<CommanderConversation>()>;
    static void installFactory(Factory factory);

Q_SIGNALS:
    void changed(const QString& item, const QString& value);
};

} // namespace qv
