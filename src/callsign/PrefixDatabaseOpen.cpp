#include "callsign/PrefixDatabaseOpen.h"

#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixFiles.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixState.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <future>
#include <optional>

namespace qv {

namespace {

QString versionLabel(int fieldCount, const QString& current)
{
    if (fieldCount == 0)
        return QStringLiteral("NONE");
    if (fieldCount == 1 || fieldCount == 2)
        return QStringLiteral("OLD");
    if (fieldCount == 28)
        return QStringLiteral("3");
    if (fieldCount == 30)
        return QStringLiteral("4");
    if (fieldCount > 32)
        return QStringLiteral("5");
    return current;
}

void logOpenStep(int step, const QString& description)
{
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("Sub_Initiateprefix ") + QString::number(step), 0, description);
}

// The database read and its table sorted: the part of an opening that needs
// no window, the settings or the error log, so it can run on a thread of its own.
struct PrefixRead {
    PrefixDatabaseContent content;
    std::shared_ptr<PrefixTable> table;
    bool ok = false;
    double errorNumber = 0;
    QString error;
};

PrefixRead readPrefixFile(const QString& path)
{
    PrefixRead r;
    try {
        r.content = readPrefixDatabaseQuietly(path);
        const bool current = r.content.fieldCount == 30;
        r.table = std::make_shared<PrefixTable>(std::move(r.content.records),
                                                current ? PrefixTable::Order::Full : PrefixTable::Order::PxAndDate);
        r.content.records.clear();
        r.ok = true;
    } catch (const QvError& e) {
        r.errorNumber = e.number();
        r.error = e.description();
    } catch (const std::exception& e) {
        r.error = QString::fromLocal8Bit(e.what());
    }
    return r;
}

// Puts a read in place: the recordset, the counters of the information window,
// and the operator told of an old database. False (with why) when the read failed.
bool applyPrefixRead(PrefixRead& read, QString* why)
{
    PrefixState& st = prefixState();
    PrefixInformation& info = prefixInformation();
    ErrorTrap trap(QStringLiteral("Sub_Initiateprefix "));
    trap.step(2);
    const bool ok = trap.run([&] {
        if (!read.ok)
            throw QvError(read.errorNumber, read.error);
        PrefixDatabaseContent& content = read.content;
        logPrefixIssueFailure(content);
        st.PrefixFieldCount = qint16(content.fieldCount);
        info.lblVersion = versionLabel(content.fieldCount, info.lblVersion);
        info.lblUserEntries = QString::number(content.userCount);
        if (content.hasIssueTable) {
            if (content.hasIssueRecord) {
                info.lblUpdateNumber = QStringLiteral("%1").arg(content.issueNr, 3, 10, QLatin1Char('0'));
                info.lblDateUpdated = content.releaseDate;
            }
        } else {
            info.lblUpdateNumber = QStringLiteral("000");
            info.lblDateUpdated = QStringLiteral("Required");
            info.lblVersion = QStringLiteral("Out of Date");
        }
        info.lblMasterEntries = QString::number(content.masterCount);
        const bool current = content.fieldCount == 30;
        st.PrefixRecordset = std::move(read.table);
        if (!current) {
            Prompter::instance().message(QStringLiteral(
                "INCORRECT PREFIX DATABASE FOR THIS QUORVANE VERSION, REINSTALL OR DOWNLOAD LATEST PREFIX UPDATE"));
        }
        info.lblEntries = QString::number(info.lblMasterEntries.toLongLong() + info.lblUserEntries.toLongLong());
        info.notify();
    });
    if (!ok)
        *why = trap.errorDescription();
    return ok;
}

// One attempt at opening; false when the file is missing or cannot be read as
// a prefix database. A read made already (off the window thread) is used as it is.
bool openOnce(QString* why, std::optional<PrefixRead> made = std::nullopt)
{
    const QString path = livePrefixPath();
    if (!made && !QFileInfo::exists(path)) {
        *why = QStringLiteral("%1 is missing.").arg(path);
        return false;
    }
    prefixState().display.enablePrefixAuto(true);
    PrefixRead read = made ? std::move(*made) : readPrefixFile(path);
    return applyPrefixRead(read, why);
}

// The opening with its one repair: a bad or missing file is moved aside and
// replaced by the template, then opened again.
void openWithRepair(std::optional<PrefixRead> made)
{
    PrefixState& st = prefixState();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QString why;
        if (openOnce(&why, attempt == 1 ? std::move(made) : std::nullopt))
            return;

        if (attempt == 1) {
            Prompter::instance().message(QStringLiteral(" BAD or MISSING PREFIX DATABASE - REPLACING BAD FILE"));
            st.PrefixDatabaseReady = false;
            const QString live = livePrefixPath();
            // Moved aside, not deleted: the file may still be of use to someone.
            if (QFileInfo::exists(live) && movePrefixFileAside(live).isEmpty()) {
                logOpenStep(27, QStringLiteral("%1 cannot be moved aside: %2").arg(live, why));
                continue;
            }
            if (QFileInfo::exists(prefixTemplatePath())) {
                QString error;
                if (!installPrefixTemplate(&error))
                    logOpenStep(26, error);
                st.PrefixDatabaseReady = true;
                continue;
            }
            prefixState().display.enablePrefixAuto(false);
            st.PrefixFieldCount = 0;
            st.PrefixRecordset.reset();
            Prompter::instance().message(
                QStringLiteral(" PFX.TPL FILE MISSING - RE-INSTALL QUORVANE TO REPLACE MISSING FILE"));
            logOpenStep(26, why);
            return;
        }
        prefixState().display.enablePrefixAuto(false);
        Prompter::instance().message(
            QStringLiteral("QUORVANE ENCOUNTERED A PROBLEM WITH THE PREFIX DATABASE ") + QStringLiteral("\r\n")
            + QStringLiteral("RE-INSTALL QUORVANE"));
        logOpenStep(27, why);
    }
}

