#pragma once

#include "kit/sys/Signature.h"

namespace kit {

// Signature's work on OpenSSL, in the transport module.
class OpenSslSignature {
public:
    static Signature::KeyPair generate(); // throws std::runtime_error (Turkish)
    static QByteArray sign(const QByteArray& privatePem, const QByteArray& data); // the same
    static bool verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature);
};

} // namespace kit
