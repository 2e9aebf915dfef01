/*
 * Holds the program's one secret store and implements the file and in-memory stores. instance()
 * picks a store on first call: the keyring when a probe read answers, else the file store.
 * install() replaces it. The file store has no cache: get, set and remove each read the whole file
 * through load(), and set and remove change the hash and write it back whole through save().
 * save() writes a fresh owner-only temporary file and renames it over the old one. load() gives
 * nothing only when an unreadable file could not be moved aside, and set and remove then refuse to
 * write.
 */
#include "platform/SecretStore.h"

#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/SecretKeychain.h"

#include <QDateTime>
#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// A function-local static, so it starts empty on first call and is shared by instance() and
// install().
std::shared_ptr<SecretStore>& installed()
{
    static std::shared_ptr<SecretStore> store;
    return store;
}

// write() may take fewer bytes than asked, so this loops until all are written; an interrupted
// call (EINTR) is retried, and any other failure returns false, perhaps after part of the data was
// written.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

SecretStore& SecretStore::instance()
{
    auto& s = installed();
    // The choice is made once and kept until install(nullptr) clears it, because the keyring probe
    // may wait up to its time-out in a nested event loop.
    if (!s) {
        if (KeychainSecretStore::reachable())
            s = std::make_shared<KeychainSecretStore>();
        else
            s = std::make_shared<FileSecretStore>();
    }
    return *s;
}

void SecretStore::install(std::shared_ptr<SecretStore> store)
{
    installed() = std::move(store);
}

FileSecretStore::FileSecretStore(QString path) : path_(std::move(path)) {}

QString FileSecretStore::filePath() const
{
    // The default path is worked out at each call, so a program folder set after construction is
    // used.
    return path_.isEmpty() ? ProgramFolder::path(QString::fromLatin1(DefaultFileName)) : path_;
}

std::optional<QHash<QString, QString>> FileSecretStore::load() const
{
    QHash<QString, QString> secrets;
    const QString path = filePath();
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // A failed stat, such as for a file not yet made, counts as an empty store; the first set()
    // then creates the file.
    if (::stat(native.constData(), &st) != 0)
        return secrets;
    // A copy restored by hand may have come back readable by others: close it again.
    if ((st.st_mode & 077) != 0)
        ::chmod(native.constData(), S_IRUSR | S_IWUSR);
    QFile f(path);
    QJsonParseError parse{};
    QJsonDocument doc;
    const bool opened = f.open(QIODevice::ReadOnly);
    if (opened) {
        const QByteArray bytes = f.readAll();
        // A file holding only whitespace is treated as empty, not as unreadable.
        if (bytes.trimmed().isEmpty())
            return secrets;
        doc = QJsonDocument::fromJson(bytes, &parse);
    }
    if (!opened || parse.error != QJsonParseError::NoError || !doc.isObject()) {
        // The secrets in it are not lost by the next write: the file is set aside
        // for the operator, and only then is a new one begun.
        const QString aside = path + QStringLiteral(".unreadable-")
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
        f.close();
        const bool moved = ::rename(native.constData(), QFile::encodeName(aside).constData()) == 0;
        Prompter::instance().message(
            QStringLiteral("The secret store ") + QDir::toNativeSeparators(path) + QStringLiteral(" could not be read")
                + (moved ? QStringLiteral(". It was kept as ") + QDir::toNativeSeparators(aside)
                               + QStringLiteral("; passwords and keys must be entered again.")
                         : QStringLiteral(" and could not be set aside; nothing was written to it.")),
            QStringLiteral("Quorvane"), QMessageBox::Ok, QMessageBox::Warning);
        // When the rename fails, returning nothing makes set and remove write nothing over the
        // file that could not be read.
        if (!moved)
            return std::nullopt;
        return secrets;
    }
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it)
        secrets.insert(it.key(), it.value().toString());
    return secrets;
}

bool FileSecretStore::save(const QHash<QString, QString>& secrets) const
{
    QJsonObject obj;
    for (auto it = secrets.begin(); it != secrets.end(); ++it)
        obj.insert(it.key(), it.value());
    const QByteArray bytes = QJsonDocument(obj).toJson(QJsonDocument::Indented);

    const QString path = filePath();
    const QByteArray target = QFile::encodeName(path);
    // The temporary file sits beside the target, so the rename replaces the target in one step and
    // readers see the old file or the new one, never half of it.
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".new"));
    ::unlink(temp.constData());
    // Made 0600 by open() itself: the secrets are never in a file others can read.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // fchmod makes the mode exactly 0600 whatever the umask, and fsync puts the bytes on disk
    // before the rename makes them the store.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() runs even after an earlier failure, and a failed close also fails the save.
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.constData(), target.constData()) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

std::optional<QString> FileSecretStore::get(const QString& key)
{
    const auto secrets = load();
    if (!secrets)
        return std::nullopt;
    const auto it = secrets->constFind(key);
    if (it == secrets->constEnd())
        return std::nullopt;
    return *it;
}

bool FileSecretStore::set(const QString& key, const QString& value)
{
    auto secrets = load();
    if (!secrets)
        return false;
    secrets->insert(key, value);
    return save(*secrets);
}

bool FileSecretStore::remove(const QString& key)
{
    auto secrets = load();
    if (!secrets)
        return false;
    // A key that is not there needs no write and still counts as success.
    if (!secrets->remove(key))
        return true;
    return save(*secrets);
}

std::optional<QString> MemorySecretStore::get(const QString& key)
{
    const auto it = secrets_.constFind(key);
    if (it == secrets_.constEnd())
        return std::nullopt;
    return *it;
}

bool MemorySecretStore::set(const QString& key, const QString& value)
{
    secrets_.insert(key, value);
    return true;
}

bool MemorySecretStore::remove(const QString& key)
{
    secrets_.remove(key);
    return true;
}

} // namespace qv
