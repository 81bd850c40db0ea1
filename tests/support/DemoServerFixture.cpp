/*
 * Runs the real application server in this process on a temporary database with free ports, points
 * the installed deployment at it, and drives a main window through its login, customer selection
 * and advertisement modals as a user would. The constructor must run first: it starts the server,
 * then fills the deployment from the ports the server actually bound. login() queues modal answers
 * before FormCreate() because those windows open during it. Server-side checks go through
 * direct(), which calls off the GUI thread, and through the server's local database.
 */
#include "tests/support/DemoServerFixture.h"

#include "app/Unit1.h"
#include "app/girisformu.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "core/ClientContext.h"
#include "core/Deployment.h"
#include "core/RemoteCalls.h"
#include "core/Screen.h"
#include "core/utils.h"
#include "kit/ui/CountTabBar.h"
#include "kit/ui/CountTabWidget.h"
#include "kit/ui/DataGrid.h"
#include "promotions/acilisreklamu.h"
#include "salesrep/seccariu.h"
#include "tests/support/ModalAnswer.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

DemoServerFixture::DemoServerFixture(int demoParts) {
    ServerSettings settings;
    settings.databasePath = m_dir.filePath(QStringLiteral("demo.sqlite"));
    // Port 0 lets the server pick free ports; the deployment below reads the bound ones back, so
    // it must come after start().
    settings.port = 0;
    settings.webPort = 0;
    settings.demoParts = demoParts;
    settings.demoStatementRows = 100; // the large statement is for the benchmark
    settings.ownWorkstation = BilgisayarIdAl();
    m_server = std::make_unique<AppServer>(settings);
    m_server->start();
    Deployment d = Deployment::builtIn();
    d.serverHost = QStringLiteral("127.0.0.1");
    d.serverPort = QString::number(m_server->port());
    // The web, echo and update hosts are host:port without a scheme; only the payment base is a
    // full URL.
    d.webHost = d.echoHost = d.updateHost = QStringLiteral("127.0.0.1:%1").arg(m_server->webPort());
    d.paymentBase = QStringLiteral("http://127.0.0.1:%1/").arg(m_server->webPort());
    Deployment::install(d);
    m_platform = std::make_unique<FakePlatform>();
}

DemoServerFixture::~DemoServerFixture() {
    // The window goes before the server stops, and the previous platform and the built-in
    // deployment are restored last, so the next fixture starts from the defaults.
    closeWindow();
    m_server->stop();
    m_platform.reset();
    Deployment::install(Deployment::builtIn());
}

void DemoServerFixture::registerWorkstationTo(const QString& user) {
    Database& db = m_server->pool().local();
    Statement who = db.prepare("SELECT sirano FROM users WHERE adi = ?");
    who.bind(1, user);
    // An unknown user name throws rather than registering the workstation to nothing.
    if (!who.step()) throw std::runtime_error("no such user");
    // The upsert makes repeated registration safe: a second call moves this workstation to the new
    // user.
    db.prepare("INSERT INTO workstations (bilgisayarid, user_sirano) VALUES (?, ?) "
               "ON CONFLICT (bilgisayarid) DO UPDATE SET user_sirano = excluded.user_sirano")
        .bind(1, BilgisayarIdAl())
        .bind(2, who.int64(0))
        .run();
}

TForm1* DemoServerFixture::login(const QString& name, const QString& password, QSize size) {
    // Any earlier window is destroyed first, so only one main window exists at a time.
    closeWindow();
    m_window = std::make_unique<TForm1>();
    // The spy exists before FormCreate() so a start-up signal sent during it is not missed.
    QSignalSpy started(m_window.get(), &TForm1::baslangicBitti);
    answerNext<Tgirisform>([name, password](Tgirisform& giris) {
        auto& adi = child<QLineEdit>(giris, "adi");
        auto& sifre = child<QLineEdit>(giris, "sifre");
        // The fields are cleared first because the login window may open with text already in
        // them.
        adi.clear();
        sifre.clear();
        QTest::keyClicks(&adi, name);
        QTest::keyClicks(&sifre, password);
        QTest::mouseClick(&child<QPushButton>(giris, "Button1"), Qt::LeftButton);
        // If the login window is still open ten seconds after the click, it is rejected, and
        // login() then returns null.
        QTimer::singleShot(10000, &giris, [&giris] { giris.reject(); }); // the login failed
    });
    if (isRepresentative(name)) {
        // The customer selection comes up after the credentials: every customer listed,
        // the wanted one (or the first) focused, "Seç" clicked.
        const QString wanted = m_customer;
        answerNext<Tseccari>([wanted](Tseccari& w) {
            QSignalSpy listed(&w, &Tseccari::listelendi);
            QTest::mouseClick(&child<QToolButton>(w, "sBitBtn2"), Qt::LeftButton);
            // The list may already have arrived during the click; waiting only when the spy is
            // empty avoids a needless 20-second wait.
            if (listed.isEmpty()) listed.wait(20000);
            // setRecNo is 1-based while the grid row is 0-based, so record r+1 is row r. With an
            // empty code the loop is skipped and the default focus stays; if several records
            // match, the last one wins.
            for (int r = 0; r < w.CARILER.recordCount() && !wanted.isEmpty(); ++r) {
                w.CARILER.setRecNo(r + 1);
                if (w.CARILER.text(QStringLiteral("CARIKOD")) == wanted) w.grid()->setCurrentDatasetRow(r);
            }
            QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
        });
    }
    // The opening advertisements come up once the start-up is done: "Kapat".
    if (m_closeAdvertisements) {
        answerNext<Tacilisreklam>([](Tacilisreklam& w) {
            QTest::mouseClick(&child<QPushButton>(w, "Button1xxx"), Qt::LeftButton);
        });
    }
    // A failed FormCreate() drops the window; a start-up that does not finish within 20 seconds
    // returns null but leaves the window open.
    if (!m_window->FormCreate()) {
        m_window.reset();
        return nullptr;
    }
    m_window->resize(size);
    m_window->show();
    if (!started.wait(20000)) return nullptr;
    return m_window.get();
}

