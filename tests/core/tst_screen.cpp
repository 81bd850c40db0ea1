#include "core/ClientContext.h"
#include "core/Deployment.h"
#include "core/RemoteCalls.h"
#include "core/Screen.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/net/NetError.h"
#include "kit/tasks/TaskPool.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/Application.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestHttpServer.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <future>
#include <stdexcept>

namespace {
// A screen with one grid over the dealer's basket, loaded on demand.
class ProbeScreen : public Screen {
public:
    explicit ProbeScreen(std::shared_ptr<ClientContext> context)
        : Screen(std::move(context), QStringLiteral("Deneme"), QStringLiteral("gifdeneme"))
        , grid(new kit::DataGrid(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(grid);
        grid->setDataset(&rows);
        addLoadGrid(grid, &rows);
        addLoadControl([this](bool enabled) { controlEnabled = enabled; });
    }

    // Loads the basket; each fetch notes when it starts and ends.
    void loadBasket(CallFailure failure = CallFailure::Standard, bool throwInCompletion = false) {
        const int carino = context().sbilgi().CARINO();
        // The fetch runs on a worker and may outlive the screen: it holds the log, not the screen.
        load<std::unique_ptr<kit::Dataset>>(
            [log = log, carino](TServerMethods1Client& c) {
                log->note(QStringLiteral("start"));
                auto result = c.SepetVer2(carino);
                log->note(QStringLiteral("end"));
                return result;
            },
            [this, throwInCompletion](std::unique_ptr<kit::Dataset> paket, const CallOutcome& outcome) {
                sawBusyInCompletion = busyIndicator()->isVisible();
                lastError = outcome.error;
                outcomes << outcome.result;
                if (throwInCompletion) throw std::runtime_error("Tamamlanırken bozuldu");
                if (paket) {
                    VeriYukle(rows, std::move(paket));
                    setCount(rows.recordCount());
                }
            },
            failure);
    }
    struct Log {
        void note(const QString& what) {
            QMutexLocker lock(&mutex);
            events << what;
        }
        QMutex mutex;
        QStringList events;
    };
    QStringList notes() {
        QMutexLocker lock(&log->mutex);
        return log->events;
    }

    kit::Dataset rows;
    kit::DataGrid* grid;
    bool controlEnabled = true;
    bool sawBusyInCompletion = false;
    QString lastError;
    QList<CallOutcome::Result> outcomes;
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

// A server that accepts connections and never answers; it notes the ones the client closed.
class SilentServer : public QObject {
public:
    SilentServer() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                ++accepted;
                connect(s, &QTcpSocket::disconnected, this, [this] { ++closed; });
            }
        });
    }
    QString port() const { return QString::number(m_server.serverPort()); }
    int accepted = 0;
    int closed = 0;

private:
    QTcpServer m_server;
};

// The client's sockets to a port that are still connected (Linux's own table).
int connectedTo(int port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) return -1;
    int n = 0;
    const QByteArray remote = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 3 && f[2].endsWith(':' + remote) && f[3] == "01") ++n; // ESTABLISHED
    }
    return n;
}

// An object whose event handler throws, as a faulty handler would.
class ThrowingObject : public QObject {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Olay işlenemedi");
        return QObject::event(event);
    }
};
} // namespace

// The screen base's load routine, the client's one road to the server (RemoteCalls) and the
// rule for errors in user actions.
class TstScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void aLoadRestoresEverythingAndSetsTheCaption();
    void loadsAskedDuringALoadAreQueuedNotOverlapped();
    void failuresAreReported_data();
    void failuresAreReported();
    void anErrorInTheCompletionStillRestores();
    void aScreenGoneBeforeItsLoadEndsIsLeftAlone();
    void aCallClosesItsConnectionOnEveryPath();
    void theGuiThreadIsRefusedTheNetwork();
    void theAttemptsAreCountedOnceAndCanBeGivenUp();
    void aWindowThatGoesWhileItsAttemptBoxIsOpenLetsItsWorkerGo();
    void waitingForASilentServerIsCancelledAtOnce();
    void aSilentServerIsGivenUpAfterTheCallTimeOut();
    void aNewerCallOfItsKindTakesTheRunningOnesPlace();
    void aCallAskedForAnotherCustomerNeverCompletes();
    void closingADialogCancelsItsCalls();
    void errorsInUserActionsAreReportedAndTheProgramGoesOn();
    void qtsOwnTextsAreTurkish();

