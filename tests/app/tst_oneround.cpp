#include "account/OrdersTab.h"
#include "account/PaymentTab.h"
#include "account/StatementTab.h"
#include "app/Unit1.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "balances/BalancesTab.h"
#include "balances/bakiyesiparisleru.h"
#include "basket/BasketTab.h"
#include "catalogue/CampaignStockTab.h"
#include "catalogue/NewStockTab.h"
#include "catalogue/StockTab.h"
#include "core/Deployment.h"
#include "core/QuickOrderWindow.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/DataGrid.h"
#include "promotions/AnnouncementsTab.h"
#include "requests/mailformu.h"
#include "salesrep/raporformu.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ForwardingProxy.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Fixture = DemoServerFixture;

// A reply the client waits for no longer than this: a server that never answers ends a call
// within the test's patience.
constexpr int kCallTimeoutMs = 1500;

// An action of the client against a server that is gone: what to prepare while it is up (on
// a window just logged in), and the action taken while it is down, which returns the calls it
// started. An action taken in a dialog has the dialog opened by open while the server is up;
// act then gets it.
struct Case {
    const char* name;
    bool representative = false;          // SATICI1, through his customer selection
    std::function<Screen&(Fixture&)> tab; // where the action starts; it loads again at the end
    std::function<void(Fixture&)> prepare = {};
    const QMetaObject* dialog = nullptr;
    std::function<void(Fixture&)> open = {};
    std::function<RemoteCalls&(Fixture&, QWidget* dialog)> act = {};
    // The window's own message for a server it cannot reach or that does not answer, in
    // place of the standard message or the reason.
    const char* ownMessage = nullptr;
};

template <class S>
Screen& tabOf(Fixture& d) {
    return d.screen<S>();
}

// The tab of S in front with a click, its load waited for.
template <class S>
void show(Fixture& d) {
    S& s = d.screen<S>();
    QSignalSpy done(&s, &Screen::loadFinished);
    if (d.tabs().currentWidget()->isAncestorOf(&s)) d.clickTab(d.screen<StockTab>());
    d.clickTab(s);
    QVERIFY(done.wait(20000));
    QCOMPARE(done.constFirst().constFirst().toBool(), false);
}

// Typed into the search edit and Enter pressed; true when the search came back.
bool search(Fixture& d, const QString& text) {
    StockTab& stok = d.screen<StockTab>();
    QSignalSpy done(&stok, &StockTab::aramaBitti);
    d.searchEdit().clear();
    typeText(&d.searchEdit(), text);
    QTest::keyClick(&d.searchEdit(), Qt::Key_Return);
    return done.wait(20000) && !done.constFirst().constFirst().toBool() && stok.stok.recordCount() > 0;
}

void searchAndFocus(Fixture& d) {
    QVERIFY(search(d, QStringLiteral("FILTRE")));
    d.screen<StockTab>().grid()->setCurrentDatasetRow(0);
}

// The first statement row whose kind reads kind, focused.
void focusStatementRow(Fixture& d, const QString& kind) {
    show<StatementTab>(d);
    StatementTab& tab = d.screen<StatementTab>();
    for (int r = 0; r < tab.EKSTRE.recordCount(); ++r) {
        tab.EKSTRE.setRecNo(r + 1);
        if (tab.EKSTRE.text(QStringLiteral("TURADI")).contains(kind)) {
            tab.grid()->setCurrentDatasetRow(r);
            return;
        }
    }
    QFAIL("no such statement row");
}

RemoteCalls& ownCalls(QWidget* dialog) {
    return *dialog->findChild<RemoteCalls*>(QString(), Qt::FindDirectChildrenOnly);
}

template <class S>
RemoteCalls& clickTab(Fixture& d, QWidget*) {
    d.clickTab(d.screen<S>());
    return d.screen<S>().calls();
}

template <class S>
RemoteCalls& trigger(Fixture& d, const char* action) {
    child<QAction>(d.screen<S>(), action).trigger();
    return d.screen<S>().calls();
}

