/*
 * Tests for two picture controls. TAsyncResim fetches an image over HTTP and emits resimGeldi when
 * it shows one; TGifResim loads image bytes and controls animation and visibility. Image bodies
 * are encoded in memory by encoded() and gif(). A local TestHttpServer serves them from lambda
 * handlers, so each test controls the content type, the body and how long a reply takes. The tests
 * check which replies replace a gray placeholder, that the same address is fetched only once, and
 * that deleting a control while it loads leaves nothing to deliver to.
 */
#include "appserver/demo/GifWriter.h"
#include "core/asyncresimu.h"
#include "core/gifresim.h"
#include "tests/support/TestHttpServer.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <httplib.h>
#include <thread>

namespace {
// Builds an 8x6 single-colour image and saves it into a byte array in the given Qt format; it
// supplies both the valid bodies and the gray placeholder.
QByteArray encoded(const char* format, QColor colour) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Builds a two-frame GIF, a red frame then a blue one, with 10 as the frame delay, so TGifResim
// has a real animation to run.
QByteArray gif() {
    QImage a(8, 6, QImage::Format_RGB32), b(8, 6, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    return GifWriter::write({a, b}, 10);
}
} // namespace

class TstResim : public QObject {
    Q_OBJECT
private slots:
    void contentTypes_data();
    void contentTypes();
    void sameAddressOnceAndClosingWhileLoading();
    void gifAnimation();
};

void TstResim::contentTypes_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("shown");
    QTest::newRow("png") << "image/png" << encoded("PNG", Qt::green) << true;
    QTest::newRow("JPEG in capitals") << "image/JPEG" << encoded("JPEG", Qt::green) << true;
    QTest::newRow("jpg") << "image/jpg" << encoded("JPEG", Qt::green) << true;
    QTest::newRow("bmp") << "image/bmp" << encoded("BMP", Qt::green) << true;
    // Here shown is false: resimGeldi must not fire and pixel (0,0) must stay placeholder gray.
    QTest::newRow("gif keeps the placeholder") << "image/gif" << gif() << false;
    QTest::newRow("error page") << "text/html" << QByteArray("<html>yok</html>") << false;
    QTest::newRow("png that is not") << "image/png" << QByteArray("\x89PNG bozuk") << false;
    QTest::newRow("empty body") << "image/png" << QByteArray() << false;
}

void TstResim::contentTypes() {
    QFETCH(QString, type);
    QFETCH(QByteArray, body);
    QFETCH(bool, shown);
    // The second handler answers every request: /yer.png always gets the gray PNG, and any other
    // path gets the row's body and content type.
    TestHttpServer server([](const httplib::Request&, httplib::Response&) {},
                          [&](const httplib::Request& request, httplib::Response& response) {
                              if (request.path == "/yer.png") {
                                  response.set_content(encoded("PNG", Qt::gray).toStdString(), "image/png");
                                  return;
                              }
                              response.set_content(body.toStdString(), type.toStdString());
                          });
    TAsyncResim resim;
    resim.resize(80, 60);
    QSignalSpy geldi(&resim, &TAsyncResim::resimGeldi);
    // The placeholder is loaded and awaited first, so the last check can tell the cases apart: a
    // gray pixel means the second reply was not shown.
    resim.setUrl(QStringLiteral("http://127.0.0.1:%1/yer.png").arg(server.port())); // the placeholder
    QVERIFY(geldi.wait(5000));
    resim.setUrl(QStringLiteral("http://127.0.0.1:%1/resimgoster.ashx?id=7").arg(server.port()));
    // Rows expected to fail wait only 500 ms, since no signal should come.
    QCOMPARE(geldi.wait(shown ? 5000 : 500), shown);
    QCOMPARE(resim.picture().pixelColor(0, 0) == QColor(Qt::gray), !shown);
}

void TstResim::sameAddressOnceAndClosingWhileLoading() {
    // The handlers run on the server's thread, so the counter and the release flag are atomics.
    std::atomic_int gets{0};
    std::atomic_bool release{false};
    TestHttpServer server([](const httplib::Request&, httplib::Response&) {},
                          [&](const httplib::Request& request, httplib::Response& response) {
                              ++gets;
                              // A request for /yavas spins until release is set, which keeps that
                              // transfer open for as long as the test needs.
                              if (request.path == "/yavas")
                                  while (!release)
                                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                              response.set_content(encoded("PNG", Qt::green).toStdString(), "image/png");
                          });
    {
        TAsyncResim resim;
        QSignalSpy geldi(&resim, &TAsyncResim::resimGeldi);
        const QString address = QStringLiteral("http://127.0.0.1:%1/a").arg(server.port());
        resim.setUrl(address);
        // The same address is set twice; the short wait after the signal gives any second request
        // time to arrive before gets is checked against 1.
        resim.setUrl(address);
        QVERIFY(geldi.wait(5000));
        QTest::qWait(100);
        QCOMPARE(gets.load(), 1);
    }
    // The editor closes while its picture is still on the way: nothing reaches the dead control.
    auto* resim = new TAsyncResim;
    resim->setUrl(QStringLiteral("http://127.0.0.1:%1/yavas").arg(server.port()));
    // Waiting for the second GET ensures the slow request has reached the server before the
    // control is deleted.
    QTRY_COMPARE(gets.load(), 2);
    QVERIFY(resim->isLoading());
    delete resim; // the transfer goes with the control: its answer reaches nothing (the ASan run)
    // The release comes only after the delete, so the reply arrives with no control left; the wait
    // lets that reply be processed.
    release = true;
    QTest::qWait(300);
}

void TstResim::gifAnimation() {
    TGifResim resim;
    QVERIFY(resim.LoadFromData(gif()));
    QVERIFY(resim.isGif());
    // A loaded GIF does not animate until GosterAnim is called.
    QVERIFY(!resim.isAnimating());
    resim.GosterAnim();
    QVERIFY(resim.isVisible());
    QVERIFY(resim.isAnimating());
    resim.GizleDurdur();
    QVERIFY(!resim.isVisible());
    QVERIFY(!resim.isAnimating());

    // A PNG only keeps the flag; showing it shows the control.
    TGifResim png;
    QVERIFY(png.LoadFromData(encoded("PNG", Qt::green)));
    png.GosterAnim();
    // For a PNG, Animate reports true after GosterAnim while isGif stays false; showing the
    // control works all the same.
    QVERIFY(png.Animate());
    QVERIFY(!png.isGif());
    QVERIFY(png.isVisible());
    QVERIFY(!png.LoadFromData(QByteArray("resim değil")));
    QVERIFY(!png.pixmap().isNull()); // a failed load keeps the picture
}

QTEST_MAIN(TstResim)
#include "tst_resim.moc"