private:
    std::shared_ptr<ClientContext> context(const QString& port = QString(), int readTimeoutMs = 0);
    std::unique_ptr<DemoServerFixture> m_demo;
    TSonucBilgisi m_hesap;
};

void TstScreen::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(100);
    m_hesap = m_demo->account();
}

void TstScreen::init() {
    m_demo->faults().clear();
}

void TstScreen::cleanupTestCase() {
    m_demo.reset();
}

std::shared_ptr<ClientContext> TstScreen::context(const QString& port, int readTimeoutMs) {
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(port.isEmpty() ? QString::number(m_demo->server().port()) : port);
    if (readTimeoutMs > 0) bagc.setReadTimeoutMs(readTimeoutMs);
    return std::make_shared<ClientContext>(bagc, m_hesap, nullptr);
}

void TstScreen::aLoadRestoresEverythingAndSetsTheCaption() {
    ProbeScreen screen(context());
    screen.show();
    QSignalSpy captions(&screen, &Screen::captionChanged);
    QSignalSpy done(&screen, &Screen::loadFinished);
    m_demo->faults().delayMethod(QStringLiteral("SepetVer2"), 200);
    screen.loadBasket();
    QVERIFY(screen.isLoading());
    QVERIFY(screen.busyIndicator()->isVisible());
    QVERIFY(!screen.grid->isEnabled());
    QCOMPARE(screen.grid->dataset(), nullptr); // detached while the dataset fills
    QVERIFY(!screen.controlEnabled);
    QVERIFY(done.wait(20000));
    QCOMPARE(done.constFirst().constFirst().toBool(), false);
    QVERIFY(screen.sawBusyInCompletion);
    QVERIFY(!screen.isLoading());
    QVERIFY(!screen.busyIndicator()->isVisible());
    QVERIFY(screen.grid->isEnabled());
    QCOMPARE(screen.grid->dataset(), &screen.rows);
    QVERIFY(screen.controlEnabled);
    QCOMPARE(captions.constLast().constFirst().toString(),
             QString::number(screen.rows.recordCount()) + QStringLiteral("=Deneme"));
    QCOMPARE(screen.caption(), captions.constLast().constFirst().toString());
    QVERIFY(m_demo->platform().texts().isEmpty());
}

// Three loads asked while one runs: the first runs, the others collapse into one that runs
// after it; the calls never overlap, and the last load sees a change made after the last ask.
void TstScreen::loadsAskedDuringALoadAreQueuedNotOverlapped() {
    m_demo->emptyBasket();
    ProbeScreen screen(context());
    QSignalSpy done(&screen, &Screen::loadFinished);
    m_demo->faults().delayMethod(QStringLiteral("SepetVer2"), 300);
    screen.loadBasket();
    screen.loadBasket();
    screen.loadBasket();
    screen.loadBasket();
    // A line arrives on the server after the last ask and before the queued load runs.
    m_demo->direct([&](TServerMethods1Client& c) {
        return c.SepetEkle2(&m_hesap, m_hesap.CARINO(), 1, QStringLiteral("B1"), QStringLiteral("PARÇA"), 1,
                            20, 10, 0, m_hesap.Sirano(), 0, 0, 0, 0);
    });
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 20000);
    QTest::qWait(400);
    QCOMPARE(done.size(), 2);
    QCOMPARE(screen.notes(), (QStringList{"start", "end", "start", "end"}));
    QCOMPARE(screen.rows.recordCount(), 1);
    QVERIFY(!screen.isLoading());
}

void TstScreen::failuresAreReported_data() {
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("shown");
    const QString standard = kBaglantiKurulamiyor;
    // The server's own words reach the person whatever the policy that reports at all.
    QTest::newRow("server error, standard policy: its own text")
        << false << int(CallFailure::Standard) << "Sepet tablosu kilitli";
    QTest::newRow("server error, its own text")
        << false << int(CallFailure::ErrorText) << "Sepet tablosu kilitli";
    QTest::newRow("server error, silent") << false << int(CallFailure::Silent) << "";
    QTest::newRow("unreachable, standard message") << true << int(CallFailure::Standard) << standard;
    QTest::newRow("unreachable, no text to show") << true << int(CallFailure::ErrorText) << "";
}

