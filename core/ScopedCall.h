#pragma once

#include "server/proxim.h"

#include <memory>

namespace kit {
class Connection;
}

// A remote call in the foreground: opens the connection with the retries of BaglantiAc,
// gives the typed client while open and closes the connection when it goes, whatever
// path leaves the scope.
//
//     ScopedCall call(context().connection());
//     if (!call) return;                 // the failure message has been shown (uyar = 1)
//     call->SepetHepsiniSil(&kopya);     // a server error throws; the connection still closes
class ScopedCall {
public:
    explicit ScopedCall(std::unique_ptr<kit::Connection> own, int uyar = 1);
    explicit ScopedCall(kit::Connection& connection, int uyar = 1); // a window's own connection
    ~ScopedCall();
    ScopedCall(const ScopedCall&) = delete;
    ScopedCall& operator=(const ScopedCall&) = delete;

    bool isOpen() const { return m_client != nullptr; }
    explicit operator bool() const { return isOpen(); }
    TServerMethods1Client& client() const; // only while open
    TServerMethods1Client* operator->() const { return &client(); }
    kit::Connection& connection() const { return m_connection; } // to open again after a broken call

private:
    void open(int uyar);

    std::unique_ptr<kit::Connection> m_own;
    kit::Connection& m_connection;
    std::unique_ptr<TServerMethods1Client> m_client;
};
