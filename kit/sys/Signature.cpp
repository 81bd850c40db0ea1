/*
 * Forwards each signature operation to a function exported by the transport module. The function
 * is resolved by name through RuntimeModule and called through the pointer type declared here,
 * which must match the module's definition.
 */
#include "kit/sys/Signature.h"

#include "kit/sys/RuntimeModule.h"

#include <stdexcept>

namespace kit {

namespace {
// The transport module's function, or a refusal with the reason.
QFunctionPointer entry(const char* symbol) {
    QString error;
    const QFunctionPointer function = RuntimeModule::resolve(RuntimeModule::kTransport, symbol, &error);
    // A module that cannot be loaded, belongs to another ABI or lacks the symbol becomes an
    // exception carrying the user-facing reason.
    if (!function) throw std::runtime_error(error.toStdString());
    return function;
}

void check(const QString& error) {
    if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
}
} // namespace

Signature::KeyPair Signature::generate() {
    using Generate = void (*)(KeyPair&, QString&);
    KeyPair pair;
    QString error;
    reinterpret_cast<Generate>(entry("kelvar_signature_generate"))(pair, error);
    check(error);
    return pair;
}

QByteArray Signature::sign(const QByteArray& privatePem, const QByteArray& data) {
    using Sign = void (*)(const QByteArray&, const QByteArray&, QByteArray&, QString&);
    QByteArray signature;
    QString error;
    reinterpret_cast<Sign>(entry("kelvar_signature_sign"))(privatePem, data, signature, error);
    check(error);
    return signature;
}

bool Signature::verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature) {
    using Verify = bool (*)(const QByteArray&, const QByteArray&, const QByteArray&);
    // verify has no error out-parameter, so only a failed resolution throws; every other outcome
    // is the module's own boolean.
    return reinterpret_cast<Verify>(entry("kelvar_signature_verify"))(publicKey, data, signature);
}

} // namespace kit