void TstScreen::failuresAreReported() {
    QFETCH(bool, unreachable);
    QFETCH(int, failure);
    QFETCH(QString, shown);
    m_demo->faults().failMethod(QStringLiteral("SepetVer2"), QStringLiteral("Sepet tablosu kilitli"));
    ProbeScreen screen(context(unreachable ? QString::number(TestHttpServer::freePort()) : QString()));
    screen.rows.addField(QStringLiteral("ESKI"), kit::FieldType::Int32);
    screen.rows.appendRecord({7});
    QSignalSpy done(&screen, &Screen::loadFinished);
    const qsizetype before = m_demo->platform().shown().size();
    screen.loadBasket(static_cast<CallFailure>(failure));
    QVERIFY(done.wait(20000));
    QCOMPARE(done.constFirst().constFirst().toBool(), true);
    QCOMPARE(screen.lastError.isEmpty(), unreachable);
    QCOMPARE(screen.rows.recordCount(), 1); // what the screen held stays
    QVERIFY(screen.grid->isEnabled());
    QVERIFY(!screen.busyIndicator()->isVisible());
    QList<FakePlatform::Shown> reports = m_demo->platform().shown().mid(before);
    reports.removeIf(
        [](const FakePlatform::Shown& s) { return s.kind == FakePlatform::Kind::Plain; }); // attempts
    QCOMPARE(reports.size(), shown.isEmpty() ? 0 : 1);
    if (!shown.isEmpty()) QCOMPARE(reports.constFirst().text, shown);
}

void TstScreen::anErrorInTheCompletionStillRestores() {
    ProbeScreen screen(context());
    QSignalSpy done(&screen, &Screen::loadFinished);
    screen.loadBasket(CallFailure::Standard, true);
    QVERIFY(done.wait(20000));
    QCOMPARE(m_demo->platform().shown().constLast().kind, FakePlatform::Kind::ErrorReport);
    QCOMPARE(m_demo->platform().shown().constLast().text, QStringLiteral("Tamamlanırken bozuldu"));
    QVERIFY(screen.grid->isEnabled());
    QVERIFY(!screen.busyIndicator()->isVisible());
    screen.loadBasket(); // and the next load runs
    QVERIFY(done.wait(20000));
}

void TstScreen::aScreenGoneBeforeItsLoadEndsIsLeftAlone() {
    m_demo->faults().delayMethod(QStringLiteral("SepetVer2"), 200);
    const qsizetype shown = m_demo->platform().shown().size();
    auto* screen = new ProbeScreen(context());
    QSignalSpy done(screen, &Screen::loadFinished);
    screen->loadBasket();
    delete screen;
    QTest::qWait(500); // the completion finds no screen and does nothing
    QCOMPARE(done.size(), 0);
    QCOMPARE(m_demo->platform().shown().size(), shown);
}

// Answered, refused by the server, cancelled while a silent server keeps it: no socket of
// the call stays connected.
void TstScreen::aCallClosesItsConnectionOnEveryPath() {
    const int port = m_demo->server().port();
    ProbeScreen screen(context());
    QSignalSpy done(&screen, &Screen::loadFinished);
    screen.loadBasket();
    QVERIFY(done.wait(20000));
    QCOMPARE(screen.outcomes.constLast(), CallOutcome::Result::Done);
    QTRY_COMPARE(connectedTo(port), 0);

    m_demo->faults().failMethod(QStringLiteral("SepetVer2"), QStringLiteral("Sepet tablosu kilitli"));
    screen.loadBasket();
    QVERIFY(done.wait(20000));
    QCOMPARE(screen.outcomes.constLast(), CallOutcome::Result::Failed);
    QCOMPARE(m_demo->platform().shown().constLast().text, QStringLiteral("Sepet tablosu kilitli"));
    QTRY_COMPARE(connectedTo(port), 0);

    SilentServer silent;
    ProbeScreen waiting(context(silent.port()));
    waiting.loadBasket();
    QTRY_COMPARE(silent.accepted, 1);
    waiting.cancelCalls();
    QTRY_COMPARE(silent.closed, 1); // the client let go of its socket
    QCOMPARE(waiting.outcomes, QList<CallOutcome::Result>{CallOutcome::Result::Cancelled});
}

