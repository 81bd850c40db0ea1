/*
 * Runs the promotion features against a demo server started once for the whole run. It covers tag
 * routing, tab badge captions, the bottom banner, an unreachable server, the announcements tab and
 * the opening advertisement window. Tests change the server's database and fault settings
 * directly. cleanup clears the faults, closes the fixture's window, puts banner 3 back from the
 * copy taken in initTestCase and returns withdrawn screens (tur 102) to 2. This gives every test
 * the same starting data. context() points a client at the demo server or at any port.
 */
#include "appserver/db/Database.h"
#include "balances/BalancesTab.h"
#include "balances/bakiyesiparisleru.h"
#include "basket/BasketTab.h"
#include "catalogue/CampaignStockTab.h"
#include "catalogue/NewStockTab.h"
#include "catalogue/StockTab.h"
#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/gifresim.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/ui/CountTabWidget.h"
#include "kit/ui/Ticker.h"
#include "kit/ui/ZoomPicture.h"
#include "promotions/AnnouncementsTab.h"
#include "promotions/PromotionLoaders.h"
#include "promotions/PromotionTag.h"
#include "promotions/acilisreklamu.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

// Banners, the news, the tab badges, the announcements tab and the opening advertisements
// against the real server.
class TstPromotions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void tagTargets_data();
    void tagTargets();
    void badgesShowTheServersCounts();
    void bottomBanner_data();
    void bottomBanner();
    void aDeadServerWarnsOnce();
    void announcementsFollowTheirTags();
    void advertisementsPageWithoutWrapping();
    void advertisementCountShrinking();
    void aPageThatCannotLoadLeavesTheWindowAsItWas();
    void closingWhileAnAdvertisementLoads();
    void aPictureClickFollowsTheTag();

private:
    std::shared_ptr<ClientContext> context(int port = 0);
    void setBanner(int no, const QByteArray* data); // null: no banner at all
    // An advertisement window of the test's own, opened and its first load done.
    std::unique_ptr<Tacilisreklam> openAdvertisements(ClientContext& context);
    static QString counter(const Tacilisreklam& w) { return child<QLabel>(w, "Label2").text(); }
    static QString title(const Tacilisreklam& w) { return child<QLabel>(w, "Label1").text(); }

    std::unique_ptr<DemoServerFixture> m_demo;
    QByteArray m_bottomBanner; // the demo's
};

void TstPromotions::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(200);
    // The banner is kept as read at the start so that cleanup can restore it after bottomBanner
    // replaces or deletes it.
    Statement q = m_demo->server().pool().local().prepare("SELECT data FROM banners WHERE no = 3");
    QVERIFY(q.step());
    m_bottomBanner = q.blob(0);
}

void TstPromotions::cleanup() {
    m_demo->faults().clear();
    m_demo->setCloseAdvertisements(true);
    m_demo->closeWindow();
    setBanner(3, &m_bottomBanner);
    m_demo->server().pool().local().exec("UPDATE screens SET tur = 2 WHERE tur = 102");
}

void TstPromotions::cleanupTestCase() {
    m_demo.reset();
}

std::shared_ptr<ClientContext> TstPromotions::context(int port) {
    // Port 0 means the demo server's own port; aDeadServerWarnsOnce passes another one.
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(port ? port : m_demo->server().port()));
    return std::make_shared<ClientContext>(bagc, m_demo->account(), nullptr);
}

void TstPromotions::setBanner(int no, const QByteArray* data) {
    Database& db = m_demo->server().pool().local();
    // Deleting first lets the insert work whether or not the banner existed. The stored mime is
    // image/bmp whatever the bytes are.
    Statement del = db.prepare("DELETE FROM banners WHERE no = ?");
    del.bind(1, no).run();
    if (!data) return;
    Statement ins = db.prepare("INSERT INTO banners (no, mime, data) VALUES (?, 'image/bmp', ?)");
    ins.bind(1, no).bindBlob(2, *data).run();
}

