/*
 * Looks a callsign up in one of three online callbooks, QRZ, HamQTH or QRZCQ, each through a
 * log-on that yields a session key or id and then a search that reuses it. lookUp bumps a
 * generation counter and aborts the reply in flight. Every reply handler and background parse
 * carries the generation it began under and is dropped once a newer look-up has started. get sends
 * each request with a byte cap and hands the reply text to a per-service handler. Searches are
 * parsed on the thread pool by readApart, and only changed user and remarks boxes are written back
 * before the text, buttons and finished signals go out.
 */
#include "online/callbooks/CallbookLookup.h"

#include "convert/SystemInfo.h"
#include "online/ReplyCap.h"
#include "online/callbooks/XmlTag.h"
#include "online/uploads/OnlineSettings.h"
#include "platform/LineEnds.h"
#include "settings/UserConfig.h"

#include <QFutureWatcher>
#include <QNetworkReply>
#include <QPromise>
#include <QThreadPool>
#include <QUrlQuery>

namespace qv {

namespace {

// A blank log-on call falls back to the operator's own callsign from the user configuration.
QString orOperator(const QString& v) { return v.isEmpty() ? userConfig().identity.OperatorCallsign : v; }

// QRZ's parameters are separated by ";": each value fully encoded.
QUrl qrzAddress(const QUrl& base, const QString& version, const QList<QPair<QString, QString>>& params)
{
    // Key "s" with "k1" and key "callsign" with "AB1CD" give "s=k1;callsign=AB1CD". Encoding each
    // value means a ";" inside a value becomes %3B and cannot split a pair; keys go in as plain
    // UTF-8.
    QByteArray q;
    for (const auto& [k, v] : params) {
        if (!q.isEmpty())
            q += ';';
        q += k.toUtf8() + '=' + QUrl::toPercentEncoding(v);
    }
    // Built from encoded bytes, so the escapes already made are not encoded a second time.
    return QUrl::fromEncoded(base.toEncoded() + "/xml/" + QUrl::toPercentEncoding(version) + "/?" + q);
}

QUrl queryAddress(const QUrl& base, const QString& path, const QList<QPair<QString, QString>>& params)
{
    QByteArray q;
    for (const auto& [k, v] : params) {
        if (!q.isEmpty())
            q += '&';
        q += k.toUtf8() + '=' + QUrl::toPercentEncoding(v);
    }
    return QUrl::fromEncoded(base.toEncoded() + path.toUtf8() + '?' + q);
}
} // namespace

CallbookAccounts currentCallbookAccounts()
{
    using namespace onlinekeys;
    CallbookAccounts a;
    a.qrzUser = orOperator(onlineSetting(QrzLogonCall));
    a.qrzPassword = onlineSecret(onlinesecrets::QrzPassword);
    a.qrzVersion = onlineSetting(QrzApiVersion);
    a.hamQthUser = orOperator(onlineSetting(HamQthLogonCall));
    a.hamQthPassword = onlineSecret(onlinesecrets::HamQthCallbookPassword);
    a.qrzCqUser = orOperator(onlineSetting(QrzCqLogonCall));
    a.qrzCqPassword = onlineSecret(onlinesecrets::QrzCqPassword);
    a.qrzUrl = onlineAddress(QrzXmlUrl);
    a.hamQthUrl = onlineAddress(HamQthUrl);
    a.qrzCqUrl = onlineAddress(QrzCqUrl);
    // The program's name, "v" and its version, sent as the User-Agent header and as QRZ's agent
    // and HamQTH's prg parameter.
    a.agent = QStringLiteral("Quorvane") + QStringLiteral("v") + GetProgramVersion(false);
    a.alwaysShow = onlineSwitch(AlwaysShowCallbook);
    return a;
}

CallbookLookup::Source CallbookLookup::sourceOf(const QString& text)
{
    // Only the three online sources map to a service. Disc sources and any other text give None,
    // for which lookUp cancels any look-up in flight and emits nothing.
    if (text.compare(QLatin1String("QRZ Callbook Online"), Qt::CaseInsensitive) == 0)
        return Source::QRZ;
    if (text.compare(QLatin1String("HamQTH Callbook Online"), Qt::CaseInsensitive) == 0)
        return Source::HamQTH;
    if (text.compare(QLatin1String("QRZCQ Callbook Online"), Qt::CaseInsensitive) == 0)
        return Source::QRZCQ;
    return Source::None;
}

CallbookLookup::CallbookLookup(QObject* parent)
    : QObject(parent)
    , accounts_(currentCallbookAccounts)
{
}

void CallbookLookup::loadTable(Source source)
{
    if (source == Source::QRZ)
        LoadQRZTags(table_);
    else if (source == Source::HamQTH)
        LoadHamQTHTags(table_);
    else if (source == Source::QRZCQ)
        LoadQRZCQTags(table_);
}

CallbookEntryBoxes CallbookLookup::boxes() const
{
    // Without a readBoxes callback, an empty set of boxes serves as the starting state.
    return readBoxes ? readBoxes() : CallbookEntryBoxes();
}

void CallbookLookup::lookUp(Source source, const QString& callsign)
{
    // The generation goes up before the abort because the aborted reply's finished handler may run
    // at once and must already see itself as stale.
    ++generation_;
    if (current_)
        current_->abort();
    // accounts_ holds the function rather than its result, so each look-up reads the settings and
    // secrets afresh.
    a_ = accounts_();
    call_ = callsign.trimmed();
    loadTable(source);
    switch (source) {
    case Source::QRZ:
        // A stored session key is reused; only when none is held does the look-up log on first.
        if (qrzSessionKey.isEmpty())
            qrzLogon();
        else
            qrzSearch(false);
        break;
    case Source::HamQTH:
        if (hamQthSessionId.isEmpty())
            hamQthLogon(false);
        else
            hamQthSearch(false);
        break;
    case Source::QRZCQ:
        // Only QRZCQ announces the connection before any request.
        Q_EMIT text(QStringLiteral("Connecting to QRZCQ Online"), true);
        if (qrzCqSessionKey.isEmpty())
            qrzCqLogon(false);
        else
            qrzCqSearch(false);
        break;
    case Source::None:
        break;
    }
}

void CallbookLookup::get(const QUrl& url, int timeoutMs, const QString& service,
                         std::function<void(QNetworkReply*, const QString&)> onReply)
{
    // A refused address ends the look-up here, before any request, with text and then finished.
    if (!addressAllowed(url)) {
        Q_EMIT text(QStringLiteral("No usable callbook address set (HTTPS, or http only to this computer)"), true);
        Q_EMIT finished();
        return;
    }
    QNetworkRequest req(url);
    req.setRawHeader("User-Agent", a_.agent.toUtf8());
    // When no data moves for timeoutMs, the reply ends in an error; the QRZCQ log-on checks for
    // this case.
    req.setTransferTimeout(timeoutMs);
    // Redirects are followed only when they do not step down from HTTPS to HTTP.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* r = nam_.get(req);
    current_ = r;
    // No more than a record may hold is taken in; a longer reply is given up.
    capReply(r, MaxReplyBytes);
    // The generation is captured now rather than read when the reply ends, which is what lets a
    // newer look-up make this handler stale.
    const int gen = generation_;
    connect(r, &QNetworkReply::finished, this, [this, r, gen, service, onReply] {
        // deleteLater comes before any early return, so every reply is freed, stale or not.
        r->deleteLater();
        if (gen != generation_)
            return;   // a newer look-up took over
        // Too big is refused, never cut short unsaid.
        if (replyPastCap(r)) {
            // Shifting by 20 divides by 1048576 and rounds down, so a 3 MB cap shows as 3.
            Q_EMIT text(service + QStringLiteral(" sent more than %1 MB: not a callbook record, not read")
                            .arg(MaxReplyBytes >> 20),
                        true);
            Q_EMIT finished();
            return;
        }
        // On error the handler gets an empty string and reads the error from r itself. Once the
        // cap check has passed, reading MaxReplyBytes takes the whole body.
        onReply(r, r->error() == QNetworkReply::NoError ? QString::fromUtf8(r->read(MaxReplyBytes)) : QString());
    });
}

template <typename Reading>
void CallbookLookup::readApart(std::function<Reading()> work, std::function<void(const Reading&)> done)
{
    // The promise is shared with the pool job, so it lives until the job ends even if the watcher
    // has already been deleted.
    auto promise = std::make_shared<QPromise<Reading>>();
    auto* watcher = new QFutureWatcher<Reading>(this);
    const int gen = generation_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, gen, done] {
        watcher->deleteLater();
        // A result reaches done only if no newer look-up began while the parse ran; a future
        // without a result is ignored.
        if (gen != generation_ || watcher->future().resultCount() == 0)
            return;
        done(watcher->future().result());
    });
    // done is called on this object's thread through the watcher's signal, never on the pool
    // thread.
    watcher->setFuture(promise->future());
    promise->start();
    // work runs on a pool thread, so it may use only captured copies. That is why the search jobs
    // copy the reply, table_, the boxes and call_ rather than reading members.
    QThreadPool::globalInstance()->start([promise, work] {
        promise->addResult(work());
        promise->finish();
    });
}

