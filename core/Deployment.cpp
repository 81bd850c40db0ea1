/*
 * Keeps one process-wide Deployment in a function-local optional. current() fills it lazily from
 * the generated constants through builtIn(), and install() replaces it outright. The address
 * helpers only join the host fields with fixed paths. configure() copies the port and the
 * interactive time-outs onto a connection; the report time-out is left to the calls that set it
 * themselves.
 */
#include "core/Deployment.h"

#include "kelvar_config.h"
#include "kit/net/Connection.h"

#include <optional>

namespace {
// A function-local static, so it is created on first use and stays empty until current() or
// install() fills it.
std::optional<Deployment>& installed() {
    static std::optional<Deployment> deployment;
    return deployment;
}
} // namespace

QString Deployment::webBase() const {
    return QStringLiteral("http://") + webHost + QLatin1Char('/');
}

QString Deployment::pictureBase() const {
    return webBase() + QStringLiteral("resimgoster.ashx?id=");
}

QString Deployment::echoAddress() const {
    return QStringLiteral("http://") + echoHost + QStringLiteral("/ip");
}

QString Deployment::updateAddress() const {
    return QStringLiteral("http://") + updateHost + QStringLiteral("/exe/") + setupFile;
}

QString Deployment::signatureAddress() const {
    return updateAddress() + QStringLiteral(".sig");
}

void Deployment::configure(kit::Connection& connection) const {
    connection.setPort(serverPort);
    connection.setConnectTimeoutMs(connectTimeoutMs);
    connection.setReadTimeoutMs(callTimeoutMs);
}

Deployment Deployment::builtIn() {
    namespace c = kelvar::config;
    Deployment d;
    d.serverHost = c::kServerHost;
    d.serverPort = c::kServerPort;
    d.webHost = c::kWebHost;
    d.paymentBase = c::kPaymentBase;
    d.webSiteName = c::kWebSiteName;
    d.echoHost = c::kEchoHost;
    d.updateHost = c::kUpdateHost;
    d.setupFile = c::kSetupFile;
    // The constant holds Base64 text; the key is stored as the raw bytes it decodes to.
    d.updatePublicKey = QByteArray::fromBase64(c::kUpdatePublicKey.toLatin1());
    d.styleName = c::kStyleName;
    d.firmAddress = c::kFirmAddress;
    d.clientVersion = c::kClientVersion;
    d.connectTimeoutMs = c::kConnectTimeoutMs;
    d.callTimeoutMs = c::kCallTimeoutMs;
    d.reportTimeoutMs = c::kReportTimeoutMs;
    d.sharedDiskSerials = c::kSharedDiskSerials;
    d.sharedWorkstationId = c::kSharedWorkstationId;
    return d;
}

const Deployment& Deployment::current() {
    // An install() before the first current() means the built-in constants are never read. A later
    // install() assigns into the same optional, so references handed out earlier see the new
    // values.
    if (!installed()) installed() = builtIn();
    return *installed();
}

void Deployment::install(const Deployment& deployment) {
    installed() = deployment;
}
