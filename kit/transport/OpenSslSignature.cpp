/*
 * Ed25519 keys and signatures through OpenSSL's EVP interface. generate keeps the private key as
 * PEM text and the public key as its raw bytes; sign reads that PEM back to sign data; verify
 * rebuilds a key from the raw bytes. Each OpenSSL object sits in a unique_ptr with its free
 * function, so a throw from fail() releases what was made so far. generate and sign report failure
 * by exception, verify only by returning false.
 */
#include "kit/transport/OpenSslSignature.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <stdexcept>

namespace kit {

namespace {
// Ed25519's fixed sizes: a 32-byte public key and a 64-byte signature; the buffers below are sized
// to these.
constexpr std::size_t kPublicKeySize = 32;
constexpr std::size_t kSignatureSize = 64;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(what);
}

const unsigned char* bytes(const QByteArray& a) {
    return reinterpret_cast<const unsigned char*>(a.constData());
}
} // namespace

Signature::KeyPair OpenSslSignature::generate() {
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1)
        fail("İmza anahtarı üretilemedi");
    Key key(made, &EVP_PKEY_free);
    Signature::KeyPair pair;
    Bio out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        fail("İmza anahtarı yazılamadı");
    char* pem = nullptr;
    // BIO_get_mem_data points into the BIO's own buffer, so the bytes are copied into the
    // QByteArray before out is freed on return.
    const long size = BIO_get_mem_data(out.get(), &pem);
    pair.privatePem = QByteArray(pem, int(size));
    // length is in and out: OpenSSL reads the buffer size from it and writes back the number of
    // bytes it wrote.
    std::size_t length = kPublicKeySize;
    pair.publicKey.resize(int(kPublicKeySize));
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                                    &length) != 1)
        fail("İmza anahtarı yazılamadı");
    return pair;
}

QByteArray OpenSslSignature::sign(const QByteArray& privatePem, const QByteArray& data) {
    Bio in(BIO_new_mem_buf(privatePem.constData(), int(privatePem.size())), &BIO_free);
    Key key(in ? PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // A readable PEM holding another key type is refused here, before any signing is tried.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
        fail("Geçerli bir Ed25519 özel anahtarı değil");
    Context ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray signature(int(kSignatureSize), '\0');
    std::size_t length = kSignatureSize;
    // Ed25519 signs the whole message in one pass, so no digest is given and all the data goes to
    // a single EVP_DigestSign call.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytes(data),
                       std::size_t(data.size())) != 1)
        fail("İmzalanamadı");
    return signature;
}

bool OpenSslSignature::verify(const QByteArray& publicKey, const QByteArray& data,
                              const QByteArray& signature) {
    // Wrong sizes give false before any OpenSSL call: a 33-byte key or a 63-byte signature never
    // reaches the library.
    if (publicKey.size() != int(kPublicKeySize) || signature.size() != int(kSignatureSize)) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), kPublicKeySize),
            &EVP_PKEY_free);
    Context ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return key && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), bytes(signature), kSignatureSize, bytes(data),
                            std::size_t(data.size())) == 1;
}

} // namespace kit