void CallbookLookup::writeChanged(const CallbookEntryBoxes& before, const CallbookEntryBoxes& after)
{
    if (!writeBoxes)
        return;
    // Starts from the boxes as they are now, so edits the operator made meanwhile to other boxes
    // survive. User and remarks are overwritten only when the parse changed them: if remarks went
    // from empty to a name, only remarks is written.
    CallbookEntryBoxes now = boxes();
    bool changed = false;
    if (after.user != before.user) {
        now.user = after.user;
        changed = true;
    }
    if (after.remarks != before.remarks) {
        now.remarks = after.remarks;
        changed = true;
    }
    if (changed)
        writeBoxes(now);
}

void CallbookLookup::failed(QNetworkReply* r, const QString& service)
{
    // The description never carries the address: it holds the log-on.
    QString description = r->errorString();
    // Both forms are replaced because the error text may quote the address either way, so a failed
    // log-on address shows as its host name alone.
    description.replace(r->url().toString(), r->url().host());
    description.replace(QString::fromUtf8(r->url().toEncoded()), r->url().host());
    // A server that answered with an error status is named by that status:
    // Qt's own error number (401 for a 500) would read as another HTTP status.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString number = QString::number(int(r->error()));
    // A 503 reply with reason "Service Unavailable" gives "HTTP status 503 Service Unavailable"; a
    // failure without an HTTP status keeps Qt's error number.
    if (status >= 400) {
        const QString reason = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        number = QStringLiteral("HTTP status ") + QString::number(status) + (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason);
    }
    Q_EMIT text(QStringLiteral("Can not connect to ") + service + QStringLiteral(" online - error: ") + number + kCrLf
                    + description,
                false);
    Q_EMIT finished();
}

