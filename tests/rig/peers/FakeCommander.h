#pragma once

// A stand-in for CI-V Commander's side of the conversation: the values of its
// items, the links opened, the commands executed, a refusal on demand.
#include "platform/peers/CommanderConversation.h"

#include <QMap>
#include <QStringList>

#include <memory>

struct FakeCommanderState {
    QMap<QString, QString> values;
    QStringList linked;       // "topic|item"
    QStringList executed;     // "topic|command"
    bool refuseCommands = false;
};

class FakeCommander : public qv::CommanderConversation {
public:
    explicit FakeCommander(std::shared_ptr<FakeCommanderState> s) : s_(std::move(s)) { live() = this; }
    ~FakeCommander() override
    {
        if (live() == this)
            live() = nullptr;
    }
    std::optional<Error> link(const QString& topic, const QString& item) override
    {
        s_->linked << topic + QLatin1Char('|') + item;
        return std::nullopt;
    }
    void unlinkAll() override {}
    QString value(const QString& item) const override { return s_->values.value(item); }
    std::optional<Error> execute(const QString& topic, const QString& command) override
    {
        if (s_->refuseCommands)
            return Error{285, QStringLiteral("Foreign application won't perform DDE method or operation")};
        s_->executed << topic + QLatin1Char('|') + command;
        return std::nullopt;
    }
    // CI-V Commander reports a new value of an item.
    void report(const QString& item, const QString& value)
    {
        s_->values[item] = value;
        Q_EMIT changed(item, value);
    }
    static FakeCommander*& live()
    {
        static FakeCommander* c = nullptr;
        return c;
    }

private:
    std::shared_ptr<FakeCommanderState> s_;
};
