#pragma once

#include "station/IntakeQueue.h"
#include "station/IntakeSteps.h"

#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace qv {

// The program as a DDE server for logging (the window frmDDE without its
// widgets): an outside program fills the items of a QSO, then sets DDE_Log,
// which logs it through the entry window.
class DdeItems : public QObject {
    Q_OBJECT
public:
    explicit DdeItems(std::function<IntakeEntry*()> entry, QObject* parent = nullptr);

    static const QStringList& itemNames();   // DDE_Callsign ... DDE_Log
    std::function<QString()> computerName;
    // The intakes' one road to the entry window (the program's is shared).
    void setQueue(IntakeQueue* queue) { queue_ = queue ? queue : &ownQueue_; }

    QString item(const QString& name) const { return items_.value(name); }
    // How a poke is answered: "OK" for an item set; for the change of DDE_Log
    // "OK" once the QSO is stored, "ERROR <why>" when it is not (the one
    // rule's words for a QSO that breaks it). A QSO that waits for the entry
    // window is answered when it is stored.
    using Answer = std::function<void(const QString& reply)>;
    // A poke: sets an item; a change of DDE_Log logs the QSO. False for an
    // item that is none of the program's (answered by the caller).
    bool poke(const QString& name, const QString& value, Answer answer = {});

Q_SIGNALS:
    void itemChanged(const QString& name);

private:
    void DDE_Log_Change(Answer answer);
    // The command is done, stored or refused: DDE_Log empties, so the next
    // change of it logs again.
    void logDone();

    std::function<IntakeEntry*()> entry_;
    IntakeQueue ownQueue_;
    IntakeQueue* queue_ = &ownQueue_;
    QHash<QString, QString> items_;
};

// A date text as MixW and the DDE items write it: "05-Mar-2024", or a date in
// one of the usual forms; invalid when none fits.
QDate DateLocaleFormat(const QString& text);

// The DDE server topic on this system: a local socket only this user can open,
// taking one "item=value" poke per line.
class DdeServer : public QObject {
    Q_OBJECT
public:
    explicit DdeServer(DdeItems& items, QObject* parent = nullptr);
    ~DdeServer() override;
    // The socket name (in the user's runtime folder) and whether it listens.
    bool start(const QString& name);
    void stop();
    bool listening() const { return server_.isListening(); }
    QString fullName() const { return server_.fullServerName(); }

private:
    DdeItems& items_;
    QLocalServer server_;
};

} // namespace qv
