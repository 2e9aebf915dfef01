#pragma once

#include "entry/EntryServices.h"
#include "online/callbooks/CallbookLookup.h"
#include "online/uploads/MessageLine.h"
#include "online/uploads/Outbox.h"
#include "online/uploads/RealTimeUploader.h"
#include "online/uploads/UploadSender.h"
#include "online/uploads/UploadSwitches.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QMenu;

namespace qv {

class ClubLogForm;
class LogForm;
class LogMdi;
class QRZForm;
struct WebLookupPlace;

// The online logbooks and callbooks in the running program: one per frame,
// living as long as it. It gives the frame's entries their commands (the six
// upload switches, Callbooks > "&OPEN"), the entry
// window its message line, its callsign box's upload menu (right button) and
// its callbook look-up on Enter while "&Autocheck" is checked.
class OnlineProgram : public QObject {
    Q_OBJECT
public:
    explicit OnlineProgram(LogMdi& frame);
    ~OnlineProgram() override;

    // The one of the running frame (nullptr when none).
    static OnlineProgram* current();

    RealTimeUploader& uploader() { return uploader_; }
    UploadSender& sender() { return sender_; }
    Outbox& outbox() { return outbox_; }
    MessageLine& messageLine() { return line_; }
    CallbookLookup& callbooks() { return lookup_; }
    QRZForm* callbookWindow();
    // The Club Log QSO status window (made on first use).
    ClubLogForm* clubLogWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LogForm* entryWindow() const;
    QLabel* messageLabel();
    void showUploadMenu(LogForm* form);
    QsoValues valuesOnShow(LogForm* form) const;
    void entryShown();
    void wireCallbookMenus();
    WebLookupPlace webLookupPlace() const;

    LogMdi& frame_;
    Outbox outbox_;
    UploadSender sender_;
    MessageLine line_;
    UploadSwitches switches_;
    RealTimeUploader uploader_;
    CallbookLookup lookup_;
    QPointer<QLabel> label_;
    QPointer<QRZForm> callbookWindow_;
    QPointer<ClubLogForm> clubLogWindow_;
    QPointer<QMenu> popUpload_;
    bool entrySeen_ = false;
};

// What a save hands to the uploads: the running frame's, when there is one.
class OnlineFollowUps : public QsoFollowUps {
public:
    void eqslUpload(const QsoValues& q) override;
    void hrdLogUpload(const QsoValues& q) override;
    void qrzLogUpload(const QsoValues& q) override;
    void hamQthUpload(const QsoValues& q) override;
    void qslDeskUpload(const QsoValues& q) override;
    void clubLogUpload(const QsoValues& q) override;
};

} // namespace qv
