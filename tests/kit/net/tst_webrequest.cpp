/*
 * Drives WebRequest::get against a local HTTP server. fetch starts a request, waits for its
 * finished callback and hands back the reply. answers checks failure kind, status, body, error
 * text and content type for a plain answer, a followed redirect, an error page and a port nobody
 * listens on. abortAndDestroy holds server handlers open to check that abort gives one cancelled
 * callback and that a destroyed request gives none. RuntimeModule is checked for the reason it
 * reports when a module is missing or belongs to another build.
 */
#include "kit/net/WebRequest.h"
#include "kit/sys/RuntimeModule.h"
#include "tests/support/TestHttpServer.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <optional>
#include <thread>

using kit::WebRequest;
// Registers Failure as a metatype so the data table can hold it as a column.
Q_DECLARE_METATYPE(WebRequest::Failure)

// The web GET through its module, against a real HTTP server.
class TstWebRequest : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void abortAndDestroy();
    void aMissingOrForeignModuleIsAReason();

private:
    static std::optional<WebRequest::Reply> fetch(const QUrl& url,
                                                  std::unique_ptr<WebRequest>* keep = nullptr);
};

// Returns an empty optional when get refuses (its error is logged) or no answer comes within 10000
// ms. With keep set, the request is moved out to the caller after its answer instead of being
// destroyed on return.
std::optional<WebRequest::Reply> TstWebRequest::fetch(const QUrl& url, std::unique_ptr<WebRequest>* keep) {
    std::optional<WebRequest::Reply> answer;
    WebRequest::Callbacks callbacks;
    callbacks.finished = [&answer](const WebRequest::Reply& reply) { answer = reply; };
    QString error;
    std::unique_ptr<WebRequest> request = WebRequest::get(url, {}, std::move(callbacks), &error);
    if (!request) qWarning("%s", qPrintable(error));
    if (!request) return answer;
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000)) return answer;
    if (keep) *keep = std::move(request);
    return answer;
}

void TstWebRequest::answers_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<WebRequest::Failure>("failure");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("an answer") << "/resim" << WebRequest::Failure::None << 200 << QByteArray("ÇİZİM");
    QTest::newRow("redirected") << "/eski" << WebRequest::Failure::None << 200 << QByteArray("ÇİZİM");
    QTest::newRow("an error page") << "/yok" << WebRequest::Failure::Other << 404 << QByteArray("bulunamadı");
    QTest::newRow("nobody listens") << QString() << WebRequest::Failure::Connect << 0 << QByteArray();
}

void TstWebRequest::answers() {
    QFETCH(QString, path);
    QFETCH(WebRequest::Failure, failure);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The first handler is empty. The second routes requests: /resim answers with a body, /eski
    // redirects there, and anything else gets a 404 with a text body.
    TestHttpServer server([](const httplib::Request&, httplib::Response&) {},
                          [](const httplib::Request& request, httplib::Response& response) {
                              if (request.path == "/resim") {
                                  response.set_content("ÇİZİM", "image/png");
                              } else if (request.path == "/eski") {
                                  response.set_redirect("/resim");
                              } else {
                                  response.status = 404;
                                  response.set_content("bulunamadı", "text/plain");
                              }
                          });
    // For the empty path, a free port with no listener is used, so the request fails to connect,
    // with status 0 and no body.
    const int port = path.isEmpty() ? TestHttpServer::freePort() : server.port();
    const auto reply = fetch(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    QVERIFY(reply);
    QCOMPARE(reply->failure, failure);
    QCOMPARE(reply->status, status);
    QCOMPARE(reply->body, body);
    // The error text is empty exactly when there is no failure. A 404 counts as Failure::Other yet
    // still carries its status and body.
    QCOMPARE(reply->errorText.isEmpty(), failure == WebRequest::Failure::None);
    if (status == 200) QCOMPARE(reply->contentType, QStringLiteral("image/png"));
}

void TstWebRequest::abortAndDestroy() {
    std::atomic_bool release{false};
    std::atomic_int gets{0};
    // Each GET raises gets and then blocks on release, so the test knows each request is on the
    // server and unanswered while it acts.
    TestHttpServer server([](const httplib::Request&, httplib::Response&) {},
                          [&](const httplib::Request&, httplib::Response& response) {
                              ++gets;
                              while (!release)
                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                              response.set_content("geç", "text/plain");
                          });
    const QUrl slow(QStringLiteral("http://127.0.0.1:%1/yavas").arg(server.port()));

    // Aborted: finished comes once, as cancelled; the callback may destroy its request.
    int calls = 0;
    std::unique_ptr<WebRequest> aborted;
    WebRequest::Callbacks callbacks;
    callbacks.finished = [&](const WebRequest::Reply& reply) {
        ++calls;
        QCOMPARE(reply.failure, WebRequest::Failure::Cancelled);
        // Destroying the request from inside its own finished callback is part of what is checked.
        aborted.reset();
    };
    aborted = WebRequest::get(slow, {}, std::move(callbacks));
    QVERIFY(aborted);
    // Waiting until the server holds the request makes abort hit a request in flight rather than
    // one not yet sent.
    QTRY_COMPARE(gets.load(), 1);
    aborted->abort();
    QTRY_COMPARE(calls, 1);
    QVERIFY(!aborted);

    // Destroyed while the answer is on the way: no callback ever comes.
    bool called = false;
    WebRequest::Callbacks late;
    late.finished = [&called](const WebRequest::Reply&) { called = true; };
    auto dropped = WebRequest::get(slow, {}, std::move(late));
    QTRY_COMPARE(gets.load(), 2);
    dropped.reset();
    // Set only after dropped is gone, so any answer would arrive for a destroyed request. It also
    // lets both blocked handler calls return.
    release = true;
    QTest::qWait(300);
    QVERIFY(!called);
    // calls is still 1, so the aborted request sent no second finished callback meanwhile.
    QCOMPARE(calls, 1);
}

void TstWebRequest::aMissingOrForeignModuleIsAReason() {
    QString error;
    // A missing library makes resolve fail. Its reason starts with the component's display name
    // and contains the file name.
    QVERIFY(!kit::RuntimeModule::resolve({"libkelvar_yok.so", "Deneme bileşeni"}, "kelvar_web_get", &error));
    QVERIFY2(error.startsWith(QStringLiteral("Deneme bileşeni yüklenemedi: ")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("libkelvar_yok.so")), qPrintable(error));
    QVERIFY(kit::RuntimeModule::resolve(kit::RuntimeModule::kNetwork, "kelvar_web_get"));
    // A module of another build is refused, not misread.
    error.clear();
    QVERIFY(
        !kit::RuntimeModule::resolve({"libkelvar_oldmodule.so", "Eski bileşen"}, "kelvar_web_get", &error));
    QVERIFY2(error.contains(QStringLiteral("bu programın sürümüne ait değil")), qPrintable(error));
}

QTEST_MAIN(TstWebRequest)
#include "tst_webrequest.moc"