const QList<Case>& cases() {
    static const QList<Case> all = {
        {.name = "Sepet", .tab = tabOf<BasketTab>, .act = clickTab<BasketTab>},
        {.name = "Yeni Stoklar", .tab = tabOf<NewStockTab>, .act = clickTab<NewStockTab>},
        {.name = "Kampanyalı", .tab = tabOf<CampaignStockTab>, .act = clickTab<CampaignStockTab>},
        {.name = "Önceki Siparişler", .tab = tabOf<OrdersTab>, .act = clickTab<OrdersTab>},
        {.name = "Cari Ekstre", .tab = tabOf<StatementTab>, .act = clickTab<StatementTab>},
        {.name = "Bakiyeler", .tab = tabOf<BalancesTab>, .act = clickTab<BalancesTab>},
        {.name = "Duyurular", .tab = tabOf<AnnouncementsTab>, .act = clickTab<AnnouncementsTab>},
        {.name = "Sanal Pos",
         .tab = tabOf<PaymentTab>,
         // An external browser that is only recorded: the page is not what is tested here.
         .prepare =
             [](Fixture& d) {
                 d.screen<PaymentTab>().setBrowserChoice(
                     {[] { return false; }, [] { return QStringLiteral("/usr/bin/chromium"); }});
             },
         .act = clickTab<PaymentTab>,
         .ownMessage = "Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"},
        {.name = "stock search",
         .tab = tabOf<StockTab>,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             typeText(&d.searchEdit(), QStringLiteral("FILTRE"));
             QTest::keyClick(&d.searchEdit(), Qt::Key_Return);
             return d.screen<StockTab>().calls();
         }},
        {.name = "line editor from a stock row (the box quantity)",
         .tab = tabOf<StockTab>,
         // The basket is loaded already: the double-click asks for the box quantity alone.
         .prepare =
             [](Fixture& d) {
                 show<BasketTab>(d);
                 searchAndFocus(d);
             },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             StockTab& stok = d.screen<StockTab>();
             QTableView* view = stok.grid()->view();
             const QPoint at =
                 view->visualRect(view->model()->index(0, stok.grid()->columnIndex(QStringLiteral("ADI"))))
                     .center();
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
             return stok.calls();
         }},
        {.name = "S3 (all orders of the part)",
         .tab = tabOf<StockTab>,
         .prepare = searchAndFocus,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<StockTab>(d, "S3"); }},
        {.name = "StokHareketleri1 (movements)",
         .tab = tabOf<StockTab>,
         .prepare = searchAndFocus,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             return trigger<StockTab>(d, "StokHareketleri1");
         }},
        {.name = "Gönder (the confirmation's choices)",
         .tab = tabOf<BasketTab>,
         .prepare =
             [](Fixture& d) {
                 show<BasketTab>(d);
                 BasketTab& tab = d.screen<BasketTab>();
                 QTest::mouseClick(&child<QPushButton>(tab, "Button4"), Qt::LeftButton); // "Hepsini Seç"
                 QVERIFY(Fixture::idle(tab.calls()));
             },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             QTest::mouseClick(&child<QPushButton>(d.screen<BasketTab>(), "Button1"), Qt::LeftButton);
             return d.screen<BasketTab>().calls();
         }},
        {.name = "SatrSil1",
         .tab = tabOf<BasketTab>,
         .prepare =
             [](Fixture& d) {
                 show<BasketTab>(d);
                 d.screen<BasketTab>().grid()->setCurrentDatasetRow(0);
             },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             d.platform().answer(kit::ModalResult::Yes);
             return trigger<BasketTab>(d, "SatrSil1");
         }},
        {.name = "HepsiniSil1",
         .tab = tabOf<BasketTab>,
         .prepare = [](Fixture& d) { show<BasketTab>(d); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             d.platform().answer(kit::ModalResult::Yes);
             return trigger<BasketTab>(d, "HepsiniSil1");
         }},
        {.name = "Hızlı Sipariş: Kontrol",
         .tab = tabOf<BasketTab>,
         .prepare = [](Fixture& d) { show<BasketTab>(d); },
         .dialog = &QuickOrderWindow::staticMetaObject,
         .open =
             [](Fixture& d) {
                 QTest::mouseClick(&child<QPushButton>(d.screen<BasketTab>(), "HizliSiparis"),
                                   Qt::LeftButton);
             },
         .act = [](Fixture& d, QWidget* w) -> RemoteCalls& {
             Statement part = d.server().pool().local().prepare("SELECT barkod FROM parts LIMIT 1");
             part.step();
             QGuiApplication::clipboard()->setText(part.text(0) + QStringLiteral("\t2\r\n"));
             auto& edit = child<QPlainTextEdit>(*w, "yapistir");
             edit.setFocus();
             QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
             QTest::mouseClick(&child<QPushButton>(*w, "Kontrol"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "S1 (order detail)",
         .tab = tabOf<OrdersTab>,
         .prepare =
             [](Fixture& d) {
                 show<OrdersTab>(d);
                 d.screen<OrdersTab>().grid()->setCurrentDatasetRow(0);
             },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<OrdersTab>(d, "S1"); }},
        {.name = "T1 (all orders)",
         .tab = tabOf<OrdersTab>,
         .prepare = [](Fixture& d) { show<OrdersTab>(d); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<OrdersTab>(d, "T1"); }},
        {.name = "SipariBakiyeleriniz1 (balances)",
         .tab = tabOf<OrdersTab>,
         .prepare = [](Fixture& d) { show<OrdersTab>(d); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             return trigger<OrdersTab>(d, "SipariBakiyeleriniz1");
         }},
        {.name = "H1 on an invoice",
         .tab = tabOf<StatementTab>,
         .prepare = [](Fixture& d) { focusStatementRow(d, QStringLiteral("Fatura")); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<StatementTab>(d, "H1"); }},
        {.name = "H1 on a collection",
         .tab = tabOf<StatementTab>,
         .prepare = [](Fixture& d) { focusStatementRow(d, QStringLiteral("Tahsilat")); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<StatementTab>(d, "H1"); }},
        {.name = "B1 in the balances tab",
         .tab = tabOf<BalancesTab>,
         .prepare =
             [](Fixture& d) {
                 show<BalancesTab>(d);
                 QVERIFY(d.screen<BalancesTab>().pencere());
                 Tbakiyesiparisler& w = *d.screen<BalancesTab>().pencere();
                 w.grid()->setCurrentDatasetRow(0);
                 QTest::qWait(300); // the focused line's order details come once the cursor rests
                 QVERIFY(Fixture::idle(w.calls()));
             },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             Tbakiyesiparisler& w = *d.screen<BalancesTab>().pencere();
             d.platform().answer(kit::ModalResult::Yes);
             child<QAction>(w, "B1").trigger();
             return w.calls();
         }},
        {.name = "M1: Gönder",
         .tab = tabOf<StockTab>,
         .dialog = &Tmailform::staticMetaObject,
         .open = [](Fixture& d) { child<QAction>(d.window(), "M1").trigger(); },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QTest::keyClicks(&child<QLineEdit>(*w, "baslik"), QStringLiteral("Siparis"));
             QTest::keyClicks(&child<QPlainTextEdit>(*w, "konu"), QStringLiteral("Merhaba"));
             QTest::mouseClick(&child<QPushButton>(*w, "Button2"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "N4 (its prefill)",
         .tab = tabOf<StockTab>,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             child<QAction>(d.window(), "N4").trigger();
             return d.window().calls();
         }},
        {.name = "musteritus",
         .representative = true,
         .tab = tabOf<StockTab>,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             QTest::mouseClick(&child<QPushButton>(d.window(), "musteritus"), Qt::LeftButton);
             return d.window().calls();
         }},
        {.name = "R1: Göster",
         .representative = true,
         .tab = tabOf<StockTab>,
         .dialog = &Traporform::staticMetaObject,
         .open = [](Fixture& d) { child<QAction>(d.window(), "R1").trigger(); },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QTest::mouseClick(&child<QPushButton>(*w, "Button1"), Qt::LeftButton);
             return ownCalls(w);
         }},
    };
    return all;
}

