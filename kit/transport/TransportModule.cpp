// The remote calls' HTTP client (cpp-httplib) and the update's signatures (OpenSSL) in a
// module of their own, so that programs load those libraries only with their first
// connection or signature, not at start.
#include "kit/sys/RuntimeModule.h"
#include "kit/transport/HttplibChannel.h"
#include "kit/transport/OpenSslSignature.h"

#include <stdexcept>

KELVAR_MODULE_ABI

extern "C" Q_DECL_EXPORT kit::HttpChannel* kelvar_http_channel(const kit::HttpChannel::Settings& settings) {
    return new kit::HttplibChannel(settings);
}

extern "C" Q_DECL_EXPORT void kelvar_signature_generate(kit::Signature::KeyPair& pair, QString& error) {
    try {
        pair = kit::OpenSslSignature::generate();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
}

extern "C" Q_DECL_EXPORT void kelvar_signature_sign(const QByteArray& privatePem, const QByteArray& data,
                                                    QByteArray& signature, QString& error) {
    try {
        signature = kit::OpenSslSignature::sign(privatePem, data);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
}

extern "C" Q_DECL_EXPORT bool kelvar_signature_verify(const QByteArray& publicKey, const QByteArray& data,
                                                      const QByteArray& signature) {
    return kit::OpenSslSignature::verify(publicKey, data, signature);
}
