/*
 * Both constructors open the connection at once, and the client exists only when BaglantiAc
 * succeeds, so client() throws instead of handing out an unopened one.
 */
#include "core/ScopedCall.h"

#include "core/utils.h"
#include "kit/net/Connection.h"

#include <stdexcept>

ScopedCall::ScopedCall(std::unique_ptr<kit::Connection> own, int uyar)
    : m_own(std::move(own))
    , m_connection(*m_own) {
    open(uyar);
}

ScopedCall::ScopedCall(kit::Connection& connection, int uyar)
    : m_connection(connection) {
    open(uyar);
}

void ScopedCall::open(int uyar) {
    if (BaglantiAc(m_connection, uyar)) m_client = std::make_unique<TServerMethods1Client>(m_connection);
}

ScopedCall::~ScopedCall() {
    // The client goes before its connection is closed.
    m_client.reset();
    m_connection.close();
}

TServerMethods1Client& ScopedCall::client() const {
    if (!m_client) throw std::logic_error("ScopedCall: the connection is not open");
    return *m_client;
}