// A listening socket on the window's port. Made here: the proxy's last connections still wait
// out their close on that port, and only a listener that reuses the port as the proxy's did
// may take it (QTcpServer::listen does not).
qintptr listenerOn(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes); // as the proxy's own listener
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(quint16(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd, 64) == 0)
        return fd;
    ::close(fd);
    return -1;
}

QString describe(const QList<FakePlatform::Shown>& shown) {
    static const char* const kinds[] = {"message", "attempt box", "warning", "error report"};
    QStringList out;
    for (const FakePlatform::Shown& s : shown)
        out << QStringLiteral("%1: %2").arg(QLatin1String(kinds[int(s.kind)]),
                                            QString(s.text).replace(u'\r', u' ').replace(u'\n', u' '));
    return out.isEmpty() ? QStringLiteral("(nothing)") : out.join(QStringLiteral(" | "));
}
} // namespace

// Every tab and every window that calls the server, against a server that cannot be reached
// and one that takes the connection and never answers: the action ends after one round of
// messages (the connection attempts' boxes, then at most one other message), and the
// program is usable after; with the server back, the tab loads again. The window reaches
// the server through a proxy on a port of the test's, which the test stops, or takes over
// with a listener that never answers.
class TstOneRound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void oneRoundThenUsable_data();
    void oneRoundThenUsable();

