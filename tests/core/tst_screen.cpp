#include "core/ClientContext.h"
#include "core/ScopedCall.h"
#include "core/Screen.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/Application.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestHttpServer.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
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
    void loadBasket(LoadFailure failure = LoadFailure::Standard, bool throwInCompletion = false) {
        const int carino = context().sbilgi().CARINO();
        // The fetch runs on a worker and may outlive the screen: it holds the log, not the screen.
        load<std::unique_ptr<kit::Dataset>>(
            [log = log, carino](TServerMethods1Client& c) {
                log->note(QStringLiteral("start"));
                auto result = c.SepetVer2(carino);
                log->note(QStringLiteral("end"));
                return result;
            },
            [this, throwInCompletion](std::unique_ptr<kit::Dataset> paket, const LoadOutcome& outcome) {
                sawBusyInCompletion = busyIndicator()->isVisible();
                lastError = outcome.error;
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
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

// An object whose event handler throws, as a faulty handler would.
class ThrowingObject : public QObject {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Olay işlenemedi");
        return QObject::event(event);
    }
};
} // namespace

// The screen base's load routine, the scoped call and the rule for errors in user actions.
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
    void scopedCallClosesOnEveryPath();
    void errorsInUserActionsAreReportedAndTheProgramGoesOn();
    void qtsOwnTextsAreTurkish();

private:
    std::shared_ptr<ClientContext> context(const QString& port = QString());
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

std::shared_ptr<ClientContext> TstScreen::context(const QString& port) {
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(port.isEmpty() ? QString::number(m_demo->server().port()) : port);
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
    QTest::newRow("server error, standard message") << false << int(LoadFailure::Standard) << standard;
    QTest::newRow("server error, its own text")
        << false << int(LoadFailure::ErrorText) << "Sepet tablosu kilitli";
    QTest::newRow("server error, silent") << false << int(LoadFailure::Silent) << "";
    QTest::newRow("unreachable, standard message") << true << int(LoadFailure::Standard) << standard;
    QTest::newRow("unreachable, no text to show") << true << int(LoadFailure::ErrorText) << "";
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
    screen.loadBasket(static_cast<LoadFailure>(failure));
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
    screen.loadBasket(LoadFailure::Standard, true);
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

void TstScreen::scopedCallClosesOnEveryPath() {
    const auto ctx = context();
    auto connection = ctx->connection();
    kit::Connection& watched = *connection;
    {
        ScopedCall call(watched);
        QVERIFY(call);
        QVERIFY(watched.isOpen());
        QCOMPARE(call->EnVer(1) > 0, true);
    }
    QVERIFY(!watched.isOpen());
    m_demo->faults().failMethod(QStringLiteral("EnVer"), QStringLiteral("Koli bilgisi yok"));
    try {
        ScopedCall call(watched);
        call->EnVer(1);
        QFAIL("the server's error was not raised");
    } catch (const std::exception& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Koli bilgisi yok"));
    }
    QVERIFY(!watched.isOpen());
    // Not open: false, the standard message with uyar 1, and no client to call.
    kit::Connection nowhere;
    nowhere.setHostName(QStringLiteral("127.0.0.1"));
    nowhere.setPort(QString::number(TestHttpServer::freePort()));
    {
        ScopedCall call(nowhere, 1);
        QVERIFY(!call);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, call.client());
    }
    QCOMPARE(m_demo->platform().texts().constLast(), kBaglantiKurulamiyor);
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