// A connection opened or called on the GUI thread is refused with its own error; the
// attempts do not take it for a line that is down.
void TstScreen::theGuiThreadIsRefusedTheNetwork() {
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(m_demo->server().port()));
    QVERIFY(kit::Connection::refusesThisThread());
    QVERIFY_THROWS_EXCEPTION(kit::GuiThreadCall, bagc.open());
    QVERIFY_THROWS_EXCEPTION(kit::GuiThreadCall, BaglantiAc(bagc, 1));
    const qsizetype before = m_demo->platform().shown().size();
    QPushButton action(QStringLiteral("Eylem"));
    kit::onUserAction(&action, &QPushButton::clicked, &action, [&] { bagc.open(); });
    QTest::mouseClick(&action, Qt::LeftButton);
    const QList<FakePlatform::Shown> shown = m_demo->platform().shown().mid(before);
    QCOMPARE(shown.size(), 1); // no attempt boxes: one report of the fault
    QCOMPARE(shown[0].kind, FakePlatform::Kind::ErrorReport);
    QVERIFY2(shown[0].text.contains(QStringLiteral("RemoteCall")), qPrintable(shown[0].text));
    // Off the GUI thread the same connection works.
    QVERIFY(std::async(std::launch::async, [&] {
                bagc.open();
                const bool open = bagc.isOpen();
                bagc.close();
                return open;
            }).get());
}