namespace {
// What a search reply holds, read apart from the user-interface thread.
struct SearchReading {
    // before is the set of boxes read on the user-interface thread. after starts as a copy that
    // the parser fills, so writeChanged can tell which boxes the record changed.
    CallbookEntryBoxes before, after;
    CallbookButtons buttons;
    QString listing;
    QString sessionError;   // QRZ: the session's error when no record came
    bool qrzCqWhole = true; // QRZCQ: the reply ends its database element
    QString qrzCqError;     // QRZCQ: its <Error>
};
} // namespace

// ---- QRZ ----------------------------------------------------------------------

void CallbookLookup::qrzLogon()
{
    Q_EMIT text(QStringLiteral("Requesting Log-on Key"), false);
    const QUrl url = qrzAddress(a_.qrzUrl, a_.qrzVersion,
                                {{QStringLiteral("username"), a_.qrzUser}, {QStringLiteral("password"), a_.qrzPassword},
                                 {QStringLiteral("agent"), a_.agent}});
    get(url, 30000, QStringLiteral("QRZ"), [this](QNetworkReply* r, const QString& reply) {
        if (r->error() != QNetworkReply::NoError)
            return failed(r, QStringLiteral("QRZ"));
        const QString error = XMLParseTag(QStringLiteral("error"), reply);
        // An error is shown but does not stop the look-up; only a missing key ends it, with
        // finished.
        if (!error.isEmpty())
            Q_EMIT text(error + kCrLf + XMLParseTag(QStringLiteral("message"), reply), true);
        // The key stays on the object and is reused by later look-ups until a search reports a
        // session error.
        qrzSessionKey = XMLParseTag(QStringLiteral("key"), reply);
        if (qrzSessionKey.isEmpty()) {
            Q_EMIT finished();
            return;
        }
        qrzSearch(false);
    });
}

