#pragma once

#include <QByteArray>

namespace kit {

// Detached Ed25519 signatures (OpenSSL): the update's setup program is signed by the
// distributor and checked by the client before anything runs. Keys: the private one in
// PEM, the public one as its 32 raw bytes.
class Signature {
public:
    struct KeyPair {
        QByteArray privatePem;
        QByteArray publicKey;
    };
    static KeyPair generate();
    // Throws std::runtime_error (Turkish) for a key that is not an Ed25519 private key.
    static QByteArray sign(const QByteArray& privatePem, const QByteArray& data);
    // False for a wrong, malformed or missing signature or key.
    static bool verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature);
};

} // namespace kit