bool DemoServerFixture::idle(const RemoteCalls& calls, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // Polls every 10 ms while the event loop runs, so replies can still arrive.
    while ((calls.isBusy() || calls.waiting() > 0) && !deadline.hasExpired())
        QTest::qWait(10);
    // Checked again after the loop, so a call that ends exactly at the deadline still counts as
    // idle.
    return !calls.isBusy() && calls.waiting() == 0;
}

bool DemoServerFixture::isRepresentative(const QString& user) {
    Statement q = m_server->pool().local().prepare(
        "SELECT c.tip FROM users u JOIN customers c ON c.carino = u.carino WHERE u.adi = ?");
    // The name is upper-cased here, while registerWorkstationTo() binds it exactly as given.
    q.bind(1, user.toUpper());
    // True only for a user with a customer whose tip is 1 or 2; an unknown user gives false.
    return q.step() && (q.int32(0) == 1 || q.int32(0) == 2);
}

TForm1* DemoServerFixture::loginThrough(int port, const QString& name, const QString& password) {
    const Deployment direct = Deployment::current();
    Deployment proxied = direct;
    proxied.serverPort = QString::number(port);
    // The deployment is swapped only around login(); the previous one is restored afterwards, so
    // later windows connect directly.
    Deployment::install(proxied);
    TForm1* window = login(name, password);
    Deployment::install(direct);
    return window;
}

void DemoServerFixture::closeWindow() {
    m_window.reset();
}

QWidget* DemoServerFixture::findScreenWidget(const QMetaObject& type) const {
    if (!m_window) return nullptr;
    // Returns the first match in findChildren() order, including subclasses of the type.
    for (QWidget* w : m_window->findChildren<QWidget*>())
        if (w->metaObject()->inherits(&type)) return w;
    return nullptr;
}

kit::CountTabWidget& DemoServerFixture::tabs() const {
    return child<kit::CountTabWidget>(*m_window, "sPageControl1");
}

QLineEdit& DemoServerFixture::searchEdit() const {
    return child<QLineEdit>(*m_window, "araedit");
}

QString DemoServerFixture::caption(const Screen& screen) const {
    const kit::CountTabWidget& t = tabs();
    // A screen nested anywhere inside a tab page counts; an empty string means no tab holds it.
    for (int i = 0; i < t.count(); ++i)
        if (t.widget(i)->isAncestorOf(&screen)) return t.tabText(i);
    return {};
}

void DemoServerFixture::clickTab(const Screen& screen) {
    kit::CountTabWidget& t = tabs();
    for (int i = 0; i < t.count(); ++i) {
        if (!t.widget(i)->isAncestorOf(&screen)) continue;
        kit::CountTabBar* bar = t.countTabBar();
        // The click goes to the centre of that tab's rectangle on the bar; if no tab holds the
        // screen, nothing is clicked.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rowTabRect(i).center());
        return;
    }
}

TSonucBilgisi DemoServerFixture::account() {
    // The result of BuyukGetir is dereferenced without a check.
    return *direct([](TServerMethods1Client& c) { return c.BuyukGetir(BilgisayarIdAl()); });
}

std::shared_ptr<ClientContext> DemoServerFixture::context(int port) {
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    // Port 0 means the server's own port; any other value is typically a proxy's.
    bagc.setPort(QString::number(port ? port : m_server->port()));
    return std::make_shared<ClientContext>(bagc, account(), nullptr);
}

int DemoServerFixture::lastOutboxId() {
    Statement q = m_server->pool().local().prepare("SELECT COALESCE(MAX(id), 0) FROM outbox");
    // COALESCE gives 0 for an empty outbox; -1 means the query returned no row.
    return q.step() ? q.int32(0) : -1;
}

void DemoServerFixture::emptyBasket() {
    const TSonucBilgisi hesap = account();
    // Capturing by reference is fine because direct() blocks until the call returns.
    direct([&](TServerMethods1Client& c) { return c.SepetHepsiniSil(&hesap); });
}
