#pragma once

#include "online/callbooks/CallbookParse.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace qv {

// The log-ons and addresses of the online XML callbooks (the passwords come
// from the secret store when a look-up starts and are dropped after).
struct CallbookAccounts {
    QString qrzUser, qrzPassword, qrzVersion = QStringLiteral("current");
    QString hamQthUser, hamQthPassword;
    QString qrzCqUser, qrzCqPassword;
    QUrl qrzUrl, hamQthUrl, qrzCqUrl;
    QString agent = QStringLiteral("Quorvane");
    bool alwaysShow = false;
};
CallbookAccounts currentCallbookAccounts();

// One look-up at a time in the QRZ, HamQTH or QRZCQ XML callbook, over HTTPS,
// never waiting on the user-interface thread. A newer look-up supersedes an
// older one (its answers are dropped). Session keys are kept for the run; an
// expired session logs on once more, then gives up with a message.
class CallbookLookup : public QObject {
    Q_OBJECT
public:
    enum class Source { QRZ, HamQTH, QRZCQ, None };
    // The source for a CallbookSource text ("HamQTH Callbook Online", ...; case ignored).
    static Source sourceOf(const QString& text);

    explicit CallbookLookup(QObject* parent = nullptr);

    void setAccounts(std::function<CallbookAccounts()> a) { accounts_ = std::move(a); }
    // The entry window's boxes as they are when an answer arrives, and where a
    // parse's changes to them go.
    std::function<CallbookEntryBoxes()> readBoxes;
    std::function<void(const CallbookEntryBoxes&)> writeBoxes;

    void lookUp(Source source, const QString& callsign);
    const CallbookTagTable& table() const { return table_; }
    void loadTable(Source source);

    QString qrzSessionKey, hamQthSessionId, qrzCqSessionKey;
    int logonTimeouts = 0;
    // Longest wait for a log-on answer, in ms.
    int logonTimeoutMs = 4000;

    // Largest reply read; a callbook record is a few kilobytes, so a longer
    // reply is cut off and the look-up tells so.
    static constexpr qint64 MaxReplyBytes = 1 << 20;

Q_SIGNALS:
    // The AddressList text while the look-up runs or when it ends; show: the
    // callbook window is to be shown (false: hidden or left as it is).
    void text(const QString& listing, bool show);
    void buttons(const qv::CallbookButtons& b);
    void finished();

private:
    // A GET whose reply, when it came whole and within MaxReplyBytes, goes to
    // onReply with its text; service names the callbook in the messages.
    void get(const QUrl& url, int timeoutMs, const QString& service,
             std::function<void(QNetworkReply*, const QString&)> onReply);
    // Reads a reply on a worker thread, then hands the reading to done on this
    // thread, unless a newer look-up took over meanwhile.
    template <typename Reading>
    void readApart(std::function<Reading()> work, std::function<void(const Reading&)> done);
    // What a search reply put into the boxes goes into them as they are now.
    void writeChanged(const CallbookEntryBoxes& before, const CallbookEntryBoxes& after);
    void failed(QNetworkReply* r, const QString& service);
    void qrzLogon();
    void qrzSearch(bool retried);
    void hamQthLogon(bool retried);
    void hamQthSearch(bool retried);
    void qrzCqLogon(bool retried);
    void qrzCqSearch(bool retried);
    CallbookEntryBoxes boxes() const;

    QNetworkAccessManager nam_;
    std::function<CallbookAccounts()> accounts_;
    CallbookAccounts a_;
    CallbookTagTable table_;
    QString call_;
    int generation_ = 0;
    QPointer<QNetworkReply> current_;
};

} // namespace qv