private:
    void up();
    void down(bool silent);
    // Modal windows other than the one allowed are closed as they come, and named.
    void watchModals(QWidget* allowed);
    void checkRound(qsizetype shownBefore, qsizetype attemptsBefore, bool silent, const QString& own);
    void checkUsable(const Screen& tab, QWidget* dialog);

    std::unique_ptr<Fixture> m_demo;
    int m_port = 0;
    std::unique_ptr<ForwardingProxy> m_proxy;
    std::unique_ptr<QTcpServer> m_silent;
    QTimer m_watch;
    QPointer<QWidget> m_allowed;
    QStringList m_unexpected;
};

void TstOneRound::initTestCase() {
    m_demo = std::make_unique<Fixture>(300);
    Deployment d = Deployment::current();
    d.callTimeoutMs = kCallTimeoutMs;
    d.reportTimeoutMs = kCallTimeoutMs;
    Deployment::install(d);
    m_proxy = std::make_unique<ForwardingProxy>(m_demo->server().port());
    m_port = m_proxy->port();
    m_watch.setInterval(10);
    connect(&m_watch, &QTimer::timeout, this, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_allowed) return;
        m_unexpected << QString::fromLatin1(modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
}

void TstOneRound::cleanup() {
    m_watch.stop();
    m_unexpected.clear();
    m_demo->closeWindow();
    up();
    m_demo->registerWorkstationTo(QStringLiteral("BAYI"));
}

void TstOneRound::cleanupTestCase() {
    m_proxy.reset();
    m_demo.reset();
}

void TstOneRound::up() {
    m_silent.reset();
    if (!m_proxy)
        m_proxy = std::make_unique<ForwardingProxy>(m_demo->server().port(), ForwardingProxy::Hook{},
                                                    ForwardingProxy::Gate{}, m_port);
}

void TstOneRound::down(bool silent) {
    m_proxy.reset();
    if (!silent) return;
    m_silent = std::make_unique<QTcpServer>();
    const qintptr listener = listenerOn(m_port);
    QVERIFY2(listener >= 0, strerror(errno));
    QVERIFY2(m_silent->setSocketDescriptor(listener), qPrintable(m_silent->errorString()));
    // Taken and kept open, never read from nor written to.
    connect(m_silent.get(), &QTcpServer::newConnection, m_silent.get(), [server = m_silent.get()] {
        while (server->hasPendingConnections())
            server->nextPendingConnection();
    });
}

void TstOneRound::watchModals(QWidget* allowed) {
    m_allowed = allowed;
    m_unexpected.clear();
    m_watch.start();
}

// What was shown since the action (its own questions, answered by the test, aside): one
// run of connection attempts counted from 1, then at most one other message; against a
// silent server exactly one, the reply's time-out with its reason.
void TstOneRound::checkRound(qsizetype shownBefore, qsizetype attemptsBefore, bool silent,
                             const QString& own) {
    QList<FakePlatform::Shown> round = m_demo->platform().shown().mid(shownBefore);
    while (!round.isEmpty() && round.constFirst().kind == FakePlatform::Kind::Message &&
           round.constFirst().request.type == kit::MsgDlgType::Confirmation)
        round.removeFirst();
    const QString seen = describe(round);
    int boxes = 0;
    while (boxes < round.size() && round[boxes].kind == FakePlatform::Kind::Plain)
        ++boxes;
    QList<int> counted;
    for (int n = 1; n <= boxes; ++n)
        counted << n;
    QVERIFY2(!round.isEmpty(), "nothing was shown");
    QVERIFY2(boxes <= kBaglantiDenemesi, qPrintable(seen));
    QVERIFY2(m_demo->platform().attemptCounts().mid(attemptsBefore) == counted, qPrintable(seen));
    const QList<FakePlatform::Shown> rest = round.mid(boxes);
    const bool owns = !own.isEmpty() && rest.size() == 1 && rest[0].kind == FakePlatform::Kind::Message &&
                      rest[0].text == own;
    if (owns) return;
    if (silent) {
        const QString timeout =
            QStringLiteral(
                "Sunucunun cevabı okunamadı: bağlantı koptu ya da zaman aşımı oldu (127.0.0.1:%1).")
                .arg(m_port);
        QVERIFY2(rest.size() == 1 && rest[0].kind == FakePlatform::Kind::ErrorReport &&
                     rest[0].text == timeout,
                 qPrintable(seen));
        return;
    }
    QVERIFY2(rest.size() <= 1, qPrintable(seen));
    if (rest.isEmpty()) return;
    const bool standard = rest[0].kind == FakePlatform::Kind::Message && rest[0].text == kBaglantiKurulamiyor;
    const bool reason = rest[0].kind == FakePlatform::Kind::ErrorReport && !rest[0].text.trimmed().isEmpty();
    QVERIFY2(standard || reason, qPrintable(seen));
}

void TstOneRound::checkUsable(const Screen& tab, QWidget* dialog) {
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(QStringLiteral("opened (and closed by the test): ") +
                                                m_unexpected.join(QStringLiteral(", "))));
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    for (const kit::BusyIndicator* busy : m_demo->window().findChildren<kit::BusyIndicator*>())
        QVERIFY2(!busy->isAnimating() && busy->isHidden(), qPrintable(busy->objectName()));
    QWidget* grid = tab.findChild<kit::DataGrid*>();
    if (!grid) grid = tab.findChild<QAbstractItemView*>();
    if (grid) QVERIFY(grid->isEnabled());
    if (dialog)
        for (const kit::DataGrid* g : dialog->findChildren<kit::DataGrid*>())
            QVERIFY(g->isEnabled());
}