// Blank text targets nothing. #KAMPANYA# leads to campaigns only for customer type 3, while #YENİ#
// leads to new parts for types 3 and 4. Any other text becomes a search, including #yeni#, so the
// markers match only in upper case.
void TstPromotions::tagTargets_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("customerType");
    QTest::addColumn<int>("target");
    QTest::newRow("empty") << "" << 3 << int(PromotionTag::Hicbiri);
    QTest::newRow("blanks") << "   " << 3 << int(PromotionTag::Hicbiri);
    QTest::newRow("campaign") << "#KAMPANYA#" << 3 << int(PromotionTag::Kampanyali);
    QTest::newRow("campaign, type without the tab") << "#KAMPANYA#" << 4 << int(PromotionTag::Hicbiri);
    QTest::newRow("new parts") << "#YENİ#" << 3 << int(PromotionTag::Yeniler);
    QTest::newRow("new parts, type 4") << "#YENİ#" << 4 << int(PromotionTag::Yeniler);
    QTest::newRow("text with blanks") << " FREN BALATA" << 3 << int(PromotionTag::Arama);
    QTest::newRow("new in lower case") << "#yeni#" << 3 << int(PromotionTag::Arama);
}

void TstPromotions::tagTargets() {
    QFETCH(QString, tag);
    QFETCH(int, customerType);
    QFETCH(int, target);
    QCOMPARE(int(PromotionTag::hedef(tag, customerType)), target);
}

void TstPromotions::badgesShowTheServersCounts() {
    QVERIFY(m_demo->login());
    const TSonucBilgisi account = m_demo->account();
    // The badge row is fetched straight from the server with the same account. The captions
    // balonBasliklari builds from it must match the basket, new stock, campaign stock,
    // announcements and balances tabs in that order.
    const auto row = m_demo->direct([&](TServerMethods1Client& c) { return c.BalonGetir(&account); });
    QVERIFY(row && row->recordCount() == 1);
    const QStringList expected = PromotionLoaders::balonBasliklari(*row, 0);
    QCOMPARE(m_demo->caption(m_demo->screen<BasketTab>()), expected[0]);
    QCOMPARE(m_demo->caption(m_demo->screen<NewStockTab>()), expected[1]);
    QCOMPARE(m_demo->caption(m_demo->screen<CampaignStockTab>()), expected[2]);
    QCOMPARE(m_demo->caption(m_demo->screen<AnnouncementsTab>()), expected[3]);
    QCOMPARE(m_demo->caption(m_demo->screen<BalancesTab>()), expected[4]);
    // The balances' count arrives as a float and is written in its shortest form.
    const double balances = row->field(4).doubleAt(0);
    QVERIFY(balances > 0);
    QCOMPARE(expected[4], QString::number(qRound(balances)) + QStringLiteral("=Bakiyeler"));
    QCOMPARE(expected[3], QString::number(row->field(3).int32At(0)) + QStringLiteral("=Duyurular"));
}

void TstPromotions::bottomBanner_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<int>("panelHeight"); // 99: untouched
    QTest::addColumn<bool>("ticking");
    // Each row gets its own BMP, 300 by 120, built in memory. The heights show a panel of 40 with
    // no banner, and 40 plus the picture's 120 with one. A failed load leaves the fixed 99 as it
    // was.
    QImage strip(300, 120, QImage::Format_RGB32);
    strip.fill(Qt::darkCyan);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "BMP");
    QTest::newRow("a 120-pixel picture") << bmp << true << false << 160 << true;
    QTest::newRow("nothing sent") << QByteArray() << false << false << 40 << false;
    QTest::newRow("10 bytes") << bmp.left(10) << true << false << 99 << false;
    QTest::newRow("cut short") << bmp << true << true << 99 << false;
    QTest::newRow("not a picture") << QByteArray(500, 'x') << true << false << 99 << false;
}