// A server nobody listens for: each attempt's box counts it, the busy indicator too, then
// the standard message once; "Vazgeç" in the third box ends the round there, silently.
void TstScreen::theAttemptsAreCountedOnceAndCanBeGivenUp() {
    const QString nowhere = QString::number(TestHttpServer::freePort());
    {
        ProbeScreen screen(context(nowhere));
        QSignalSpy done(&screen, &Screen::loadFinished);
        QStringList statuses;
        connect(&screen.calls(), &RemoteCalls::attemptFailed, this,
                [&] { statuses << screen.busyIndicator()->status(); });
        const qsizetype before = m_demo->platform().shown().size();
        const qsizetype countsBefore = m_demo->platform().attemptCounts().size();
        screen.loadBasket();
        QVERIFY(done.wait(20000));
        QCOMPARE(m_demo->platform().attemptCounts().mid(countsBefore),
                 (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QList<FakePlatform::Shown> shown = m_demo->platform().shown().mid(before);
        QCOMPARE(shown.size(), 12);
        QCOMPARE(shown.constLast().text, kBaglantiKurulamiyor);
        QCOMPARE(screen.outcomes, QList<CallOutcome::Result>{CallOutcome::Result::Unreachable});
        QTRY_COMPARE(statuses.size(), 11);
        QVERIFY2(statuses.constLast().startsWith(QStringLiteral("Bağlantı denemesi 11 / 11")),
                 qPrintable(statuses.constLast()));
        QVERIFY(screen.busyIndicator()->status().isEmpty()); // stopped: nothing awaited
    }
    ProbeScreen screen(context(nowhere));
    QSignalSpy done(&screen, &Screen::loadFinished);
    const qsizetype before = m_demo->platform().shown().size();
    m_demo->platform().giveUpAtAttempt(3);
    screen.loadBasket();
    QVERIFY(done.wait(20000));
    QCOMPARE(m_demo->platform().shown().size() - before, 3);
    QCOMPARE(screen.outcomes, QList<CallOutcome::Result>{CallOutcome::Result::Cancelled});
    QVERIFY(screen.grid->isEnabled());
}

// The window closes while the box of its first attempt is still open: its worker is let go
// at once instead of waiting for the box, and no further attempt is made or shown.
void TstScreen::aWindowThatGoesWhileItsAttemptBoxIsOpenLetsItsWorkerGo() {
    auto screen = std::make_unique<ProbeScreen>(context(QString::number(TestHttpServer::freePort())));
    QThreadPool& workers = kit::TaskPool::instance();
    bool workerEndedUnderTheBox = false;
    m_demo->platform().onConnectionAttempt([&](int) {
        if (!screen) return;
        screen.reset();
        workerEndedUnderTheBox = QTest::qWaitFor([&] { return workers.activeThreadCount() == 0; }, 5000);
    });
    const qsizetype before = m_demo->platform().attemptCounts().size();
    screen->loadBasket();
    QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
    m_demo->platform().onConnectionAttempt({});
    QVERIFY(workerEndedUnderTheBox);
    QTest::qWait(100);
    QCOMPARE(m_demo->platform().attemptCounts().mid(before), QList<int>{1});
}

// A server that accepts and never answers: a click on the busy indicator ends the wait at
// once, nothing is said, and the screen is usable; the next load runs.
void TstScreen::waitingForASilentServerIsCancelledAtOnce() {
    SilentServer silent;
    ProbeScreen screen(context(silent.port()));
    screen.show();
    QSignalSpy done(&screen, &Screen::loadFinished);
    const qsizetype before = m_demo->platform().shown().size();
    screen.loadBasket();
    QTRY_COMPARE(silent.accepted, 1);
    QTest::qWait(200);
    QVERIFY(screen.isLoading());
    QVERIFY(!screen.grid->isEnabled());
    QTest::mouseClick(screen.busyIndicator(), Qt::LeftButton);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.constFirst().constFirst().toBool(), true);
    QVERIFY(!screen.isLoading());
    QVERIFY(screen.grid->isEnabled());
    QVERIFY(!screen.busyIndicator()->isVisible());
    QCOMPARE(screen.outcomes, QList<CallOutcome::Result>{CallOutcome::Result::Cancelled});
    QCOMPARE(m_demo->platform().shown().size(), before);
    QTest::qWait(300);
    QCOMPARE(m_demo->platform().shown().size(), before); // the worker's end says nothing either
}

// The reply's time-out bounds a call to a silent server: one report with the reason, then
// the screen is usable.
void TstScreen::aSilentServerIsGivenUpAfterTheCallTimeOut() {
    QVERIFY(Deployment::builtIn().callTimeoutMs > 0 && Deployment::builtIn().callTimeoutMs <= 30000);
    SilentServer silent;
    ProbeScreen screen(context(silent.port(), 700));
    QSignalSpy done(&screen, &Screen::loadFinished);
    const qsizetype before = m_demo->platform().shown().size();
    QElapsedTimer clock;
    clock.start();
    screen.loadBasket();
    QVERIFY(done.wait(20000));
    QVERIFY(clock.elapsed() >= 600);
    const QList<FakePlatform::Shown> shown = m_demo->platform().shown().mid(before);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, FakePlatform::Kind::ErrorReport);
    QVERIFY2(shown[0].text.contains(QStringLiteral("zaman aşımı")), qPrintable(shown[0].text));
    QVERIFY(screen.grid->isEnabled());
}

// Two calls of a kind that supersedes: the first one's result never arrives.
void TstScreen::aNewerCallOfItsKindTakesTheRunningOnesPlace() {
    ProbeScreen screen(context());
    m_demo->faults().delayMethod(QStringLiteral("EnVer"), 300);
    QStringList completed;
    CallOptions o;
    o.kind = QStringLiteral("koli");
    o.supersede = true;
    for (int stokno : {1, 2}) {
        screen.calls().run<int>(
            [stokno](TServerMethods1Client& c) {
                c.EnVer(stokno);
                return stokno;
            },
            [&](int n, const CallOutcome& outcome) {
                completed << QStringLiteral("%1:%2").arg(n).arg(int(outcome.result));
            },
            o);
    }
    QVERIFY(DemoServerFixture::idle(screen.calls()));
    QCOMPARE(completed, QStringList{QStringLiteral("2:%1").arg(int(CallOutcome::Result::Done))});
}

