#pragma once

#include "entry/EntryServices.h"
#include "online/uploads/UploadTypes.h"

#include <QObject>
#include <QSet>

#include <functional>

namespace qv {

class Database;
class MessageLine;
class Outbox;
class UploadSender;
class UploadSwitches;
struct OutboxEntry;
struct RemovedQso;
struct SendCheck;

// Where the saved QSO lives: the log database file, the log and its row.
struct SavedQsoPlace {
    QString logFile;
    QString logTable;
};

// The real-time uploads that follow a save, and the per-QSO upload menu. The
// steps that need the operator (the question, the credential checks, the QSL
// message) run at once; the record then waits in the outbox and the sender
// takes it out, so a save never waits for a service. Answers come back to the
// message line, and eQSL's acceptance marks the saved QSO by its row.
// Every waiting upload is linked to its QSO's row and follows it: it goes as
// the row is stored when its turn comes, and is withdrawn when the QSO is
// deleted or, as edited, fails the upload rule; the message line says so.
class RealTimeUploader : public QObject, public QsoFollowUps {
    Q_OBJECT
public:
    RealTimeUploader(Outbox& outbox, UploadSender& sender, MessageLine& line, UploadSwitches& switches,
                     QObject* parent = nullptr);

    void eqslUpload(const QsoValues& q) override { upload(UploadService::Eqsl, q); }
    void hrdLogUpload(const QsoValues& q) override { upload(UploadService::HrdLog, q); }
    void qrzLogUpload(const QsoValues& q) override { upload(UploadService::QrzLog, q); }
    void hamQthUpload(const QsoValues& q) override { upload(UploadService::HamQth, q); }
    void qslDeskUpload(const QsoValues& q) override { upload(UploadService::QslDesk, q); }
    void clubLogUpload(const QsoValues& q) override { upload(UploadService::ClubLog, q); }

    // One upload: the shared steps, then the record goes to the outbox. merge
    // asks Club Log to merge a confirmation into a QSO it holds.
    void upload(UploadService s, const QsoValues& q, bool merge = false);

    // QSOs told gone from the log (deleted, or an edit's earlier reading):
    // their waiting uploads are withdrawn, or follow the row as it stands.
    void qsosRemoved(Database& log, const QList<RemovedQso>& removed);

    // The log the saved QSOs belong to (the open log unless set).
    std::function<SavedQsoPlace()> place;
    // True while the operator types a QSO into the entry window: an answer that
    // only tells of success then stays on the message line, so no message box
    // takes the keys meant for the boxes. Unset: never.
    std::function<bool()> qsoBeingTyped;

private:
    bool credentialsMissing(UploadService s, bool promptOn);
    void answered(const OutboxEntry& e, const UploadOutcome& o);
    void waiting(const OutboxEntry& e, const QString& reason);
    SendCheck checkBeforeSend(OutboxEntry& e);
    // Takes a waiting upload out of the outbox; one that cannot be taken out
    // now never goes and is taken out at its turn.
    bool withdraw(const OutboxEntry& e);
    void tell(const QString& text, bool red);

    Outbox& outbox_;
    UploadSender& sender_;
    MessageLine& line_;
    UploadSwitches& switches_;
    QSet<qint64> withdrawLater_;   // withdrawn entries the outbox still holds
    QSet<qint64> deletedInFlight_; // on their way when their QSO was deleted: nothing marked
};

// The display name of a service in the message line ("eQSL", "Club Log", ...).
QString uploadDisplayName(UploadService s);

} // namespace qv
