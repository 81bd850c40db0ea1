/*
 * Drives TServerMethods1Client and BaglantiAc against local TestHttpServer instances and a
 * FakePlatform, checking how a Connection is opened with retries, how calls share its socket, and
 * how replies, errors, tables, streams and records come back. Each test builds its own
 * FakePlatform, which records the sleeps between attempts and every item shown. Each test also
 * builds a server whose handler plays the remote side, often switched between calls by a variable
 * the test sets. A Connection must be opened, directly or through BaglantiAc, before a client
 * call; calls on a closed one raise a NetError.
 */
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "kit/net/RecordWriter.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"
#include "server/proxim.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestHttpServer.h"

#include <QMutex>
#include <QTest>
#include <QtConcurrent>
#include <atomic>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <thread>

using kit::Connection;
using kit::NetError;

namespace {
// Builds an unopened Connection aimed at the loopback address; callers open it themselves or
// through BaglantiAc, and a port with no server behind it makes every open attempt fail.
std::unique_ptr<Connection> connectionTo(int port) {
    auto c = std::make_unique<Connection>();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(QString::number(port));
    return c;
}

// Keeps, in their recorded order, only the shown items of one kind, so a test can count messages
// apart from other kinds.
QList<FakePlatform::Shown> ofKind(const FakePlatform& platform, FakePlatform::Kind kind) {
    QList<FakePlatform::Shown> result;
    for (const auto& s : platform.shown())
        if (s.kind == kind) result.append(s);
    return result;
}

// Runs a call and returns the error it raised ("" when none).
template <class F>
std::pair<NetError::Kind, QString> errorOf(F call) {
    // A NetError ends the call and its kind and text are returned; any other exception passes
    // through and fails the test. With no error the kind is still Reply, so callers tell success
    // apart by the empty text, not the kind.
    try {
        call();
    } catch (const NetError& e) {
        return {e.kind(), e.text()};
    }
    return {NetError::Kind::Reply, QString()};
}

// A login record whose password holds a quote and a backslash and whose name holds non-ASCII
// letters, so escaping and UTF-8 on the wire are exercised.
TSonucBilgisi loginRecord() {
    TSonucBilgisi b;
    b.setCARINO(1203);
    b.setSirano(17);
    b.setSIFRE(QStringLiteral("p\"a\\ss"));
    b.setCariAdi(QStringLiteral("ÖZGÜR OTO"));
    b.setMusteriTipi(3);
    return b;
}
} // namespace

class TstProxim : public QObject {
    Q_OBJECT
private slots:
    void openSucceedsOnThirdAttempt();
    void openGivesUpAfterElevenAttempts_data();
    void openGivesUpAfterElevenAttempts();
    void openReopensAndCallsShareTheOpenSocket();
    void remoteErrorCarriesTheServerText();
    void callSendsCommandAndParamsAndLeavesTheRecord();
    void tableOutlivesTheClientAndGetsTheFormat();
    void streamsMustMatchTheAnnouncedSize();
    void recordReplies();
    void badRepliesAreCleanErrors();
    void clonesWorkFromTwoThreadsAtOnce();
};

// The failed attempts BaglantiAc reports through its watch (the client's call object shows
// each as a box in its window); every one is answered "go on".
struct Attempts {
    // Guards seen, since the watch callback may run on a worker thread in the fromWorker row.
    QMutex mutex;
    QList<std::pair<int, QString>> seen;
    // The watch's first member is null and its callback records each failed attempt's number and
    // error text; returning true lets the retries go on. The callback captures this, so the
    // Attempts object must outlive the BaglantiAc call.
    ConnectWatch watch() {
        return {nullptr, [this](int attempt, const QString& error) {
                    QMutexLocker lock(&mutex);
                    seen.append({attempt, error});
                    return true;
                }};
    }
};

