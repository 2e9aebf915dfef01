#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// The DDE client links of the MixW and HamScope intakes: hidden holders linked
// to a partner program's items. On this system no such partner runs; the
// program's links say so, which takes the switching's failure branch. Tests
// give a fake that answers.
class DdeClientLinks {
public:
    virtual ~DdeClientLinks() = default;
    // Links the holders to the items of a topic ("MixW|QSO"), automatic mode.
    // False when the partner does not answer.
    virtual bool linkItems(const QString& topic, const QStringList& items) = 0;
    // Switches the automatic links of a topic's holders off.
    virtual void unlinkItems(const QString& topic) = 0;
    virtual QString lastError() const = 0;
    // Pokes a text into a partner's item; false when the partner does not answer.
    virtual bool poke(const QString& topic, const QString& item, const QString& text)
    {
        (void)topic;
        (void)item;
        (void)text;
        return false;
    }
    // A linked item changed at the partner (topic, item, new value).
    std::function<void(const QString& topic, const QString& item, const QString& value)> itemChanged;
};

// No DDE partner runs here.
class NoDdePartner : public DdeClientLinks {
public:
    bool linkItems(const QString&, const QStringList&) override { return false; }
    void unlinkItems(const QString&) override {}
    QString lastError() const override { return QStringLiteral("No foreign application responded to a DDE initiate"); }
};

// The items of each partner, in the order the holders are linked.
QStringList mixwItems();
QStringList hamscopeItems();

} // namespace qv