void TstPromotions::bottomBanner() {
    QFETCH(QByteArray, data);
    QFETCH(bool, present);
    QFETCH(bool, cutShort);
    QFETCH(int, panelHeight);
    QFETCH(bool, ticking);
    setBanner(3, present ? &data : nullptr);
    // Set for every row, so rows without cutting turn it off again.
    m_demo->faults().shortenStreams(cutShort);
    QWidget frame;
    auto* panel = new QFrame(&frame);
    panel->setFixedHeight(99);
    auto* ticker = new kit::Ticker(panel);
    PromotionLoaders::Yerler yerler;
    yerler.Panel5 = panel;
    yerler.RealTimeMarquee1 = ticker;
    auto ctx = context();
    // The banner is fetched directly and handed to BannerREsimAlAlt, which sets the panel height
    // and feeds the ticker.
    PromotionLoaders(ctx, yerler).BannerREsimAlAlt(m_demo->direct([](TServerMethods1Client& c) {
        return PromotionLoaders::bannerVer(c, 3);
    }));
    QCOMPARE(panel->height(), panelHeight);
    QCOMPARE(ticker->hasItem(), ticking);
    QCOMPARE(ticker->isRunning(), ticking);
    // The ticker takes the picture's height of 120.
    if (ticking) QCOMPARE(ticker->height(), 120);
    QVERIFY(m_demo->platform().texts().isEmpty()); // a banner never raises a message
}

void TstPromotions::aDeadServerWarnsOnce() {
    QTcpServer closed; // a port nobody answers once it is closed again
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    auto ctx = context(port);
    QWidget frame;
    PromotionLoaders::Yerler yerler;
    auto* gif = new TGifResim(&frame);
    yerler.GifResim1 = gif;
    QStringList captions;
    yerler.baslikYaz = [&](const char*, const QString& caption) { captions << caption; };
    // Messages pile up across tests, so the check below counts the difference from before.
    const int before = m_demo->platform().texts().count(kBaglantiKurulamiyor);
    RemoteCalls yol(&frame, *ctx);
    PromotionLoaders yukleyiciler(ctx, yerler);
    int adet = -1;
    // The callback receives a count of loaders; with no server it must be 0.
    yukleyiciler.hepsi(yol, [&](int n) { adet = n; });
    // The checks only make sense once no call on yol is still running.
    QVERIFY(DemoServerFixture::idle(yol));
    QCOMPARE(adet, 0);
    // The six loaders come in one call: one round of attempts, one message; nothing written.
    QCOMPARE(m_demo->platform().texts().count(kBaglantiKurulamiyor) - before, 1);
    QVERIFY(captions.isEmpty());
    QVERIFY(!gif->isGif());
}

void TstPromotions::announcementsFollowTheirTags() {
    // One announcement's picture is broken: its row and its tag stay, without a picture.
    Database& db = m_demo->server().pool().local();
    // The original picture is saved so that it can be put back at the end.
    Statement original = db.prepare("SELECT resim FROM screens WHERE tur = 1 AND arama = 'BALATA'");
    QVERIFY(original.step());
    const QByteArray picture = original.blob(0);
    const auto setPicture = [&](const QByteArray& data) {
        Statement q = db.prepare("UPDATE screens SET resim = ? WHERE tur = 1 AND arama = 'BALATA'");
        q.bindBlob(1, data).run();
    };
    // Bytes that do not decode as a picture replace the BALATA announcement's.
    setPicture(QByteArray("\xff\xd8 not really a JPEG"));
    QVERIFY(m_demo->login());
    auto& tab = m_demo->screen<AnnouncementsTab>();
    // The spy exists before the tab is clicked, so a fast load's signal is still caught.
    QSignalSpy loaded(&tab, &AnnouncementsTab::yuklendi);
    m_demo->clickTab(tab);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(tab.rowCount(), 4);
    QCOMPARE(tab.arama(0), QStringLiteral("#YENİ#"));
    QVERIFY(tab.hasPicture(0));
    QCOMPARE(tab.arama(2), QStringLiteral("BALATA"));
    QVERIFY(!tab.hasPicture(2));
    QVERIFY(!tab.hasPicture(3)); // sent without one
    QCOMPARE(tab.view()->visualRect(tab.view()->model()->index(0, 0)).height(), 405);

    // The row is scrolled into view so its centre lies on the viewport. A single click comes
    // before the double click.
    const auto doubleClick = [&](int row) {
        const QModelIndex index = tab.view()->model()->index(row, 0);
        tab.view()->scrollTo(index);
        const QPoint at = tab.view()->visualRect(index).center();
        QTest::mouseClick(tab.view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tab.view()->viewport(), Qt::LeftButton, {}, at);
    };
    QWidget* current = m_demo->tabs().currentWidget();
    doubleClick(3); // no tag: nothing happens
    QCOMPARE(m_demo->tabs().currentWidget(), current);
    doubleClick(2);
    QVERIFY(m_demo->tabs().currentWidget()->isAncestorOf(&m_demo->screen<StockTab>()));
    QCOMPARE(m_demo->searchEdit().text(), QStringLiteral("BALATA"));

    // Coming back to the tab loads it again, so rows are used only after that load ends.
    m_demo->clickTab(tab);
    QVERIFY(loaded.wait(20000));
    doubleClick(0);
    QTRY_VERIFY(m_demo->tabs().currentWidget()->isAncestorOf(&m_demo->screen<NewStockTab>()));
    setPicture(picture);
}