void TstProxim::openSucceedsOnThirdAttempt() {
    FakePlatform platform;
    const int port = TestHttpServer::freePort();
    std::unique_ptr<TestHttpServer> server;
    // The callback gets the running sleep count and starts the server at the second sleep, so the
    // first two attempts find nothing listening and the third connects: two failures reported, the
    // second numbered 2, and two 500 ms sleeps.
    platform.onSleep([&](int sleeps) {
        if (sleeps == 2)
            server = std::make_unique<TestHttpServer>(
                [](const httplib::Request&, httplib::Response& res) { TestHttpServer::reply(res, "12"); },
                port);
    });
    auto bagc = connectionTo(port);
    Attempts attempts;
    QVERIFY(BaglantiAc(*bagc, 1, attempts.watch()));
    const auto boxes = attempts.seen;
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].first, 2);
    QVERIFY2(boxes[0].second.contains(QStringLiteral("Sunucuya bağlanılamadı (127.0.0.1:%1)").arg(port)),
             qPrintable(boxes[0].second));
    // The failed attempts go only to the watch; no platform message is shown when the open finally
    // succeeds.
    QVERIFY(ofKind(platform, FakePlatform::Kind::Message).isEmpty());
    QCOMPARE(platform.sleeps(), (QList<int>{500, 500}));
    TServerMethods1Client client(*bagc);
    // The handler answers every request with 12, so the first call over the connection BaglantiAc
    // opened returns it.
    QCOMPARE(client.EnVer(5), 12);
}

// Rows cover uyar 0 and 1 on the test thread, and uyar 1 run from a pool thread to check that the
// final message still reaches the GUI thread.
void TstProxim::openGivesUpAfterElevenAttempts_data() {
    QTest::addColumn<int>("uyar");
    QTest::addColumn<bool>("fromWorker");
    QTest::newRow("uyar 0") << 0 << false;
    QTest::newRow("uyar 1") << 1 << false;
    QTest::newRow("uyar 1 from a worker") << 1 << true;
}