// The read under way on its own thread, started by Initiateprefix, and the
// file it reads.
struct PendingPrefixRead {
    std::shared_future<PrefixRead> read;
    QString path;
    // Counts the reads begun: the one whose turn it is to say the table is in
    // place is the latest, never one a later opening took over from.
    quint64 generation = 0;
};

PendingPrefixRead& pendingPrefixRead()
{
    static PendingPrefixRead pending;
    return pending;
}

// A program that ends while a read is under way waits for it as its
// application object goes: the read works through Qt's SQL driver, which must
// not be taken from under it (the start no longer waits for the table).
void awaitPrefixReadAtEnd()
{
    const PendingPrefixRead& pending = pendingPrefixRead();
    if (pending.read.valid())
        pending.read.wait();
}

} // namespace

void Initiateprefix(int waitMs)
{
    PrefixState& st = prefixState();
    // The start-up intake runs before on this same thread, so the flag is
    // normally set already; the wait only bounds the case where it failed.
    QElapsedTimer waited;
    waited.start();
    while (!st.PrefixDatabaseReady.load() && waited.elapsed() < waitMs)
        QThread::msleep(20);

    // A table from an earlier opening gives way to the new one.
    finishPrefixOpening();
    const QString path = livePrefixPath();
    if (!QFileInfo::exists(path)) {
        openWithRepair(std::nullopt);
        return;
    }
    // Reading and sorting some 30,000 records is a tenth of the start: it runs
    // beside the rest of the start and is put in place as soon as it is done,
    // or by the first look-up, which waits for it (never an empty answer).
    prefixState().display.enablePrefixAuto(true);
    qRemovePostRoutine(awaitPrefixReadAtEnd);
    qAddPostRoutine(awaitPrefixReadAtEnd);
    pendingPrefixRead().path = path;
    const quint64 generation = ++pendingPrefixRead().generation;
    pendingPrefixRead().read = std::async(std::launch::async, [path, generation] {
                              PrefixRead read = readPrefixFile(path);
                              // Put in place on the window thread (waiting there
                              // the moment until this value is handed over).
                              if (QCoreApplication* app = QCoreApplication::instance())
                                  QMetaObject::invokeMethod(
                                      app,
                                      [generation] {
                                          // A read a later opening replaced
                                          // has nothing to say: the later one
                                          // says it, once.
                                          if (generation != pendingPrefixRead().generation)
                                              return;
                                          finishPrefixOpening();
                                          // What waited for the table without
                                          // holding up the start follows now.
                                          if (const auto& then = prefixState().display.tableInPlace)
                                              then();
                                      },
                                      Qt::QueuedConnection);
                              return read;
                          }).share();
}

void finishPrefixOpening()
{
    PendingPrefixRead& pending = pendingPrefixRead();
    if (!pending.read.valid())
        return;
    std::optional<PrefixRead> read(pending.read.get());
    pending.read = {};
    // A read of another program folder's file (a start since) is of no use.
    if (pending.path != livePrefixPath())
        return;
    openWithRepair(std::move(read));
}

bool prefixReadUnderWay()
{
    const PendingPrefixRead& pending = pendingPrefixRead();
    return pending.read.valid() && pending.read.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::shared_ptr<PrefixTable> prefixTable()
{
    finishPrefixOpening();
    return prefixState().PrefixRecordset;
}

} // namespace qv