std::unique_ptr<Tacilisreklam> TstPromotions::openAdvertisements(ClientContext& ctx) {
    auto w = std::make_unique<Tacilisreklam>(nullptr, ctx);
    // The spy exists before Ac so that a quick first load is caught. Null means the load did not
    // end within 20 seconds, and every caller verifies against that.
    QSignalSpy loaded(w.get(), &Tacilisreklam::yuklendi);
    w->show();
    w->Ac();
    if (!loaded.wait(20000)) return nullptr;
    return w;
}

void TstPromotions::advertisementsPageWithoutWrapping() {
    auto ctx = context();
    auto w = openAdvertisements(*ctx);
    QVERIFY(w);
    // This spy starts after the first load, so the count of 4 checked later is the three moves
    // right plus the one move back.
    QSignalSpy loaded(w.get(), &Tacilisreklam::yuklendi);
    QCOMPARE(counter(*w), QStringLiteral("1 / 4"));
    QCOMPARE(title(*w), QStringLiteral("Aynı Gün Kargo"));
    QVERIFY(!child<kit::ZoomPicture>(*w, "cxImage1").pixmap().isNull());

    QTest::keyClick(w.get(), Qt::Key_Left); // the first: nothing before it
    QCOMPARE(counter(*w), QStringLiteral("1 / 4"));
    QVERIFY(!w->isLoading());
    for (int i = 2; i <= 4; ++i) {
        QTest::keyClick(w.get(), Qt::Key_Right);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(counter(*w), QStringLiteral("%1 / 4").arg(i));
    }
    QCOMPARE(title(*w), QStringLiteral("Bu Hafta Yeni Gelenler"));
    QCOMPARE(w->arama, QStringLiteral("#YENİ#"));
    QTest::mouseClick(&child<QToolButton>(*w, "Button2"), Qt::LeftButton); // the last: no wrap
    QVERIFY(!w->isLoading());
    QCOMPARE(counter(*w), QStringLiteral("4 / 4"));

    // While a load runs the arrows do nothing.
    m_demo->faults().delayMethod(QStringLiteral("AcilisREklamVer"), 400);
    // Button1 moves back one place and starts the delayed load; the arrows pressed during it are
    // dropped, so it ends at 3 / 4.
    QTest::mouseClick(&child<QToolButton>(*w, "Button1"), Qt::LeftButton);
    QVERIFY(w->isLoading());
    QTest::keyClick(w.get(), Qt::Key_Left);
    QTest::keyClick(w.get(), Qt::Key_Right);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(counter(*w), QStringLiteral("3 / 4"));
    QCOMPARE(title(*w), QStringLiteral("Kampanyalı Ürünler"));
    QCOMPARE(loaded.size(), 4);
    QVERIFY(w->isVisible());

    QTest::keyClick(w.get(), Qt::Key_A); // any other key closes with Cancel
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TstPromotions::advertisementCountShrinking() {
    auto ctx = context();
    auto w = openAdvertisements(*ctx);
    QVERIFY(w);
    QSignalSpy loaded(w.get(), &Tacilisreklam::yuklendi);
    QTest::keyClick(w.get(), Qt::Key_Right);
    QVERIFY(loaded.wait(20000));
    QTest::keyClick(w.get(), Qt::Key_Right);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(counter(*w), QStringLiteral("3 / 4"));
    // Two advertisements are withdrawn meanwhile: "next" goes to the last one there is.
    Database& db = m_demo->server().pool().local();
    // The rows with sira 7 and above are withdrawn, which leaves two advertisements; cleanup sets
    // them back.
    db.exec("UPDATE screens SET tur = 102 WHERE tur = 2 AND sira >= 7");
    QTest::keyClick(w.get(), Qt::Key_Right);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(counter(*w), QStringLiteral("2 / 2"));
    QCOMPARE(title(*w), QStringLiteral("Filtre Haftası"));
    QTest::keyClick(w.get(), Qt::Key_Right);
    // At the last advertisement a further move starts no load.
    QVERIFY(!w->isLoading());
    QCOMPARE(counter(*w), QStringLiteral("2 / 2"));
}

void TstPromotions::aPageThatCannotLoadLeavesTheWindowAsItWas() {
    auto ctx = context();
    auto w = openAdvertisements(*ctx);
    QVERIFY(w);
    QSignalSpy loaded(w.get(), &Tacilisreklam::yuklendi);
    const QString shown = title(*w);
    const qsizetype messages = m_demo->platform().shown().size();
    // The server method now fails; yuklendi still fires, and the window keeps what it showed.
    m_demo->faults().failMethod(QStringLiteral("AcilisREklamVer"), QStringLiteral("Reklam okunamadı"));
    QTest::keyClick(w.get(), Qt::Key_Right);
    QVERIFY(loaded.wait(20000));
    // The position did not advance, so once the fault is cleared the next move reaches 2 / 4.
    QCOMPARE(counter(*w), QStringLiteral("1 / 4"));
    QCOMPARE(title(*w), shown);
    QCOMPARE(m_demo->platform().shown().size(), messages); // an advertisement fails without a word
    m_demo->faults().clear();
    QTest::keyClick(w.get(), Qt::Key_Right); // and the next one comes when it can
    QVERIFY(loaded.wait(20000));
    QCOMPARE(counter(*w), QStringLiteral("2 / 4"));
}

void TstPromotions::closingWhileAnAdvertisementLoads() {
    auto ctx = context();
    auto w = openAdvertisements(*ctx);
    QVERIFY(w);
    const int messages = m_demo->platform().texts().size();
    // The 300 ms delay keeps the load running while the window is closed and destroyed; waiting
    // 800 ms lets the reply arrive afterwards.
    m_demo->faults().delayMethod(QStringLiteral("AcilisREklamVer"), 300);
    QTest::keyClick(w.get(), Qt::Key_Right);
    QVERIFY(w->isLoading());
    QTest::mouseClick(&child<QPushButton>(*w, "Button1xxx"), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Rejected));
    w.reset(); // the window is gone before its load ends
    QTest::qWait(800);
    // The load ended without its window; the connection it used is closed.
    QCOMPARE(m_demo->platform().texts().size(), messages);
}

