#pragma once

#include "kit/sys/Signature.h"
#include "server/TSonucBilgisi.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>

class TestHttpServer;

// A stand-in for the distributor's servers in one: the application server's login call
// (BuyukGetir answers with the record set here), the public-address echo and the update
// download. Installs a deployment that points the client at it.
class LoginFixture {
public:
    LoginFixture();
    ~LoginFixture();

    TSonucBilgisi hesap() const;
    void setHesap(const TSonucBilgisi& hesap);
    // An account as the server sends it for a registered, active workstation.
    static TSonucBilgisi bayi(int musteriTipi = 3);

    std::atomic_int echoStatus{200};            // the echo's HTTP status; the body is the address
    std::atomic_bool echoEmpty{false};          // the echo answers with an empty body
    std::atomic_bool echoDownAfterLogin{false}; // 503 once BuyukGetir has been asked
    enum class Login { Record, Error, Null };
    std::atomic<Login> loginReply{Login::Record}; // what BuyukGetir answers
    std::atomic_int updateDelayMs{0};             // before the update download answers
    std::atomic_int updateStatus{200};            // the update download's status
    std::atomic_int updateGets{0};
    std::atomic_int loginCalls{0};
    QByteArray updateBody = "#!/bin/sh\necho kuruldu\n";
    // The update's signature: by the key the deployment trusts, by another key, or none.
    enum class Signed { Valid, OtherKey, Missing };
    std::atomic<Signed> updateSigned{Signed::Valid};
    static inline const QString kAdres = QStringLiteral("203.0.113.7");
    int port() const;
    // Types the name and password into the login window once it is up, then clicks "Giriş".
    static void answerLogin(const QString& name, const QString& password);

private:
    mutable QMutex m_mutex;
    TSonucBilgisi m_hesap;
    kit::Signature::KeyPair m_key = kit::Signature::generate();   // the deployment trusts this one
    kit::Signature::KeyPair m_other = kit::Signature::generate(); // and not this one
    std::unique_ptr<TestHttpServer> m_server;
};