void TstProxim::openGivesUpAfterElevenAttempts() {
    QFETCH(int, uyar);
    QFETCH(bool, fromWorker);
    FakePlatform platform;
    auto bagc = connectionTo(TestHttpServer::freePort());
    bool opened = true;
    Attempts attempts;
    if (fromWorker) {
        // QTRY keeps the event loop turning while the worker runs, so anything it hands to the GUI
        // thread can be shown; the 20 s limit covers eleven 500 ms sleeps plus the refused
        // connects.
        QFuture<bool> future = QtConcurrent::run([&] { return BaglantiAc(*bagc, uyar, attempts.watch()); });
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
        opened = future.result();
    } else {
        opened = BaglantiAc(*bagc, uyar, attempts.watch());
    }
    QVERIFY(!opened);
    QVERIFY(!bagc->isOpen());
    // Eleven failed attempts, each followed by a 500 ms sleep including the last one; the closing
    // error message is shown only when uyar is 1, with an error type and a single OK button.
    QCOMPARE(attempts.seen.size(), 11);
    QCOMPARE(platform.sleeps(), QList<int>(11, 500));
    const auto messages = ofKind(platform, FakePlatform::Kind::Message);
    QCOMPARE(messages.size(), uyar == 1 ? 1 : 0);
    if (uyar == 1) {
        QCOMPARE(messages[0].text, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        QCOMPARE(messages[0].request.type, kit::MsgDlgType::Error);
        QCOMPARE(messages[0].request.buttons, kit::MsgDlgButtons{kit::MsgDlgBtn::OK});
    }
    // Every shown item, also in the worker row, must have been shown on the GUI thread.
    for (const auto& shown : platform.shown())
        QVERIFY(shown.onGuiThread);
}

void TstProxim::openReopensAndCallsShareTheOpenSocket() {
    FakePlatform platform;
    // The handler replies with the client's source port, so equal results mean the same TCP
    // connection and different results a new socket.
    TestHttpServer server([](const httplib::Request& req, httplib::Response& res) {
        TestHttpServer::reply(res, std::to_string(req.remote_port));
    });
    auto bagc = connectionTo(server.port());
    QVERIFY(BaglantiAc(*bagc, 1));
    TServerMethods1Client client(*bagc);
    const int first = client.EnVer(1);
    QCOMPARE(client.EnVer(1), first); // the same open socket
    QVERIFY(BaglantiAc(*bagc, 1));    // already open: closed and opened again
    QVERIFY(client.EnVer(1) != first);
    bagc->close();
    QVERIFY(!bagc->isOpen());
    // Once closed, a call fails with a NetError whose text reports the connection is not open, and
    // nothing is shown on the platform.
    const auto error = errorOf([&] { client.EnVer(1); });
    QVERIFY2(error.second.contains(QStringLiteral("Bağlantı açık değil")), qPrintable(error.second));
    QVERIFY(platform.shown().isEmpty());
}

void TstProxim::remoteErrorCarriesTheServerText() {
    // The handler tells calls apart by the command name in the body: EnVer gets a 500 with an
    // error body built by WireWriter, any other call a 502 with an HTML page.
    TestHttpServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.body.find("EnVer") != std::string::npos) {
            res.status = 500;
            res.set_content(kit::WireWriter::error(QStringLiteral("Stok bulunamadı: \"X-1\" (İzmir)")),
                            "application/json");
        } else {
            res.status = 502;
            res.set_content("<html>bad gateway</html>", "text/html");
        }
    });
    auto bagc = connectionTo(server.port());
    bagc->open();
    TServerMethods1Client client(*bagc);
    auto error = errorOf([&] { client.EnVer(1); });
    QCOMPARE(error.first, NetError::Kind::Remote);
    // The server's text must arrive unchanged as the error text, quotes and non-ASCII letters
    // included.
    QCOMPARE(error.second, QStringLiteral("Stok bulunamadı: \"X-1\" (İzmir)"));
    error = errorOf([&] { client.KayanYaziGetir(); });
    QCOMPARE(error.first, NetError::Kind::Transport); // a proxy lost the server: the call's fate is open
    // An error reply that is not the JSON error form becomes a fixed text naming the HTTP status.
    QCOMPARE(error.second, QStringLiteral("Sunucu hatası (HTTP 502)."));
}

void TstProxim::callSendsCommandAndParamsAndLeavesTheRecord() {
    std::string body;
    // The handler keeps the last body for the checks below and answers 1, except for
    // SepetSecimGuncelle, which gets an empty result.
    TestHttpServer server([&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        TestHttpServer::reply(res, body.find("SepetSecimGuncelle") == std::string::npos ? "1" : "");
    });
    auto bagc = connectionTo(server.port());
    bagc->open();
    const TSonucBilgisi sbilgi = loginRecord();
    // The record's JSON before the call, so any change made through the pointer passed to
    // SepetEkle2 would show.
    const std::string before = kit::RecordWriter::toJson(&sbilgi);
    {
        TServerMethods1Client client(*bagc);
        QCOMPARE(client.SepetEkle2(&sbilgi, 1203, 55, QStringLiteral("8680001"),
                                   QStringLiteral("YAĞ FİLTRESİ"), 2.0, 20.0, 150.75, 10.0, 17, 0, 5.0, 0.0,
                                   2.5),
                 1);
    }
    // Compared after the scoped client is destroyed, so neither the call nor the client's teardown
    // changed the record.
    QCOMPARE(kit::RecordWriter::toJson(&sbilgi), before);

    // Reads the captured params array back in order: the record first, then each argument with its
    // wire type, ints as int32 and doubles as numbers; finish ends the read after the last
    // parameter.
    kit::WireReader sent(body, "params");
    QCOMPARE(sent.command(), QStringLiteral("TServerMethods1.SepetEkle2"));
    TSonucBilgisi received;
    QVERIFY(sent.record(received));
    QCOMPARE(kit::RecordWriter::toJson(&received), before);
    QCOMPARE(sent.int32(), 1203);
    QCOMPARE(sent.int32(), 55);
    QCOMPARE(sent.text(), QStringLiteral("8680001"));
    QCOMPARE(sent.text(), QStringLiteral("YAĞ FİLTRESİ"));
    const double doubles[] = {2.0, 20.0, 150.75, 10.0};
    for (double d : doubles)
        QCOMPARE(sent.number(), d);
    QCOMPARE(sent.int32(), 17);
    QCOMPARE(sent.int32(), 0);
    QCOMPARE(sent.number(), 5.0);
    QCOMPARE(sent.number(), 0.0);
    QCOMPARE(sent.number(), 2.5);
    sent.finish();

    TServerMethods1Client client(*bagc);
    // A null record pointer is written as JSON null in params.
    QCOMPARE(client.SepetHepsiniSil(nullptr), 1);
    QCOMPARE(QByteArray::fromStdString(body),
             QByteArray(R"({"command":"TServerMethods1.SepetHepsiniSil","params":[null]})"));
    // The empty reply to SepetSecimGuncelle raises no error, and its two ints are written as bare
    // JSON numbers.
    client.SepetSecimGuncelle(9, 1);
    QCOMPARE(QByteArray::fromStdString(body),
             QByteArray(R"({"command":"TServerMethods1.SepetSecimGuncelle","params":[9,1]})"));
}