void CallbookLookup::qrzSearch(bool retried)
{
    const QUrl url = qrzAddress(a_.qrzUrl, a_.qrzVersion, {{QStringLiteral("s"), qrzSessionKey}, {QStringLiteral("callsign"), call_}});
    get(url, 30000, QStringLiteral("QRZ"), [this, retried](QNetworkReply* r, const QString& reply) {
        if (r->error() != QNetworkReply::NoError)
            return failed(r, QStringLiteral("QRZ"));
        const CallbookEntryBoxes before = boxes();
        readApart<SearchReading>(
            [reply, table = table_, before, call = call_] {
                SearchReading s;
                s.before = s.after = before;
                // A reply without a Callsign element is searched for a session error, and the
                // record parse still runs either way.
                if (XMLParseTag(QStringLiteral("Callsign"), reply).isEmpty())
                    s.sessionError = XMLParseTag(QStringLiteral("Error"), XMLParseTag(QStringLiteral("Session"), reply));
                s.listing = ParseXML(reply, table, s.after, s.buttons);
                const QString bio = XMLParseTag(QStringLiteral("bio"), reply).trimmed();
                // A bio value read as a number above 1 enables the bio button: "1540" enables it,
                // while "0" or a non-number reads as 0 and does not.
                s.buttons.bioEnabled = bio.toDouble() > 1;
                s.buttons.bioTag = s.buttons.bioEnabled ? call : QString();
                return s;
            },
            [this, retried](const SearchReading& s) {
                // An expired key: log on once more and search again.
                if (!retried && s.sessionError.contains(QLatin1String("Session"), Qt::CaseInsensitive)) {
                    // retried allows at most one fresh log-on per look-up. The repeat search runs
                    // with retried set to true and cannot come back here.
                    qrzSessionKey.clear();
                    Q_EMIT text(QStringLiteral("Requesting Log-on Key"), false);
                    const QUrl logon = qrzAddress(a_.qrzUrl, a_.qrzVersion,
                                                  {{QStringLiteral("username"), a_.qrzUser},
                                                   {QStringLiteral("password"), a_.qrzPassword},
                                                   {QStringLiteral("agent"), a_.agent}});
                    get(logon, 30000, QStringLiteral("QRZ"), [this](QNetworkReply* r2, const QString& lr) {
                        if (r2->error() != QNetworkReply::NoError)
                            return failed(r2, QStringLiteral("QRZ"));
                        qrzSessionKey = XMLParseTag(QStringLiteral("key"), lr);
                        // Unlike qrzLogon, this log-on shows the error text only when no key comes
                        // back.
                        if (qrzSessionKey.isEmpty()) {
                            Q_EMIT text(XMLParseTag(QStringLiteral("error"), lr) + kCrLf + XMLParseTag(QStringLiteral("message"), lr), true);
                            Q_EMIT finished();
                            return;
                        }
                        qrzSearch(true);
                    });
                    return;
                }
                // On success the boxes are written first, then the text, the buttons and finished
                // go out in that order.
                writeChanged(s.before, s.after);
                Q_EMIT text(s.listing, true);
                Q_EMIT buttons(s.buttons);
                Q_EMIT finished();
            });
    });
}

// ---- HamQTH -------------------------------------------------------------------

void CallbookLookup::hamQthLogon(bool retried)
{
    Q_EMIT text(QStringLiteral("Requesting Log-on Key"), false);
    const QUrl url = queryAddress(a_.hamQthUrl, QStringLiteral("/xml.php"),
                                  {{QStringLiteral("u"), a_.hamQthUser}, {QStringLiteral("p"), a_.hamQthPassword}});
    get(url, logonTimeoutMs * 4, QStringLiteral("HamQTH"), [this, retried](QNetworkReply* r, const QString& reply) {
        if (r->error() != QNetworkReply::NoError)
            return failed(r, QStringLiteral("HamQTH"));
        const QString error = XMLParseTag(QStringLiteral("error"), reply);
        if (!error.isEmpty())
            Q_EMIT text(error + kCrLf + XMLParseTag(QStringLiteral("message"), reply), true);
        hamQthSessionId = XMLParseTag(QStringLiteral("session_id"), reply);
        if (hamQthSessionId.isEmpty()) {
            Q_EMIT finished();
            return;
        }
        // retried is passed through, so a log-on made after an expired session leads to a search
        // that will not log on again.
        hamQthSearch(retried);
    });
}

