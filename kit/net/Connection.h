#pragma once

#include "kit/net/HttpChannel.h"
#include "kit/net/WireLimits.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace kit {

// A connection to the application server: host, port and context path, opened by
// establishing the TCP connection (with a time-out), closed by closing it. A remote call
// runs over the open connection. A connection belongs to one thread at a time; work on
// another thread takes a CloneConnection(); abort() alone may come from any thread. A new
// connection has the protocol's port and plain time-outs; the client sets its deployment's
// (Deployment::configure).
//
// The thread that draws the windows never waits on the network: in debug builds a program
// with a GUI refuses open() and call() there with GuiThreadCall, so a call that slipped off
// the client's one road to the server fails its test instead of freezing a window.
class Connection {
public:
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultReadTimeoutMs = 120000;

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& hostName() const { return m_hostName; }
    void setHostName(const QString& hostName);
    const QString& port() const { return m_port; }
    void setPort(const QString& port);
    const QString& contextPath() const { return m_contextPath; } // "datasnap/"
    int connectTimeoutMs() const { return m_connectTimeoutMs; }
    void setConnectTimeoutMs(int ms);
    int readTimeoutMs() const { return m_readTimeoutMs; }
    void setReadTimeoutMs(int ms);
    const WireLimits& limits() const { return m_limits; }
    void setLimits(const WireLimits& limits) { m_limits = limits; }

    void open(); // throws NetError(Connect) with the reason
    void close();
    bool isOpen() const;
    // Gives up from another thread: a call waiting for its reply ends at once with
    // NetError(Transport), and every later open() or call() is refused. A connect under
    // way ends by its own time-out.
    void abort();

    // A new, closed connection with the same parameters and a socket of its own.
    std::unique_ptr<Connection> CloneConnection() const;

    // POSTs one request body to <context path>call, with the call's own headers if any, and
    // returns the body of a 200 reply.
    // Throws NetError: Remote with the server's text for an error reply, Transport when
    // the connection breaks or times out, Reply when the reply is too large.
    std::string call(const std::string& requestBody, const HttpChannel::Headers& headers = {});

    // Whether open() and call() refuse the calling thread (the GUI thread of a debug build).
    static bool refusesThisThread();

private:
    QString address() const;
    void refuseGuiThread(const char* what) const;

    QString m_hostName;
    QString m_port;
    QString m_contextPath;
    int m_connectTimeoutMs;
    int m_readTimeoutMs;
    WireLimits m_limits;
    std::unique_ptr<HttpChannel> m_channel; // cpp-httplib, in the transport module
    mutable std::mutex m_channelMutex;      // m_channel's replacement against abort() from another thread
    std::atomic_bool m_aborted{false};
};

// A remote call made on the thread that draws the windows: a fault of the program, not of
// the line.
class GuiThreadCall : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace kit