void TstProxim::tableOutlivesTheClientAndGetsTheFormat() {
    TestHttpServer server([](const httplib::Request&, httplib::Response& res) {
        // A table reply with string, float and int32 columns and a null float in the second row.
        TestHttpServer::reply(
            res,
            R"({"table":{"columns":[{"name":"STOKKODU","type":"string"},{"name":"FIYAT","type":"float"},{"name":"ADET","type":"int32"}],"rows":[["FİLTRE-1",1234.5,2],["YAĞ",null,1]]}})");
    });
    auto bagc = connectionTo(server.port());
    bagc->open();
    kit::Dataset stok;
    {
        // The client is destroyed before the packet is loaded, so the packet StokAraGetirKelvar
        // returns must not depend on the client living on.
        auto client = std::make_unique<TServerMethods1Client>(*bagc);
        auto packet = client->StokAraGetirKelvar(QStringLiteral("FILTRE"), nullptr);
        client.reset();
        // VeriYukle fills the dataset from the packet: the float column gets a display format and
        // the int32 column none, and 1234.5 displays with a dot grouping thousands and a comma
        // before the decimals.
        VeriYukle(stok, std::move(packet));
    }
    QCOMPARE(stok.recordCount(), 2);
    QCOMPARE(stok.text(QStringLiteral("STOKKODU")), QStringLiteral("FİLTRE-1"));
    QCOMPARE(stok.fieldByName(QStringLiteral("FIYAT")).displayFormat(), QStringLiteral("#,###,##0.00"));
    QCOMPARE(stok.fieldByName(QStringLiteral("FIYAT")).displayText(0), QStringLiteral("1.234,50"));
    QVERIFY(stok.fieldByName(QStringLiteral("ADET")).displayFormat().isEmpty());
}

