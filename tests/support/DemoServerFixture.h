#pragma once

#include "app/Unit1.h"
#include "appserver/AppServer.h"
#include "kit/net/Connection.h"
#include "kit/ui/CountTabWidget.h"
#include "server/proxim.h"
#include "tests/support/FakePlatform.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <future>
#include <memory>

class ClientContext;
class QLineEdit;
class RemoteCalls;
class Screen;

// The shared fixture of the screen tests: the real application server in this process
// (a temporary database with a small demo catalogue, free ports), the deployment pointed
// at it, the scripted platform, and a main window logged in through the login window as
// a person does it. direct() calls the server on a connection of the test's own, to see
// what it holds.
class DemoServerFixture {
public:
    explicit DemoServerFixture(int demoParts = 400);
    ~DemoServerFixture();

    AppServer& server() { return *m_server; }
    Faults& faults() { return m_server->faults(); }
    FakePlatform& platform() { return *m_platform; }

    // This workstation's identifier registered to another account (the demo dealer's by default).
    void registerWorkstationTo(const QString& user);
    // A new main window: the name and password typed into the login window and "Giriş"
    // clicked; shown at size once the start-up loads are done. Null when the login failed
    // (a login window still open after a while is closed).
    TForm1* login(const QString& name = QStringLiteral("BAYI"),
                  const QString& password = QStringLiteral("KELVAR1"), QSize size = QSize(1400, 800));
    // The same, with the window's remote calls sent to another port (a proxy of the test's).
    TForm1* loginThrough(int port, const QString& name = QStringLiteral("BAYI"),
                         const QString& password = QStringLiteral("KELVAR1"));
    // The customer a representative's login picks in the customer selection (its code);
    // empty: the first one listed.
    void setCustomerToPick(const QString& carikod) { m_customer = carikod; }
    // Whether login() closes the opening advertisements (it does unless told otherwise).
    void setCloseAdvertisements(bool close) { m_closeAdvertisements = close; }
    void closeWindow(); // the window goes (its screens with it)
    TForm1& window() { return *m_window; }

    template <class S>
    S& screen() const {
        S* found = static_cast<S*>(findScreenWidget(S::staticMetaObject));
        if (!found) throw std::runtime_error("no such screen");
        return *found;
    }
    kit::CountTabWidget& tabs() const;
    QLineEdit& searchEdit() const;
    QString caption(const Screen& screen) const; // the text on the screen's tab
    // Brings the screen's tab to the front with a click on the tab bar.
    void clickTab(const Screen& screen);

    // On a thread of its own, waited for here: the client refuses network calls on the GUI
    // thread, and a test's own look at the server is no exception.
    template <class F>
    auto direct(F&& call) {
        const int port = m_server->port();
        return std::async(std::launch::async,
                          [&call, port] {
                              kit::Connection connection;
                              connection.setHostName(QStringLiteral("127.0.0.1"));
                              connection.setPort(QString::number(port));
                              connection.open();
                              TServerMethods1Client client(connection);
                              return call(client);
                          })
            .get();
    }
    // The client's calls of a window have all ended (its busy indicator stopped).
    static bool idle(const RemoteCalls& calls, int timeoutMs = 20000);
    // The login record of the account this workstation is registered to.
    TSonucBilgisi account();
    // A client context with that record for a window tested on its own, on the server or
    // on another port (a proxy's).
    std::shared_ptr<ClientContext> context(int port = 0);
    int lastOutboxId(); // the newest mail or request the server keeps; 0 when none
    void emptyBasket(); // the demo dealer's basket starts with lines of its own

private:
    QWidget* findScreenWidget(const QMetaObject& type) const;
    bool isRepresentative(const QString& user);

    QTemporaryDir m_dir;
    std::unique_ptr<AppServer> m_server;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<TForm1> m_window;
    QString m_customer;
    bool m_closeAdvertisements = true;
};