void TstOneRound::oneRoundThenUsable_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("silent");
    for (int i = 0; i < cases().size(); ++i) {
        const QByteArray name = cases()[i].name;
        QTest::newRow((name + " / stopped").constData()) << i << false;
        QTest::newRow((name + " / silent").constData()) << i << true;
    }
}

void TstOneRound::oneRoundThenUsable() {
    QFETCH(int, index);
    QFETCH(bool, silent);
    const Case& c = cases()[index];
    Fixture& d = *m_demo;
    if (c.representative) d.registerWorkstationTo(QStringLiteral("SATICI1"));
    QVERIFY(c.representative ? d.loginThrough(m_port, QStringLiteral("SATICI1"), QStringLiteral("KELVAR101"))
                             : d.loginThrough(m_port));
    if (c.prepare) c.prepare(d);
    if (QTest::currentTestFailed()) return;

    const auto action = [&](QWidget* dialog) {
        const auto closeDialog = qScopeGuard([dialog] {
            if (auto* w = qobject_cast<QDialog*>(dialog); w && w->isVisible()) w->reject();
        });
        down(silent);
        watchModals(dialog);
        const qsizetype shownBefore = d.platform().shown().size();
        const qsizetype attemptsBefore = d.platform().attemptCounts().size();
        RemoteCalls& calls = c.act(d, dialog);
        QVERIFY(Fixture::idle(calls));
        // Nothing started elsewhere either: a second round would come from there.
        for (const RemoteCalls* any : d.window().findChildren<RemoteCalls*>())
            QVERIFY(Fixture::idle(*any));
        checkRound(shownBefore, attemptsBefore, silent, QString::fromUtf8(c.ownMessage));
        checkUsable(c.tab(d), dialog);
    };
    if (c.dialog) {
        const auto answered = answerNextModal(*c.dialog, [&](QWidget& w) { action(&w); });
        c.open(d);
        QVERIFY(*answered);
    } else {
        action(nullptr);
    }
    m_watch.stop();
    if (QTest::currentTestFailed()) return; // a failed test waits no more

    // The server back: the same tab loads again.
    up();
    Screen& tab = c.tab(d);
    if (qobject_cast<StockTab*>(&tab)) {
        QVERIFY(search(d, QStringLiteral("BALATA")));
        return;
    }
    QSignalSpy loaded(&tab, &Screen::loadFinished);
    if (d.tabs().currentWidget()->isAncestorOf(&tab)) d.clickTab(d.screen<StockTab>());
    d.clickTab(tab);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.constFirst().constFirst().toBool(), false);
}

KELVAR_GUI_TEST_MAIN(TstOneRound)

#include "tst_oneround.moc"