void TstProxim::streamsMustMatchTheAnnouncedSize() {
    std::atomic<qint64> announced = 0;
    std::atomic<int> sent = 0;
    // The reply is a size prefix and a base64 stream of sent bytes; both values come from atomics,
    // as the handler runs on the server's thread while the test changes them.
    TestHttpServer server([&](const httplib::Request&, httplib::Response& res) {
        const QByteArray bytes(sent, 'P');
        TestHttpServer::reply(res, std::to_string(announced) + ",{\"stream\":\"" +
                                       bytes.toBase64().toStdString() + "\"}");
    });
    auto bagc = connectionTo(server.port());
    bagc->open();
    TServerMethods1Client client(*bagc);
    struct Case {
        qint64 announced;
        int sent;
        int used;
    };
    // Each case gives the size announced, the bytes actually sent and how many bytes AkisYukle
    // should keep: a matching non-zero size keeps the whole stream, while a mismatch or a zero
    // size keeps nothing, e.g. 2000 announced with 1500 sent gives 0.
    const Case cases[] = {{1500, 1500, 1500}, {1024, 1024, 1024}, {2048, 2048, 2048}, {2000, 1500, 0},
                          {1000, 1500, 0},    {0, 0, 0},          {0, 10, 0},         {5, 5, 5}};
    for (const Case& c : cases) {
        announced = c.announced;
        sent = c.sent;
        qint64 size = -1;
        const QByteArray stream = client.BannerResimVer(size);
        // BannerResimVer hands back the announced size and the decoded bytes as sent without
        // checking them against each other; only AkisYukle does that.
        QCOMPARE(size, c.announced);
        QCOMPARE(stream.size(), c.sent);
        QCOMPARE(AkisYukle(stream, size).size(), c.used);
    }
}

void TstProxim::recordReplies() {
    std::string reply;
    // One handler serves whatever reply string the test sets before each call.
    TestHttpServer server(
        [&](const httplib::Request&, httplib::Response& res) { TestHttpServer::reply(res, reply); });
    auto bagc = connectionTo(server.port());
    bagc->open();
    TServerMethods1Client client(*bagc);

    reply = "null";
    // A JSON null reply gives a null record, not an error.
    QVERIFY(client.BuyukGetir(QStringLiteral("X")) == nullptr);

    const TSonucBilgisi sent = loginRecord();
    reply = kit::RecordWriter::toJson(&sent);
    auto login = client.BuyukGetir(QStringLiteral("X"));
    QVERIFY(login);
    // The password with its quote and backslash survives the round trip through the reply.
    QCOMPARE(login->SIFRE(), sent.SIFRE());
    QCOMPARE(login->MusteriTipi(), 3);

    // A field the record type does not have makes the call fail with a Reply error naming that
    // field.
    reply = R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":1,"FGIZLI":2}})";
    const auto error = errorOf([&] { client.BuyukGetir(QStringLiteral("X")); });
    QCOMPARE(error.first, NetError::Kind::Reply);
    QVERIFY2(error.second.contains(QStringLiteral("FGIZLI alanı yok")), qPrintable(error.second));

    reply = R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[]}})";
    // An empty list field reads as an empty Ekranlar on a non-null result.
    auto screens = client.AcilisEkranlarVer2();
    QVERIFY(screens && screens->Ekranlar().isEmpty());
}

void TstProxim::badRepliesAreCleanErrors() {
    // Picks the server's misbehaviour for each case; atomic because the handler reads it on the
    // server thread.
    std::atomic<int> mode = 0;
    TestHttpServer server([&](const httplib::Request&, httplib::Response& res) {
        switch (mode) {
        case 0:
            res.set_content("oops", "application/json");
            break;
        case 1: // announces 4000 bytes, sends 100 and hangs up
            res.set_content_provider(
                4000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                    // Returning false after writing the head ends the response well short of the
                    // 4000 announced bytes, so the client sees the connection drop mid-body.
                    if (offset > 0) return false;
                    const std::string head =
                        R"({"result":[{"table":{"columns":[{"name":"A","type":"int32"}],"rows":[[1],)";
                    sink.write(head.data(), head.size());
                    return false;
                });
            break;
        case 2:
            // 8194 bytes of body in all, over the 4096-byte limit set below.
            TestHttpServer::reply(res, "\"" + std::string(8192, 'x') + "\"");
            break;
        case 3:
            // Answers only after 1500 ms, far past the 300 ms read time-out.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            TestHttpServer::reply(res, "1");
            break;
        default:
            TestHttpServer::reply(res, "7");
            break;
        }
    });
    auto bagc = connectionTo(server.port());
    // The 4096-byte body limit and the 300 ms read time-out let the oversize and slow cases fail
    // quickly.
    kit::WireLimits limits;
    limits.maxBodyBytes = 4096;
    bagc->setLimits(limits);
    bagc->setReadTimeoutMs(300);
    struct Case {
        int mode;
        NetError::Kind kind;
        const char* text;
    };
    // Malformed JSON and an oversize body are Reply errors; a dropped connection and a time-out
    // are Transport errors, each matched by a phrase of its text.
    const Case cases[] = {{0, NetError::Kind::Reply, "Sunucudan gelen veri bozuk"},
                          {1, NetError::Kind::Transport, "bağlantı koptu"},
                          {2, NetError::Kind::Reply, "boyut sınırını aşıyor"},
                          {3, NetError::Kind::Transport, "zaman aşımı"}};
    for (const Case& c : cases) {
        mode = c.mode;
        bagc->open();
        TServerMethods1Client client(*bagc);
        const auto error = errorOf([&] { client.EnVer(1); });
        QCOMPARE(int(error.first), int(c.kind));
        QVERIFY2(error.second.contains(QString::fromUtf8(c.text)), qPrintable(error.second));
        mode = 9; // the connection can be opened again and works
        bagc->close();
        bagc->open();
        // After each failure the same Connection, closed and opened again, serves a normal call
        // through the client made before.
        QCOMPARE(client.EnVer(1), 7);
    }
}