// The customer acted for changes while a load runs: its result is dropped, the screen is
// restored, and a load asked for the old customer that still waits never starts.
void TstScreen::aCallAskedForAnotherCustomerNeverCompletes() {
    auto ctx = context();
    ProbeScreen screen(ctx);
    QSignalSpy done(&screen, &Screen::loadFinished);
    m_demo->faults().delayMethod(QStringLiteral("SepetVer2"), 300);
    screen.loadBasket();
    screen.loadBasket(); // waits behind the first
    TSonucBilgisi baska = ctx->kopya();
    baska.setCARINO(baska.CARINO() + 1);
    ctx->setSbilgi(baska);
    QVERIFY(done.wait(20000));
    QVERIFY(DemoServerFixture::idle(screen.calls()));
    QTest::qWait(100);
    QVERIFY(screen.outcomes.isEmpty()); // no completion for another customer
    QCOMPARE(screen.notes(), (QStringList{"start", "end"}));
    QVERIFY(screen.grid->isEnabled());
    QCOMPARE(screen.grid->dataset(), &screen.rows);
}

void TstScreen::closingADialogCancelsItsCalls() {
    SilentServer silent;
    auto ctx = context(silent.port());
    QDialog dialog;
    RemoteCalls calls(&dialog, *ctx);
    calls.setCancelOnHide(true);
    QList<CallOutcome::Result> outcomes;
    dialog.show();
    calls.run<int>([](TServerMethods1Client& c) { return c.EnVer(1); },
                   [&](int, const CallOutcome& outcome) { outcomes << outcome.result; });
    QTRY_COMPARE(silent.accepted, 1);
    dialog.close();
    QTRY_COMPARE(outcomes, QList<CallOutcome::Result>{CallOutcome::Result::Cancelled});
    QVERIFY(!calls.isBusy());
    QTRY_COMPARE(silent.closed, 1);
}

void TstScreen::errorsInUserActionsAreReportedAndTheProgramGoesOn() {
    QPushButton action(QStringLiteral("Eylem"));
    int after = 0;
    kit::onUserAction(&action, &QPushButton::clicked, &action,
                      [] { throw std::runtime_error("Eylem bozuldu"); });
    QObject::connect(&action, &QPushButton::clicked, &action, [&] { ++after; });
    action.show();
    QTest::mouseClick(&action, Qt::LeftButton);
    QCOMPARE(m_demo->platform().shown().constLast().kind, FakePlatform::Kind::ErrorReport);
    QCOMPARE(m_demo->platform().shown().constLast().text, QStringLiteral("Eylem bozuldu"));
    QCOMPARE(after, 1); // the signal went on to its other receivers

    // An event handler that throws: the application object reports it.
    ThrowingObject broken;
    QEvent faulty(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&broken, &faulty));
    QCOMPARE(m_demo->platform().shown().constLast().text, QStringLiteral("Olay işlenemedi"));
    QTest::mouseClick(&action, Qt::LeftButton);
    QCOMPARE(after, 2);
}

// The buttons Qt draws itself, the save dialog and the edit menus speak Turkish.
void TstScreen::qtsOwnTextsAreTurkish() {
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Evet"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Hayır"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("İptal"));

    QFileDialog save(nullptr, QStringLiteral("Kaydet"), QString(), QStringLiteral("Excel (*.xls*)"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (const QAbstractButton* b : save.findChildren<QAbstractButton*>())
        texts << b->text().remove(u'&');
    for (const QLabel* l : save.findChildren<QLabel*>())
        texts << l->text().remove(u'&');
    QVERIFY2(texts.contains(QStringLiteral("Kaydet")) && texts.contains(QStringLiteral("İptal")),
             qPrintable(texts.join(u'|')));
    QVERIFY2(!texts.contains(QStringLiteral("Cancel")) && !texts.contains(QStringLiteral("Save")),
             qPrintable(texts.join(u'|')));

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text().section(u'\t', 0, 0).remove(u'&');
    QVERIFY2(items.contains(QStringLiteral("Yapıştır")), qPrintable(items.join(u'|')));
    QVERIFY2(!items.contains(QStringLiteral("Paste")), qPrintable(items.join(u'|')));
}

KELVAR_GUI_TEST_MAIN(TstScreen)
#include "tst_screen.moc"
