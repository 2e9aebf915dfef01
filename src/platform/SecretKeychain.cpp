#include "platform/SecretKeychain.h"

#if __has_include(<qt6keychain/keychain.h>)
#include <qt6keychain/keychain.h>
#define QV_HAVE_KEYCHAIN 1
#endif

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace qv {

#ifdef QV_HAVE_KEYCHAIN

namespace {

// A keyring that does not answer within this time counts as unreachable.
constexpr int JobTimeoutMs = 10000;

// Runs a QtKeychain job to its end in a nested event loop. Returns false on
// time-out (the job is then left to delete itself).
bool runJob(QKeychain::Job* job)
{
    bool done = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job->start();
    if (!done) {
        QTimer::singleShot(JobTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
    }
    return done;
}

template <typename JobType>
std::unique_ptr<JobType, void (*)(JobType*)> makeJob(const QString& service, const QString& key)
{
    auto* job = new JobType(service);
    job->setAutoDelete(false);
    // Never fall back to QSettings: that would write the secret in clear.
    job->setInsecureFallback(false);
    job->setKey(key);
    return {job, [](JobType* j) {
                if (j->autoDelete())
                    return; // a job that timed out deletes itself when it ends
                j->deleteLater();
            }};
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

bool KeychainSecretStore::builtIn() { return true; }

std::optional<QString> KeychainSecretStore::get(const QString& key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
    if (!runJob(job.get()) || job->error() != QKeychain::NoError)
        return std::nullopt;
    return job->textData();
}

bool KeychainSecretStore::set(const QString& key, const QString& value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
    job->setTextData(value);
    return runJob(job.get()) && job->error() == QKeychain::NoError;
}

bool KeychainSecretStore::remove(const QString& key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
    if (!runJob(job.get()))
        return false;
    return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

bool KeychainSecretStore::reachable(const QString& service)
{
    // Without a session bus there is no Secret Service or KWallet to ask.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtimeDir.isEmpty() || !QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))))
        return false;
    auto job = makeJob<QKeychain::ReadPasswordJob>(service, QStringLiteral("quorvane-keyring-probe"));
    if (!runJob(job.get()))
        return false;
    return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

#else

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}
bool KeychainSecretStore::builtIn() { return false; }
std::optional<QString> KeychainSecretStore::get(const QString&) { return std::nullopt; }
bool KeychainSecretStore::set(const QString&, const QString&) { return false; }
bool KeychainSecretStore::remove(const QString&) { return false; }
bool KeychainSecretStore::reachable(const QString&) { return false; }

#endif

} // namespace qv