void CallbookLookup::hamQthSearch(bool retried)
{
    const QUrl url = queryAddress(a_.hamQthUrl, QStringLiteral("/xml.php"),
                                  {{QStringLiteral("id"), hamQthSessionId}, {QStringLiteral("callsign"), call_},
                                   {QStringLiteral("prg"), a_.agent}});
    get(url, 30000, QStringLiteral("HamQTH"), [this, retried](QNetworkReply* r, const QString& reply) {
        if (r->error() != QNetworkReply::NoError)
            return failed(r, QStringLiteral("HamQTH"));
        const CallbookEntryBoxes before = boxes();
        readApart<SearchReading>(
            [reply, table = table_, before, call = call_] {
                SearchReading s;
                s.before = s.after = before;
                s.listing = ParseXMLHamQTH(reply, table, s.after);
                const QString bio = XMLParseTag(QStringLiteral("bio"), reply).trimmed();
                s.buttons.bioEnabled = bio.toDouble() > 1;
                s.buttons.bioTag = s.buttons.bioEnabled ? call : QString();
                const QString image = XMLParseTag(QStringLiteral("image"), reply).trimmed();
                // An image address ending in /NONE counts as no picture; any other non-empty
                // address is passed on as given.
                s.buttons.imageEnabled = !image.isEmpty() && !image.endsWith(QLatin1String("/NONE"), Qt::CaseInsensitive);
                s.buttons.imageAddress = s.buttons.imageEnabled ? image : QString();
                return s;
            },
            [this, retried](const SearchReading& s) {
                // Both listings are exact values from ParseXMLHamQTH. A session that expires once
                // gets one fresh log-on; a second expiry ends the look-up.
                if (s.listing == QLatin1String("session expired")) {
                    hamQthSessionId.clear();
                    if (retried) {
                        Q_EMIT text(QStringLiteral("Can not connect to HamQTH 'Time-out' "), true);
                        Q_EMIT finished();
                    } else {
                        hamQthLogon(true);
                    }
                    return;
                }
                // Not found: the text is shown, but no buttons are sent and no boxes are written.
                if (s.listing == QLatin1String("Callsign Not Found")) {
                    Q_EMIT text(s.listing, true);
                    Q_EMIT finished();
                    return;
                }
                writeChanged(s.before, s.after);
                Q_EMIT text(s.listing, true);
                Q_EMIT buttons(s.buttons);
                Q_EMIT finished();
            });
    });
}

// ---- QRZCQ --------------------------------------------------------------------

void CallbookLookup::qrzCqLogon(bool retried)
{
    Q_EMIT text(QStringLiteral("Requesting Log-on Key"), true);
    const QUrl url = queryAddress(a_.qrzCqUrl, QStringLiteral("/xml"),
                                  {{QStringLiteral("username"), a_.qrzCqUser}, {QStringLiteral("password"), a_.qrzCqPassword}});
    get(url, logonTimeoutMs, QStringLiteral("QRZCQ"), [this, retried](QNetworkReply* r, const QString& reply) {
        // A newer look-up's abort never reaches here, because the generation check in get drops
        // that reply; what remains here is the transfer timeout.
        if (r->error() == QNetworkReply::OperationCanceledError || r->error() == QNetworkReply::TimeoutError) {
            // The key did not come in time: three such waits, counted over
            // look-ups, give up; before that one new log-on is tried.
            if (++logonTimeouts >= 3) {
                logonTimeouts = 0;
                Q_EMIT text(QStringLiteral("Connection with QRZCQ failed"), true);
                Q_EMIT finished();
            } else if (!retried) {
                qrzCqLogon(true);
            } else {
                // A retried log-on that times out again below the limit ends with finished and no
                // text.
                Q_EMIT finished();
            }
            return;
        }
        if (r->error() != QNetworkReply::NoError)
            return failed(r, QStringLiteral("QRZCQ"));
        const QString error = XMLParseTag(QStringLiteral("Error"), reply);
        // Unlike the QRZ and HamQTH log-ons, a QRZCQ log-on error ends the look-up.
        if (!error.isEmpty()) {
            Q_EMIT text(error, true);
            Q_EMIT finished();
            return;
        }
        qrzCqSessionKey = XMLParseTag(QStringLiteral("Key"), reply);
        if (qrzCqSessionKey.isEmpty()) {
            Q_EMIT finished();
            return;
        }
        qrzCqSearch(retried);
    });
}

