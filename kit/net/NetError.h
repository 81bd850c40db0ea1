#pragma once

#include <QString>
#include <stdexcept>

namespace kit {

// Everything that can go wrong with a remote call. what() is the text the user sees
// (UTF-8): the server's own text for Remote, our Turkish description otherwise.
class NetError : public std::runtime_error {
public:
    enum class Kind {
        Connect,   // the connection could not be opened
        Transport, // the connection broke or timed out during a call, or a proxy lost the server
        Remote,    // the server answered with an error of its own
        Reply,     // the reply was malformed, truncated, too large or of the wrong kind
        Request    // a value could not be written into a request
    };

    NetError(Kind kind, const QString& text)
        : std::runtime_error(text.toStdString())
        , m_kind(kind) {}

    Kind kind() const { return m_kind; }
    // The line is gone (not opened, broken or timed out): any further call on it fails too.
    bool lineIsGone() const { return m_kind == Kind::Connect || m_kind == Kind::Transport; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    Kind m_kind;
};

} // namespace kit
