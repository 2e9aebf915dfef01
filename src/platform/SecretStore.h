#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// Where the program keeps passwords, API keys and upload codes: never in
// Quorvane.ini, the error log or a back-up. The program uses the desktop keyring
// when one answers, else a file only its owner can read (secrets.dat, mode 0600,
// in the program folder).
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The secret stored under key, or nothing when there is none (or it cannot be read).
    virtual std::optional<QString> get(const QString& key) = 0;
    // Stores a secret; false when it could not be stored.
    virtual bool set(const QString& key, const QString& value) = 0;
    // Removes a secret; true also when there was none.
    virtual bool remove(const QString& key) = 0;
    // "keyring", "file" or "memory": for the options dialog's note.
    virtual QString kind() const = 0;

    // A secret as text: empty when there is none.
    QString value(const QString& key) { return get(key).value_or(QString()); }

    // The store in use: chosen on first use (keyring when reachable, else file).
    static SecretStore& instance();
    // Installs another store (tests); nullptr chooses again on next use.
    static void install(std::shared_ptr<SecretStore> store);
};

// Secrets in one file of the program folder, readable by its owner only. The
// file is made with mode 0600 from the start and replaced whole on each change,
// so it is never world-readable, not even for a moment.
class FileSecretStore : public SecretStore {
public:
    // An empty path means secrets.dat in the program folder at the time of use.
    explicit FileSecretStore(QString path = {});

    std::optional<QString> get(const QString& key) override;
    bool set(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;
    QString kind() const override { return QStringLiteral("file"); }

    QString filePath() const;

    static constexpr const char* DefaultFileName = "secrets.dat";

private:
    // The stored secrets; a file that cannot be read is set aside and told
    // first. Nothing when it could not even be set aside (then nothing is written).
    std::optional<QHash<QString, QString>> load() const;
    bool save(const QHash<QString, QString>& secrets) const;

    QString path_;
};

// Secrets held only while the program runs (tests of windows that keep passwords).
class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> get(const QString& key) override;
    bool set(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;
    QString kind() const override { return QStringLiteral("memory"); }

private:
    QHash<QString, QString> secrets_;
};

} // namespace qv