void CallbookLookup::qrzCqSearch(bool retried)
{
    Q_EMIT text(QStringLiteral("Searching Database for: ") + call_, true);
    const QUrl url = queryAddress(a_.qrzCqUrl, QStringLiteral("/xml"),
                                  {{QStringLiteral("s"), qrzCqSessionKey}, {QStringLiteral("callsign"), call_}});
    get(url, 30000, QStringLiteral("QRZCQ"), [this, retried](QNetworkReply* r, const QString& reply) {
        if (r->error() != QNetworkReply::NoError)
            return failed(r, QStringLiteral("QRZCQ"));
        const CallbookEntryBoxes before = boxes();
        readApart<SearchReading>(
            [reply, table = table_, before] {
                SearchReading s;
                s.before = s.after = before;
                // A reply without the closing database element is taken as cut short, and nothing
                // in it is read.
                s.qrzCqWhole = reply.contains(QLatin1String("</QRZCQDatabase>"), Qt::CaseInsensitive);
                if (!s.qrzCqWhole)
                    return s;
                if (reply.contains(QLatin1String("<Error>"), Qt::CaseInsensitive)) {
                    s.qrzCqError = XMLParseTag(QStringLiteral("Error"), reply);
                    // An empty <Error> becomes a single space so that it still marks an error; the
                    // handler turns it back into an empty message.
                    if (s.qrzCqError.isEmpty())
                        s.qrzCqError = QStringLiteral(" ");
                    return s;
                }
                s.listing = ParseXMLHamQTH(reply, table, s.after);
                return s;
            },
            [this, retried](const SearchReading& s) {
                if (!s.qrzCqWhole) {
                    Q_EMIT text(QStringLiteral("Connection with QRZCQ failed"), true);
                    Q_EMIT finished();
                    return;
                }
                if (!s.qrzCqError.isEmpty()) {
                    const QString message = s.qrzCqError.trimmed().isEmpty() ? QString() : s.qrzCqError;
                    // Only an exact, case-insensitive "Session Timeout" leads to the one fresh
                    // log-on.
                    if (message.compare(QLatin1String("Session Timeout"), Qt::CaseInsensitive) == 0) {
                        qrzCqSessionKey.clear();
                        if (retried) {
                            Q_EMIT text(QStringLiteral("Connection with QRZCQ failed"), true);
                            Q_EMIT finished();
                        } else {
                            qrzCqLogon(true);
                        }
                        return;
                    }
                    // A message containing "Not found" goes out with false unless alwaysShow is
                    // set; any other error goes out with true.
                    const bool hide = message.contains(QLatin1String("Not found"), Qt::CaseInsensitive) && !a_.alwaysShow;
                    Q_EMIT text(message, !hide);
                    Q_EMIT finished();
                    return;
                }
                writeChanged(s.before, s.after);
                QString listing = s.listing;
                // With alwaysShow off, an empty listing goes out empty with false. With it on, a
                // line such as "Callsign: AB1CD Not Found" is sent with true.
                if (listing.isEmpty()) {
                    if (a_.alwaysShow)
                        listing = QStringLiteral("Callsign: ") + call_ + QStringLiteral(" Not Found");
                    Q_EMIT text(listing, a_.alwaysShow);
                } else {
                    Q_EMIT text(listing, true);
                }
                // Default buttons are sent, since this search reads no bio or image.
                Q_EMIT buttons(CallbookButtons());
                Q_EMIT finished();
            });
    });
}

} // namespace qv
