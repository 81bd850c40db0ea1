#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

// The application server's configuration (command line), shared read-only by its threads.
struct ServerSettings {
    QString databasePath;
    QString bindAddress = QStringLiteral("127.0.0.1");
    int port = 9090;
    int webPort = 9091;
    int demoParts = 50000;
    int demoStatementRows = 3000; // the statement of the large demo dealer
    int expectVersion = 6;
    int callDeadlineMs = 15000; // a call's statements are interrupted after this
    // Rows a catalogue search returns at most: a dealer narrows a search that finds more;
    // a thousand rows are about 350 kB on a dealer's line, twenty thousand 7 MB.
    int searchRows = 1000;
    // A remote call's whole request at most. The largest a client sends is a quick order of
    // 5,000 codes of 100 characters, every character escaped (about 3 MB); anything larger
    // is refused (413) without being kept in memory.
    std::size_t maxRequestBytes = std::size_t(4) << 20;
    // The update package: the demo's, signed at start with this Ed25519 private key (PEM
    // file), or a distributor's folder holding KelvarSetup.exe and its KelvarSetup.exe.sig.
    QString updateKeyPath;
    QString updateDir;
    // Proxies in front of the server whose X-Forwarded-For names the caller (CallerAddress).
    QStringList trustedProxies;
    // The demo card-payment page (/velmira.html), which charges no card: on for the demo
    // and the tests; a deployment that takes payments elsewhere switches it off.
    bool paymentPage = true;
    QString ownWorkstation;  // registered to the demo dealer in a new database
    quint32 seed = 20261212; // demo data
};
