#pragma once

#include "platform/SecretStore.h"

namespace qv {

// The desktop keyring (Secret Service or KWallet) through QtKeychain. Its jobs
// are asynchronous; each call here waits for its job in a nested event loop, so
// events of other windows may run meanwhile.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Quorvane"));

    std::optional<QString> get(const QString& key) override;
    bool set(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;
    QString kind() const override { return QStringLiteral("keyring"); }

    // True when QtKeychain is built in and a keyring answers a read.
    static bool reachable(const QString& service = QStringLiteral("Quorvane"));
    // True when the program was built with QtKeychain.
    static bool builtIn();

private:
    QString service_;
};

} // namespace qv
