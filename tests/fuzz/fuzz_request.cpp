// libFuzzer target for the server's request handling: any bytes as the body of a remote
// call, decoded, dispatched and answered by the real methods on a small demo database.
// Every input must end in a reply (an error reply for bad input), never in a crash.
#include "appserver/AppServer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
AppServer* server = nullptr;
QString databasePath;

void removeDatabase() {
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath + QLatin1String(suffix));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // the methods draw PDFs and pictures
    ServerSettings settings;
    settings.databasePath = QDir::temp().filePath(
        QStringLiteral("kelvar-fuzz-%1.sqlite").arg(QCoreApplication::applicationPid()));
    databasePath = settings.databasePath;
    removeDatabase();
    std::atexit(removeDatabase);
    settings.demoParts = 300;
    settings.ownWorkstation = QStringLiteral("FUZZ-PC");
    server = new AppServer(settings);
    server->prepareDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [status, body] =
        server->remote().handle(std::string(reinterpret_cast<const char*>(data), size));
    if (status == 200 ? body.rfind("{\"result\":[", 0) != 0 : body.rfind("{\"error\":", 0) != 0) std::abort();
    return 0;
}
