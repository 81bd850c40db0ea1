#pragma once

#include <QByteArray>

namespace kit {

// Detached Ed25519 signatures: the update's setup program is signed by the distributor and
// checked by the client before anything runs. Keys: the private one in PEM, the public one
// as its 32 raw bytes. The work (OpenSSL) is in the transport module.
class Signature {
public:
    struct KeyPair {
        QByteArray privatePem;
        QByteArray publicKey;
    };
    // All three throw std::runtime_error (Turkish) when the transport module cannot be loaded;
    // sign also for a key that is not an Ed25519 private key.
    static KeyPair generate();
    static QByteArray sign(const QByteArray& privatePem, const QByteArray& data);
    // False for a wrong, malformed or missing signature or key.
    static bool verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature);
};

} // namespace kit
