#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace kit {
class Connection;
}

// Where this build finds its servers, and the firm's own texts. Built from the generated
// deployment constants; tests install their own (servers on free ports).
class Deployment {
public:
    QString serverHost; // application server
    QString serverPort;
    int connectTimeoutMs = 0; // opening a connection
    int callTimeoutMs = 0;    // an interactive remote call's reply
    int reportTimeoutMs = 0;  // a long report's reply (CallOptions::readTimeoutMs)
    QString webHost;          // web server: pictures, request and payment pages, the web site
    QString paymentBase;      // the card-payment page's base address, "https://host/" (ends with "/")
    QString webSiteName;      // shown in the main menu
    QString echoHost;         // public-address echo
    QString updateHost;       // update download
    QString setupFile;
    QByteArray updatePublicKey; // Ed25519, 32 raw bytes: the setup program's signature is checked with it
    QString styleName;
    QString firmAddress; // postal address, phones and e-mail, one per line
    int clientVersion = 0;
    QStringList sharedDiskSerials; // disk serials several workstations share ...
    QString sharedWorkstationId;   // ... and the one identifier they all map to

    QString webBase() const;          // "http://" + web host + "/"
    QString pictureBase() const;      // web base + "resimgoster.ashx?id="
    QString echoAddress() const;      // "http://" + echo host + "/ip"
    QString updateAddress() const;    // "http://" + update host + "/exe/" + setup file
    QString signatureAddress() const; // the update address + ".sig": its detached signature

    // The application server's port and time-outs (the interactive call's) on a connection (the host comes
    // from the login: SunucuAdi).
    void configure(kit::Connection& connection) const;

    static Deployment builtIn();
    static const Deployment& current();
    static void install(const Deployment& deployment); // tests; GUI thread, before any use
};
