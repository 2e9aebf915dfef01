#pragma once

#include "entry/EntryServices.h"
#include "online/uploads/UploadTypes.h"

#include <QObject>

#include <functional>

namespace qv {

class MessageLine;
class Outbox;
class UploadSender;
class UploadSwitches;
struct OutboxEntry;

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

    Outbox& outbox_;
    UploadSender& sender_;
    MessageLine& line_;
    UploadSwitches& switches_;
};

// The display name of a service in the message line ("eQSL", "Club Log", ...).
QString uploadDisplayName(UploadService s);

} // namespace qv