// Two clones on two threads call at once: each request waits inside the server until the
// other has arrived too (a rendezvous with a time-out), so the calls must overlap whatever
// the scheduler does. Calls that shared one socket would meet only after the time-out.
void TstProxim::clonesWorkFromTwoThreadsAtOnce() {
    FakePlatform platform;
    std::mutex mutex;
    std::condition_variable arrived;
    int inside = 0;
    std::atomic<int> met = 0;
    TestHttpServer server([&](const httplib::Request& req, httplib::Response& res) {
        {
            std::unique_lock lock(mutex);
            ++inside;
            arrived.notify_all();
            // Each request counts itself in and waits up to 10 s for the other; met grows only
            // when the wait ends with both inside, so met reaches 2 only if the requests
            // overlapped.
            if (arrived.wait_for(lock, std::chrono::seconds(10), [&] { return inside >= 2; })) ++met;
        }
        // The reply echoes the first int32 parameter, so each thread can check it got its own
        // answer.
        kit::WireReader params(req.body, "params");
        const int carino = params.int32();
        kit::WireWriter reply = kit::WireWriter::reply();
        reply.addString(QStringLiteral("Cari %1 güncel").arg(carino));
        res.set_content(reply.finish(), "application/json");
    });
    auto bagc = connectionTo(server.port());
    QString texts[2];
    std::atomic<int> done = 0;
    auto work = [&](int carino) {
        // Each thread opens its own clone with uyar 0 and closes it afterwards; bagc itself is
        // never opened, which the end checks.
        auto clone = bagc->CloneConnection();
        if (BaglantiAc(*clone, 0)) {
            TServerMethods1Client client(*clone);
            // Each thread writes only its own slot of texts, and the joins below make those writes
            // visible before they are read.
            texts[carino - 1] = client.CariDurumVer(carino);
            clone->close();
        }
        ++done;
    };
    // Threads of their own: a pool of one thread (one CPU) would run the calls in turn.
    std::thread a(work, 1);
    std::thread b(work, 2);
    // The event loop keeps running: a failed attempt's message comes to this thread.
    QTRY_COMPARE_WITH_TIMEOUT(done.load(), 2, 30000);
    a.join();
    b.join();
    QCOMPARE(texts[0], QStringLiteral("Cari 1 güncel"));
    QCOMPARE(texts[1], QStringLiteral("Cari 2 güncel"));
    // Both requests met inside the time-out, so the two clones held separate sockets at the same
    // time.
    QCOMPARE(met.load(), 2);
    QVERIFY(!bagc->isOpen());
    QVERIFY(platform.shown().isEmpty());
}

QTEST_GUILESS_MAIN(TstProxim)
#include "tst_proxim.moc"