void TstPromotions::aPictureClickFollowsTheTag() {
    // The advertisement window that login opens stays open, so the handler can work in it.
    m_demo->setCloseAdvertisements(false);
    bool followed = false;
    // The handler runs on the next advertisement window. It waits for a first load still running,
    // moves to the second advertisement, whose tag is FILTRE, and clicks its picture. Any timeout
    // returns early and leaves followed false.
    auto answered = answerNext<Tacilisreklam>([&](Tacilisreklam& w) {
        QSignalSpy loaded(&w, &Tacilisreklam::yuklendi);
        if (w.isLoading() && !loaded.wait(20000)) return;
        QTest::keyClick(&w, Qt::Key_Right);
        if (!loaded.wait(20000)) return;
        followed = w.arama == QStringLiteral("FILTRE");
        auto& picture = child<kit::ZoomPicture>(w, "cxImage1");
        QTest::mouseClick(picture.picture(), Qt::LeftButton, {}, picture.picture()->rect().center());
    });
    QVERIFY(m_demo->login());
    // Shows that the handler ran during login.
    QVERIFY(*answered);
    QVERIFY(followed);
    QVERIFY(m_demo->tabs().currentWidget()->isAncestorOf(&m_demo->screen<StockTab>()));
    QCOMPARE(m_demo->searchEdit().text(), QStringLiteral("FILTRE"));
}

KELVAR_GUI_TEST_MAIN(TstPromotions)
#include "tst_promotions.moc"
