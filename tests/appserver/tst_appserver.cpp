/*
 * Qt Test cases for the application server, run in one process: initTestCase starts one AppServer
 * on a demo database that TestStorage places (SQLite or PostgreSQL) with system-chosen ports. Most
 * tests call it through m_client, a TServerMethods1Client over the m_bagc connection, or hand a
 * WireWriter request straight to remote().handle, optionally with a caller address, and read
 * status and body. The shared server and database carry over from test to test in declaration
 * order, so several tests empty baskets first or undo what they insert with qScopeGuard, which
 * also runs when a check returns early. Tests needing other settings or several processes on one
 * database build their own through smallServer or from m_server's settings. The web side
 * (pictures, the payment page, forms, the update package) is driven with httplib or raw sockets,
 * and the admin commands through AdminCommands on a parsed command line.
 */
#include "appserver/AppServer.h"
#include "appserver/admin/AdminCommands.h"
#include "appserver/db/Database.h"
#include "appserver/db/SearchText.h"
#include "appserver/http/CallerAddress.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/methods/Access.h"
#include "appserver/methods/MethodCatalogue.h"
#include "appserver/web/PaymentPage.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/data/DayCount.h"
#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "kit/net/WireWriter.h"
#include "kit/sys/Signature.h"
#include "server/OrderSum.h"
#include "server/Pricing.h"
#include "server/proxim.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestStorage.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <functional>
#include <httplib.h>
#include <latch>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using kit::Connection;
using kit::Dataset;

namespace {
// Column values of a table as texts, for compact checks.
QStringList column(const Dataset& t, const char* name) {
    QStringList values;
    // Reads a column's values as text for each record in record order, so a whole column can be
    // compared in one QCOMPARE.
    const kit::Column& c = t.fieldByName(QString::fromLatin1(name));
    for (int r = 0; r < t.recordCount(); ++r)
        values << c.stringAt(r);
    return values;
}

// The text of a PDF the server rendered, laid out as on the page.
QString pdfText(const QByteArray& pdf) {
    // Writes the PDF into a temporary file and runs pdftotext with -layout, sending the text to
    // standard output, which is read after at most 20 s. A file that cannot be written in full
    // gives an empty string; a pdftotext that does not run or does not finish gives whatever
    // output came, possibly none, so the checks on the text fail rather than the helper.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("rapor.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
    file.close();
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

double sum(const Dataset& t, const char* name) {
    // Adds a column's values as doubles over all records; an empty table gives 0.
    double total = 0;
    const kit::Column& c = t.fieldByName(QString::fromLatin1(name));
    for (int r = 0; r < t.recordCount(); ++r)
        total += c.doubleAt(r);
    return total;
}
} // namespace

class TstAppServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void login();
    void catalogueSearchAndPrices();
    void searchFindsEveryPartHoldingTheWords_data();
    void searchFindsEveryPartHoldingTheWords();
    void basketToOrder();
    void pricesAreTheServers();
    void anOrderIsSavedOnceAtTheTotalConfirmed();
    void openBalanceChanges();
    void anOpenBalanceIsOnlyLowered();
    void historyDocuments();
    void promotions();
    void salesRepConsole();
    void aRepresentativesReceivablesAreHisCustomers();
    void theListAndTheSummaryStateOneBalance();
    void faultsAndBadRequests();
    void aDatabaseThatWentAwayIsAClearError();
    void aFullDiskIsNamedAndNothingIsWritten();
    void everyMethodHasItsPolicy();
    void attacksAreRefused();
    void aRequestIsBoundedBeforeItIsKept();
    void theGiverIsTheCaller();
    void numberOnlyCallsAnswerTheirAddress();
    void failedLookupsAreLimited();
    void serversStartedTogetherFillTheDatabaseOnce();
    void writersOfTwoServersAllSucceed();
    void aCallEndsAtItsDeadline();
    void stoppingInterruptsALongCall();
    void heldConnectionsStarveNobody();
    void theUpdateIsSigned();
    void thePaymentPageIsTheLoggedInClients();
    void webSide();
    void aRangeAsksForAFewParts();
    void aTrustedProxyNamesTheCaller_data();
    void aTrustedProxyNamesTheCaller();
    void paymentPageRefuses_data();
    void paymentPageRefuses();
    void aPaymentIsRecordedOnceWithItsReceipt();
    void aConfirmationPostedTwiceAtOnceTakesOnePayment();
    void aPaymentPaysAtMostTheOpenBalance();
    void thePaymentPageCanBeSwitchedOff();
    void waitingConfirmationsArePerCustomer();
    void mailsAndRequestsKeepNoPassword();
    void listingsShowControlCharactersEscaped();
    void approveRequest_data();
    void approveRequest();

private:
    int count(const char* sql);
    static int count(Database& db, const char* sql);
    int approve(const QString& id, QString* output);
    TSonucBilgisi loginOf(const QString& workstation);
    std::unique_ptr<Connection> connection();
    // What an attack could change: baskets, orders and their lines.
    QString snapshot();
    // One call as it arrives from an address: (status, body).
    std::pair<int, std::string> callFrom(const char* address, const char* method,
                                         const std::function<void(kit::WireWriter&)>& params);
    // A server of the test's own on a small new database.
    std::unique_ptr<AppServer> smallServer(QTemporaryDir& dir, int deadlineMs, const QString& updateKey = {},
                                           const QStringList& trustedProxies = {}, bool start = true);

    // The directory passed to TestStorage::location for the demo database; it lives as long as the
    // test object.
    QTemporaryDir m_dir;
    std::unique_ptr<AppServer> m_server;
    std::unique_ptr<Connection> m_bagc;
    std::unique_ptr<TServerMethods1Client> m_client;
};

void TstAppServer::initTestCase() {
    ServerSettings settings;
    QString whyNot;
    // TestStorage chooses where the demo database lives; when it cannot give one, it returns an
    // empty path and the reason in whyNot.
    settings.databasePath = TestStorage::location(m_dir, QStringLiteral("demo"), &whyNot);
    // QSKIP in initTestCase skips the whole class, with TestStorage's reason as the message.
    if (settings.databasePath.isEmpty()) QSKIP(qPrintable(whyNot));
    // Port 0 for both ports lets the system choose free ones, read back later through port() and
    // webPort().
    settings.port = 0;
    settings.webPort = 0;
    settings.demoParts = 3000;
    // TEST-PC is the workstation that login() expects the demo data to register to the dealer
    // BAYI.
    settings.ownWorkstation = QStringLiteral("TEST-PC");
    m_server = std::make_unique<AppServer>(settings);
    m_server->start();
    m_bagc = connection();
    m_bagc->open();
    m_client = std::make_unique<TServerMethods1Client>(*m_bagc);
}

void TstAppServer::cleanupTestCase() {
    // m_client works over m_bagc, so the client is released before the connection and both before
    // the server stops.
    m_client.reset();
    m_bagc.reset();
    m_server->stop();
}

std::unique_ptr<Connection> TstAppServer::connection() {
    // Each call gives a new, unopened Connection to the shared server's remote port; callers open
    // it.
    auto c = std::make_unique<Connection>();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(QString::number(m_server->port()));
    return c;
}

TSonucBilgisi TstAppServer::loginOf(const QString& workstation) {
    // BuyukGetir answers even an unknown workstation with a record (Varmi false), so an empty
    // result is taken as a broken server and ends the whole run with qFatal.
    auto record = m_client->BuyukGetir(workstation);
    if (!record) qFatal("no login record");
    return *record;
}

void TstAppServer::login() {
    const TSonucBilgisi dealer = loginOf(QStringLiteral("TEST-PC")); // the machine's own workstation
    QVERIFY(dealer.Varmi());
    QCOMPARE(dealer.ADI(), QStringLiteral("BAYI"));
    QCOMPARE(dealer.SIFRE(), QStringLiteral("KELVAR1"));
    QCOMPARE(dealer.AKTIF(), 1);
    QCOMPARE(dealer.CARINO(), 1);
    QCOMPARE(dealer.MusteriTipi(), 3);
    QCOMPARE(dealer.Version(), 6);
    QCOMPARE(dealer.SaticiAdi(), QStringLiteral("AHMET YILMAZ"));

    const TSonucBilgisi unknown = loginOf(QStringLiteral("NOBODY"));
    QVERIFY(!unknown.Varmi());
    QCOMPARE(unknown.BILGISAYARID(), QStringLiteral("NOBODY"));
    QCOMPARE(loginOf(QStringLiteral("DEMO-PASIF")).AKTIF(), 0);

    // expectVersion(7) makes the login report version 7 until clear(), which comes right after so
    // later logins see 6 again.
    m_server->faults().expectVersion(7);
    QCOMPARE(loginOf(QStringLiteral("TEST-PC")).Version(), 7);
    m_server->faults().clear();

    auto card = m_client->MobilCariBilgisiGetir(0, QStringLiteral("DEMO-BAYI-2"));
    QVERIFY(card);
    QCOMPARE(card->CARINO(), 2);
    QVERIFY(!card->ADRES1().isEmpty());
    QCOMPARE(card->KULLANICIADI(), QStringLiteral("BAYI2"));
    // The card's balance must equal its debit minus its credit.
    QCOMPARE(card->TLBAKIYE(), card->TLBORC() - card->TLALACAK());
}

void TstAppServer::searchFindsEveryPartHoldingTheWords_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("findsSome");
    // Texts taken from the catalogue itself, so each finds something.
    Statement q = m_server->pool().local().prepare(
        "SELECT barkod, barkod_no, oem1, kod FROM parts WHERE stokno = 1234");
    QVERIFY(q.step());
    const QString barkod = q.text(0), ean = q.text(1), oem = q.text(2), kod = q.text(3);
    QTest::newRow("part code") << barkod << true;
    QTest::newRow("part code in lower case") << barkod.toLower() << true;
    QTest::newRow("stock code, every trigram common") << kod << true;
    QTest::newRow("barcode") << ean << true;
    QTest::newRow("OEM number with its blanks") << oem << true;
    QTest::newRow("OEM number without them") << QString(oem).remove(QLatin1Char(' ')) << true;
    QTest::newRow("fragment across letters and digits") << barkod.mid(1, 5) << true;
    QTest::newRow("one name word, Turkish letters") << QStringLiteral("fİltresİ") << true;
    QTest::newRow("word cut short") << QStringLiteral("amort") << true;
    QTest::newRow("two words") << QStringLiteral("balata doblo") << true;
    QTest::newRow("three words, one short") << QStringLiteral("ön balata DOBLO") << true;
    QTest::newRow("only short words") << QStringLiteral("ÖN 1.") << true;
    QTest::newRow("letters outside ASCII") << QStringLiteral("CITROËN") << true;
    // The false rows expect no part: a word no text holds, "%" and "_" taken as plain characters
    // rather than SQL wildcards, and a quote.
    QTest::newRow("a word no part holds") << QStringLiteral("ZQXW") << false;
    QTest::newRow("percent and underscore are letters") << QStringLiteral("Ö_ %") << false;
    QTest::newRow("a quote") << QStringLiteral("BALATA\"") << false;
    QTest::newRow("more parts than a search returns") << QStringLiteral("STK") << true;
}

// Every part whose folded search text holds every word, in stock-number order, up to the
// search's row limit: checked against a plain reading of all the parts' texts.
void TstAppServer::searchFindsEveryPartHoldingTheWords() {
    QFETCH(QString, typed);
    QFETCH(bool, findsSome);
    // The expected list is computed apart from the server: the typed text is folded the way
    // SearchText folds, split on blanks, and each part's arama text, read in stokno order, is kept
    // when it contains every word. Worked: "balata doblo" becomes two words and a part is expected
    // only when its text holds both, in any order.
    const QStringList words = SearchText::fold(typed).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList expected;
    Statement all = m_server->pool().local().prepare("SELECT stokno, arama FROM parts ORDER BY stokno");
    // initTestCase leaves searchRows at its default, so a default-constructed ServerSettings gives
    // the limit the running server uses; the reading stops once that many parts are expected.
    while (all.step() && expected.size() < ServerSettings().searchRows) {
        const QString text = all.text(1);
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return text.contains(w); }))
            expected << all.text(0);
    }
    const TSonucBilgisi dealer = loginOf(QStringLiteral("DEMO-BAYI-1"));
    const auto found = m_client->StokAraGetirKelvar(typed, &dealer);
    // The server's result must equal the expected list exactly, order and cut included.
    QCOMPARE(column(*found, "STOK_STOKNO"), expected);
    QCOMPARE(found->recordCount() > 0, findsSome);
    // This row alone checks that the result reaches the limit, so the cut is shown to happen.
    if (QTest::currentDataTag() == QLatin1String("more parts than a search returns"))
        QCOMPARE(found->recordCount(), ServerSettings().searchRows);
}

void TstAppServer::catalogueSearchAndPrices() {
    const TSonucBilgisi dealer = loginOf(QStringLiteral("DEMO-BAYI-1"));
    // Brand rules that share their first rate and differ after it, so that each row's
    // discount text must follow all four of its own rates.
    Database& db = m_server->pool().local();
    // One discount rule per brand for customer 1: ind1 25, ind2 from the brand name's length (0,
    // 2.5, 5 or 7.5), ind3 0 and ind4 0.5. ON CONFLICT DO NOTHING keeps any rule already there,
    // and the WHERE TRUE lets SQLite parse the ON CONFLICT clause after a SELECT with a FROM.
    db.exec("INSERT INTO customer_discounts (carino, marka, ind1, ind2, ind3, ind4) "
            "SELECT 1, marka, 25, length(marka) % 4 * 2.5, 0, 0.5 FROM (SELECT DISTINCT marka FROM parts) AS "
            "m WHERE TRUE "
            "ON CONFLICT DO NOTHING");
    // The guard deletes the inserted rules by their ind4 of 0.5 when the function returns by any
    // path, a failed check included, so later tests price without them.
    const auto undo =
        qScopeGuard([&db] { db.exec("DELETE FROM customer_discounts WHERE carino = 1 AND ind4 = 0.5"); });
    // "FILTRE" finds the names written "FİLTRE"; lower case and Turkish letters fold alike.
    auto found = m_client->StokAraGetirKelvar(QStringLiteral("FILTRE"), &dealer);
    // Every name found must hold FİLTRE, and the lower case and dotted spellings must find the
    // same number of parts.
    QVERIFY(found->recordCount() > 0);
    for (const QString& name : column(*found, "ADI"))
        QVERIFY2(name.contains(QStringLiteral("FİLTRE")), qPrintable(name));
    QCOMPARE(m_client->StokAraGetirKelvar(QStringLiteral("filtre"), &dealer)->recordCount(),
             found->recordCount());
    QCOMPARE(m_client->StokAraGetirKelvar(QStringLiteral("FİLTRE"), &dealer)->recordCount(),
             found->recordCount());
    // An empty search finds no part rather than the whole catalogue.
    QCOMPARE(m_client->StokAraGetirKelvar(QString(), &dealer)->recordCount(), 0);

    // By OEM number without its blanks, by code and by two words in any order.
    const QString oem = found->fieldByName(QStringLiteral("OEM1")).stringAt(0);
    auto byOem = m_client->StokAraGetirKelvar(QString(oem).remove(QLatin1Char(' ')), &dealer);
    QVERIFY(column(*byOem, "OEM1").contains(oem));
    const QString code = found->fieldByName(QStringLiteral("BARKOD")).stringAt(0);
    QVERIFY(column(*m_client->StokAraGetirKelvar(code, &dealer), "BARKOD").contains(code));
    const QString model =
        found->fieldByName(QStringLiteral("MODEL")).stringAt(0).section(QLatin1Char(' '), 1, 1);
    auto twoWords = m_client->StokAraGetirKelvar(model + QStringLiteral(" FILTRE"), &dealer);
    QVERIFY(twoWords->recordCount() > 0 && twoWords->recordCount() <= found->recordCount());

    // Prices: the discounts apply in turn to the list (or campaign) price.
    for (int r = 0; r < found->recordCount(); ++r) {
        // v reads a numeric field of row r of the search result.
        auto v = [&](const char* f) { return found->fieldByName(QString::fromLatin1(f)).doubleAt(r); };
        // The net price is rebuilt from FIYAT by applying each positive rate in turn, not by
        // adding them up. Worked: 100 with 25 and 5 gives 100 × 0.75 × 0.95 = 71.25, not 70.
        double net = v("FIYAT");
        QStringList named; // the discount text names this row's own rates, whatever rows came before
        for (const char* d : {"IND1", "IND2", "IND3", "IND4"})
            if (v(d) > 0) {
                net *= 1 - v(d) / 100;
                named << QString::number(v(d));
            }
        // The rebuilt net, rounded by IkiHaneYuvarla, must equal NETFIYAT, and INDIRIMYAZI must
        // list the same positive rates joined by "+". Worked: 25, 5, 0 and 0.5 give "25+5+0.5".
        QCOMPARE(v("NETFIYAT"), IkiHaneYuvarla(net));
        QCOMPARE(found->fieldByName(QStringLiteral("INDIRIMYAZI")).stringAt(r), named.join(QLatin1Char('+')));
        // A positive KAMPFIYAT and K equal to 1 go together on each row.
        QCOMPARE(v("KAMPFIYAT") > 0, found->fieldByName(QStringLiteral("K")).int32At(r) == 1);
    }
    QVERIFY(m_client->EnVer(found->fieldByName(QStringLiteral("STOK_STOKNO")).int32At(0)) >= 1);
    QVERIFY(!column(*m_client->YenilerVer2(1), "Y").contains(QStringLiteral("0")));
    auto campaign = m_client->KampanyaliVer2(1, 3);
    QVERIFY(campaign->recordCount() > 0);
    QVERIFY(!column(*campaign, "K").contains(QStringLiteral("0")));

    // A VAT rate with a fraction shows, and prices, its whole percent on both engines.
    const int stokno = found->fieldByName(QStringLiteral("STOK_STOKNO")).int32At(0);
    db.prepare("UPDATE parts SET kdv = 18.7 WHERE stokno = ?").bind(1, stokno).run();
    const auto vat = qScopeGuard(
        [&db, stokno] { db.prepare("UPDATE parts SET kdv = 20 WHERE stokno = ?").bind(1, stokno).run(); });
    auto one = m_client->StokAraGetirKelvar(code, &dealer);
    QVERIFY(one->locate(QStringLiteral("STOK_STOKNO"), stokno));
    // The fraction is dropped, not rounded: 18.7 shows as 18, and the VAT-inclusive price is
    // NETFIYAT × 1.18, rounded to two places.
    QCOMPARE(one->value(QStringLiteral("KDV")).toInt(), 18);
    QCOMPARE(one->value(QStringLiteral("KDVDAHIL")).toDouble(),
             IkiHaneYuvarla(one->value(QStringLiteral("NETFIYAT")).toDouble() * 1.18));
}

void TstAppServer::basketToOrder() {
    TSonucBilgisi b = loginOf(QStringLiteral("DEMO-BAYI-5"));
    // Empties dealer 5's basket; the number SepetHepsiniSil returns is compared with the number of
    // lines SepetVer2 reports.
    QCOMPARE(m_client->SepetHepsiniSil(&b), m_client->SepetVer2(5)->recordCount());
    auto parts = m_client->StokAraGetirKelvar(QStringLiteral("BALATA"), &b);
    QVERIFY(parts->recordCount() >= 3);
    // f reads a column of the search result by name.
    auto f = [&](const char* n) -> const kit::Column& { return parts->fieldByName(QString::fromLatin1(n)); };
    // The dealer's client asks for 100.00 with 10 % + 5 %; the server books the dealer's own prices.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(m_client->SepetEkle2(&b, 5, f("STOK_STOKNO").int32At(r), f("BARKOD").stringAt(r),
                                      f("ADI").stringAt(r), 2.0 + r, 20, 100.0, 10, b.Sirano(), 0, 5, 0, 0),
                 1);
    auto basket = m_client->SepetVer2(5);
    QCOMPARE(basket->recordCount(), 3);
    auto v = [&](const char* n, int r = 0) {
        return basket->fieldByName(QString::fromLatin1(n)).doubleAt(r);
    };
    // The stored unit price and first two rates are the search's, not the 100.00, 10 and 5 the
    // call sent.
    QCOMPARE(v("BIRIMFIYAT"), f("FIYAT").doubleAt(0));
    QCOMPARE(v("INDIRIMORANI1"), f("IND1").doubleAt(0));
    QCOMPARE(v("INDIRIMORANI2"), f("IND2").doubleAt(0));
    QCOMPARE(basket->fieldByName(QStringLiteral("INDIRIMYAZI")).stringAt(0), f("INDIRIMYAZI").stringAt(0));
    // Amounts: gross, discount and net add up; net plus VAT is the editor's total for the line.
    QCOMPARE(v("TUTAR"), IkiHaneYuvarla(2 * f("FIYAT").doubleAt(0)));
    QCOMPARE(IkiHaneYuvarla(v("TUTAR") - v("INDIRIMTUTAR")), v("NETTUTAR"));
    QCOMPARE(v("NETBIRIMFIYAT"), IkiHaneYuvarla(v("NETTUTAR") / 2));
    // VAT at 20 % is applied to the rounded net unit price and then doubled, so with 45.00 the
    // line's net plus VAT must equal 54.00 × 2 = 108.00.
    const double vatInclusiveUnit = IkiHaneYuvarla(v("NETBIRIMFIYAT") * 1.2);
    QCOMPARE(IkiHaneYuvarla(v("NETTUTAR") + v("VERGITUTARI")), IkiHaneYuvarla(vatInclusiveUnit * 2));

    const int first = basket->fieldByName(QStringLiteral("SIRANO")).int32At(0);
    const int last = basket->fieldByName(QStringLiteral("SIRANO")).int32At(2);
    QCOMPARE(
        m_client->SepetGuncelle2(&b, 5, 0, QString(), QString(), 7, 20, 50, 10, b.Sirano(), first, 5, 0, 0),
        1);
    basket = m_client->SepetVer2(5);
    QVERIFY(basket->locate(QStringLiteral("SIRANO"), first));
    QCOMPARE(basket->value(QStringLiteral("MIKTAR")).toDouble(), 7.0); // the quantity changes ...
    QCOMPARE(basket->value(QStringLiteral("BIRIMFIYAT")).toDouble(),
             f("FIYAT").doubleAt(0)); // ... the price not
    // Another dealer's basket is out of his reach.
    QVERIFY_THROWS_EXCEPTION(kit::NetError, m_client->SepetGuncelle2(&b, 6, 0, QString(), QString(), 7, 20,
                                                                     50, 10, b.Sirano(), first, 5, 0, 0));
    // Deselects the last line, so the order takes only the first two.
    m_client->SepetSecimGuncelle(last, 0);

    // The selected lines become one order; the unselected one stays in the basket.
    QVERIFY(m_client->SiparisKaydet(&b, 5, 2, 1, QStringLiteral("Acil.\nTeşekkürler"), b.Sirano(), 1));
    basket = m_client->SepetVer2(5);
    QCOMPARE(column(*basket, "SIRANO"), QStringList{QString::number(last)});
    QVERIFY(!m_client->SiparisKaydet(&b, 5, 2, 1, QString(), b.Sirano(), 1)); // nothing selected: no order
    // The test takes row 0 of OncekiSiparisler as the order just stored.
    auto orders = m_client->OncekiSiparisler(5);
    const int order = orders->fieldByName(QStringLiteral("IDNO")).int32At(0);
    QCOMPARE(orders->fieldByName(QStringLiteral("DURUM")).stringAt(0), QStringLiteral("Alındı"));
    QCOMPARE(orders->fieldByName(QStringLiteral("VERENINNOTU")).stringAt(0),
             QStringLiteral("Acil.\nTeşekkürler"));
    auto lines = m_client->SiparisAyrintisi2(5, order);
    QCOMPARE(lines->recordCount(), 2);
    // 7 from the updated first line and 3 from the second (added as 2.0 + 1); nothing is delivered
    // yet, so KALAN sums to the same 10. The order's TUTAR is the sum of its lines' amounts.
    QCOMPARE(sum(*lines, "MIKTAR"), 7.0 + 3.0);
    QCOMPARE(sum(*lines, "KALAN"), 10.0);
    QCOMPARE(orders->fieldByName(QStringLiteral("TUTAR")).doubleAt(0), sum(*lines, "TUTAR"));
    // The footer's delivery and cargo texts are the choices named by the numbers passed to
    // SiparisKaydet.
    auto footer = m_client->SiparisAytintisiDip(0, order);
    QCOMPARE(footer->Durumu(), QStringLiteral("Alındı"));
    QCOMPARE(footer->TeslimCinsi(), QStringLiteral("Kargo ile Gönderilsin"));
    QCOMPARE(footer->KargoCinsi(), QStringLiteral("Alıcı Ödemeli"));
    QCOMPARE(footer->Kargo(), QStringLiteral("Yurtiçi Kargo"));

    // Deleting the one line left behind empties the basket.
    QCOMPARE(m_client->SepetSatirSil(&b, last, QStringLiteral("X-Y")), 1);
    QCOMPARE(m_client->SepetVer2(5)->recordCount(), 0);

    // Choices for the order window.
    QCOMPARE(m_client->TeslimVer()->recordCount(), 3);
    // The order window's choices: three delivery kinds, a cargo kind read from row 2's second
    // field, and one firm for 3 with a warning text.
    QCOMPARE(m_client->KargoVer()->field(1).stringAt(2), QStringLiteral("Anlaşmalı Ambar"));
    auto firms = m_client->KargolarVer(3);
    QCOMPARE(firms->recordCount(), 1);
    QVERIFY(!firms->fieldByName(QStringLiteral("UYARI")).stringAt(0).isEmpty());
}

// A sales representative sets price and rates; a dealer of type 4 never gets a campaign
// price; a dealer's line that reached the basket at another price is ordered at the
// dealer's own.
void TstAppServer::pricesAreTheServers() {
    TSonucBilgisi rep = loginOf(QStringLiteral("DEMO-SATICI-1"));
    TSonucBilgisi type4 = loginOf(QStringLiteral("DEMO-BAYI-2"));
    QCOMPARE(type4.MusteriTipi(), 4);
    TSonucBilgisi type3 = loginOf(QStringLiteral("DEMO-BAYI-4")); // one of SATICI1's dealers
    // DEMO-BAYI-4's campaign list has rows; the first row's part and campaign price are used in
    // all the steps below.
    auto campaign = m_client->KampanyaliVer2(type3.CARINO(), 3);
    QVERIFY(campaign->recordCount() > 0);
    campaign->first();
    const int stokno = campaign->value(QStringLiteral("STOK_STOKNO")).toInt();
    const double campaignPrice = campaign->value(QStringLiteral("FIYAT")).toDouble();

    // Type 4: the list price, no campaign flag, no campaign list.
    QCOMPARE(m_client->KampanyaliVer2(type4.CARINO(), 4)->recordCount(), 0);
    auto listed = m_client->StokAraGetirKelvar(campaign->value(QStringLiteral("BARKOD")).toString(), &type4);
    QVERIFY(listed->locate(QStringLiteral("STOK_STOKNO"), stokno));
    QCOMPARE(listed->value(QStringLiteral("K")).toInt(), 0);
    QCOMPARE(listed->value(QStringLiteral("KAMPFIYAT")).toDouble(), 0.0);
    const double listPrice = listed->value(QStringLiteral("LISTEFIYAT1")).toDouble();
    QCOMPARE(listed->value(QStringLiteral("FIYAT")).toDouble(), listPrice);
    QVERIFY(listPrice != campaignPrice);
    m_client->SepetHepsiniSil(&type4);
    // Type 4 sends the campaign price, and the basket line must hold the list price instead.
    QCOMPARE(m_client->SepetEkle2(&type4, type4.CARINO(), stokno, QString(), QString(), 1, 20, campaignPrice,
                                  0, type4.Sirano(), 1, 0, 0, 0),
             1);
    auto line = m_client->SepetVer2(type4.CARINO());
    QCOMPARE(line->fieldByName(QStringLiteral("BIRIMFIYAT")).doubleAt(0), listPrice);

    // A representative acting for the type 3 dealer: the price and rates as set.
    m_client->SepetHepsiniSil(&type3);
    // The representative's record acting for DEMO-BAYI-4: 12.34 and rate 7 are kept as sent.
    QCOMPARE(m_client->SepetEkle2(&rep, type3.CARINO(), stokno, QString(), QString(), 3, 20, 12.34, 7,
                                  rep.Sirano(), 1, 0, 0, 0),
             1);
    line = m_client->SepetVer2(type3.CARINO());
    QCOMPARE(line->fieldByName(QStringLiteral("BIRIMFIYAT")).doubleAt(0), 12.34);
    QCOMPARE(line->fieldByName(QStringLiteral("INDIRIMORANI1")).doubleAt(0), 7.0);

    // A dealer line written into the basket at 1.00 behind the server's back is ordered at
    // the dealer's price.
    QCOMPARE(m_client->SepetEkle2(&type3, type3.CARINO(), stokno, QString(), QString(), 2, 20, 0, 0,
                                  type3.Sirano(), 1, 0, 0, 0),
             1);
    m_server->pool()
        .local()
        .prepare("UPDATE basket SET fiyat = 1, tutar = 2, net_tutar = 2 WHERE verenid = ?")
        .bind(1, type3.Sirano())
        .run();
    // Ordering must still give that line the campaign price, so the order is priced from the
    // catalogue, not copied from the basket row.
    QVERIFY(m_client->SiparisKaydet(&type3, type3.CARINO(), 2, 1, QString(), type3.Sirano(), 1));
    auto orders = m_client->OncekiSiparisler(type3.CARINO());
    int newest = 0;
    // The newest order is found by its largest IDNO rather than by the list's order.
    for (orders->first(); !orders->eof(); orders->next())
        newest = std::max(newest, orders->value(QStringLiteral("IDNO")).toInt());
    auto ordered = m_client->SiparisAyrintisi2(type3.CARINO(), newest);
    QCOMPARE(ordered->recordCount(), 2);
    QList<double> prices;
    for (int r = 0; r < ordered->recordCount(); ++r)
        prices << ordered->fieldByName(QStringLiteral("BIRIMFIYAT")).doubleAt(r);
    // Both sides are sorted, so the comparison does not depend on line order: one line at the
    // representative's 12.34, one at the campaign price.
    std::sort(prices.begin(), prices.end());
    QList<double> expected{12.34, campaignPrice};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(prices, expected);
}

// The total the dealer confirmed travels with the order: stored only at that total, once
// per key; a representative's own prices make the total as he set them.
void TstAppServer::anOrderIsSavedOnceAtTheTotalConfirmed() {
    TSonucBilgisi dealer = loginOf(QStringLiteral("DEMO-BAYI-4"));
    TSonucBilgisi rep = loginOf(QStringLiteral("DEMO-SATICI-1"));
    const int carino = dealer.CARINO();
    auto parts = m_client->StokAraGetirKelvar(QStringLiteral("BALATA"), &dealer);
    QVERIFY(parts->recordCount() >= 2);
    const auto stokno = [&](int r) { return parts->fieldByName(QStringLiteral("STOK_STOKNO")).int32At(r); };
    // orders counts customer 4's orders straight in the database, apart from the client.
    const auto orders = [&] {
        Statement q = m_server->pool().local().prepare("SELECT COUNT(*) FROM orders WHERE carino = ?");
        q.bind(1, carino);
        q.step();
        return q.int64(0);
    };
    // basketTotal sums each basket line's gross, discount and VAT through OrderSum and returns its
    // genel, the figure an order confirmation carries.
    const auto basketTotal = [&] {
        auto basket = m_client->SepetVer2(carino);
        OrderSum sum;
        for (basket->first(); !basket->eof(); basket->next())
            sum.add({basket->value(QStringLiteral("TUTAR")).toDouble(),
                     basket->value(QStringLiteral("INDIRIMTUTAR")).toDouble(),
                     basket->value(QStringLiteral("VERGITUTARI")).toDouble()});
        return sum.genel;
    };
    m_client->SepetHepsiniSil(&dealer);
    QCOMPARE(m_client->SepetEkle2(&dealer, carino, stokno(0), QString(), QString(), 3, 20, 0, 0,
                                  dealer.Sirano(), 0, 0, 0, 0),
             1);
    // The representative's line at his own price and rate.
    QCOMPARE(m_client->SepetEkle2(&rep, carino, stokno(1), QString(), QString(), 2, 20, 12.34, 7,
                                  rep.Sirano(), 0, 0, 0, 0),
             1);
    const double total = basketTotal();
    const qint64 before = orders();
    // The key names this one order request; a second call with it must not store another order.
    const QString key = QStringLiteral("4a1d6f0e-tst-siparis");

    // A cent off: nothing stored, both figures named.
    try {
        // One cent above the basket total. The call must fail as a Remote NetError whose text
        // starts with the amount confirmed and also names the basket's total, both in
        // Pricing::amountText form, and neither an order nor the basket may change.
        m_client->SiparisKaydet(&dealer, carino, 2, 1, QString(), dealer.Sirano(), 1, {key, total + 0.01});
        QFAIL("an order at another total was stored");
    } catch (const kit::NetError& e) {
        QCOMPARE(e.kind(), kit::NetError::Kind::Remote);
        QVERIFY2(e.text().startsWith(QStringLiteral("Fiyatlar değişti: onayladığınız tutar ") +
                                     Pricing::amountText(total + 0.01) + QStringLiteral(" TL")),
                 qPrintable(e.text()));
        QVERIFY(e.text().contains(Pricing::amountText(total) + QStringLiteral(" TL")));
    }
    QCOMPARE(orders(), before);
    QCOMPARE(basketTotal(), total);

    // At its total: stored; the same key again: answered as stored, not stored twice.
    QVERIFY(m_client->SiparisKaydet(&dealer, carino, 2, 1, QString(), dealer.Sirano(), 1, {key, total}));
    QCOMPARE(orders(), before + 1);
    QVERIFY(m_client->SiparisKaydet(&dealer, carino, 2, 1, QString(), dealer.Sirano(), 1, {key, total}));
    QCOMPARE(orders(), before + 1);
    // Another key with nothing selected: nothing stored, and said so.
    QVERIFY(!m_client->SiparisKaydet(&dealer, carino, 2, 1, QString(), dealer.Sirano(), 1,
                                     {QStringLiteral("baska-anahtar"), total}));
    // The lines of the customer's newest order: their OrderSum must equal the confirmed total, and
    // one of them keeps the representative's 12.34.
    Statement saved = m_server->pool().local().prepare(
        "SELECT tutar, indirim_tutar, vergi_tutari, fiyat FROM order_lines WHERE siparis_sirano = "
        "(SELECT MAX(sirano) FROM orders WHERE carino = ?) ORDER BY sirano");
    saved.bind(1, carino);
    OrderSum sum;
    QList<double> prices;
    while (saved.step()) {
        sum.add({saved.real(0), saved.real(1), saved.real(2)});
        prices << saved.real(3);
    }
    QCOMPARE(sum.genel, total);
    QVERIFY(prices.contains(12.34));

    // A malformed key is refused.
    QVERIFY_THROWS_EXCEPTION(kit::NetError,
                             m_client->SiparisKaydet(&dealer, carino, 2, 1, QString(), dealer.Sirano(), 1,
                                                     {QStringLiteral("anahtar; DROP"), total}));
}

void TstAppServer::openBalanceChanges() {
    TSonucBilgisi b = loginOf(QStringLiteral("DEMO-BAYI-1"));
    auto balances = m_client->BakiyelerVer2(1);
    QVERIFY(balances->recordCount() >= 2);
    // Every listed line of customer 1 has something open.
    for (const QString& open : column(*balances, "KALAN"))
        QVERIFY(open.toDouble() > 0);
    auto field = [&](const char* n, int) -> const kit::Column& {
        return balances->fieldByName(QString::fromLatin1(n));
    };
    // A line with at least two open: its open quantity is lowered by one.
    int row = 0;
    // The first line with at least 2 open, so that one can be taken away and some stays open.
    while (row < balances->recordCount() && field("KALAN", 0).doubleAt(row) < 2)
        ++row;
    QVERIFY(row < balances->recordCount());
    const int line = field("STOKHAR_NO", 0).int32At(row);
    const int delivered = int(field("TESLIMEDILEN", 0).doubleAt(row));
    const double open = field("KALAN", 0).doubleAt(row) - 1;
    // BakiyeDegistir is given the new open quantity for both quantity parameters and must return
    // 1.
    QCOMPARE(m_client->BakiyeDegistir(&b, field("STOK_STOKNO", 0).int32At(row), line, line, open, open,
                                      field("BARKOD", 0).stringAt(row)),
             1);
    // A price is a sales manager's to change (acting for the dealer), not the dealer's own.
    QCOMPARE(m_client->BakiyeFiyatDegistir(&b, 0, line, line, 0, 0, QString(), 1.0, 0.0), 0);
    TSonucBilgisi mudur = loginOf(QStringLiteral("DEMO-MUDUR"));
    // The manager's record is pointed at customer 1 before acting for him.
    mudur.setCARINO(1);
    QCOMPARE(m_client->BakiyeFiyatDegistir(&mudur, 0, line, line, 0, 0, QString(), 80.0, 25.0), 1);
    auto after = m_client->BakiyelerVer2(1);
    QVERIFY(after->locate(QStringLiteral("STOKHAR_NO"), line));
    QCOMPARE(after->value(QStringLiteral("KALAN")).toDouble(), open);
    // MIKTAR becomes delivered plus the new open quantity, and TUTAR is that times 80 without the
    // 25 % rate. Worked: 3 delivered and 4 open give 7 × 80 = 560.
    QCOMPARE(after->value(QStringLiteral("MIKTAR")).toDouble(), delivered + open);
    QCOMPARE(after->value(QStringLiteral("BIRIMFIYAT")).toDouble(), 80.0);
    QCOMPARE(after->value(QStringLiteral("INDIRIMORANI1")).toDouble(), 25.0);
    QCOMPARE(after->value(QStringLiteral("TUTAR")).toDouble(), (delivered + open) * 80.0);

    // BakiyeDuzenle closes the line: the list has one row fewer and the line is gone from it.
    m_client->BakiyeDuzenle(&b, 0, line, line, 0, 0, QString());
    auto removed = m_client->BakiyelerVer2(1);
    QCOMPARE(removed->recordCount(), balances->recordCount() - 1);
    QVERIFY(!removed->locate(QStringLiteral("STOKHAR_NO"), line));
    // Another customer's line is left as it is: 0 from each of the three.
    TSonucBilgisi other = loginOf(QStringLiteral("DEMO-BAYI-2"));
    // foreign is row 1 of customer 1's list as read before any change, so each call below acts on
    // a line that is not DEMO-BAYI-2's.
    const int foreign = field("STOKHAR_NO", 1).int32At(1);
    QCOMPARE(m_client->BakiyeDuzenle(&other, 0, foreign, foreign, 0, 0, QString()), 0);
    QCOMPARE(m_client->BakiyeDegistir(&other, 0, foreign, foreign, 9999, 9999, QString()), 0);
    mudur.setCARINO(2);
    // The manager pointed at customer 2 cannot change customer 1's line either; afterwards the
    // line is still listed with its open quantity above 0 and below the 9999 asked.
    QCOMPARE(m_client->BakiyeFiyatDegistir(&mudur, 0, foreign, foreign, 0, 0, QString(), 0.0, 0.0), 0);
    auto untouched = m_client->BakiyelerVer2(1);
    QVERIFY(untouched->locate(QStringLiteral("STOKHAR_NO"), foreign));
    QVERIFY(untouched->value(QStringLiteral("KALAN")).toDouble() > 0);
    QVERIFY(untouched->value(QStringLiteral("KALAN")).toDouble() < 9999);
}

// An open balance is only ever lowered: raising a line's quantity would order more at its
// old price, outside the order's pricing (1 piece became 1,000,000 at 2,57 billion TL). A
// line with nothing open (delivered or closed) is not changed at all, not even its price
// by the manager. Each refusal is a Turkish text, and the line stays as it was.
void TstAppServer::anOpenBalanceIsOnlyLowered() {
    const TSonucBilgisi dealer = loginOf(QStringLiteral("DEMO-BAYI-1"));
    TSonucBilgisi manager = loginOf(QStringLiteral("DEMO-MUDUR"));
    manager.setCARINO(1);
    Database& db = m_server->pool().local();
    // lineWhere returns the first of customer 1's order lines matching the condition as (sirano,
    // bakiye), or (0, 0) when none does, which the QVERIFYs below turn into failures.
    const auto lineWhere = [&](const char* condition) {
        Statement q = db.prepare(std::string("SELECT l.sirano, l.bakiye FROM order_lines l JOIN orders o ON "
                                             "o.sirano = l.siparis_sirano WHERE o.carino = 1 AND ") +
                                 condition + " ORDER BY l.sirano LIMIT 1");
        return q.step() ? std::pair<int, double>{q.int32(0), q.real(1)} : std::pair<int, double>{0, 0};
    };
    // One line with at least 2 open, and one delivered line with nothing left open.
    const auto [open, openQuantity] = lineWhere("l.bakiye >= 2");
    const auto [closed, nothing] = lineWhere("l.bakiye = 0 AND l.teslim_miktar > 0");
    QVERIFY(open > 0);
    QVERIFY(closed > 0);
    // The audit count before the refusals; refused calls must add no row.
    const int audited = count("SELECT COUNT(*) FROM audit");
    // state joins quantity, open quantity, price, first rate and amount into one text, so any
    // change to the line shows as a different string.
    const auto state = [&](int line) {
        Statement q =
            db.prepare("SELECT miktar || ':' || bakiye || ':' || fiyat || ':' || ind1 || ':' || tutar "
                       "FROM order_lines WHERE sirano = ?");
        q.bind(1, line);
        return q.step() ? q.text(0) : QString();
    };
    // BakiyeDegistir and BakiyeDuzenle: the record, the stock, the basket line, the order line,
    // the quantity, the open quantity, the barcode; BakiyeFiyatDegistir adds the price and discount.
    const auto call = [&](const char* method, const TSonucBilgisi& r, int line, double bakiye) {
        // The request is built by hand so it can go through remote().handle with a chosen address
        // and its status and body read directly.
        kit::WireWriter request = kit::WireWriter::request(QStringLiteral("TServerMethods1.") + method);
        request.addRecord(&r);
        request.addInt(0);
        request.addInt(0);
        request.addInt(line);
        request.addDouble(bakiye);
        request.addDouble(bakiye);
        request.addString(QStringLiteral("B1"));
        if (std::strcmp(method, "BakiyeFiyatDegistir") == 0) {
            request.addDouble(1);
            request.addDouble(0);
        }
        return m_server->remote().handle(request.finish(), "192.0.2.1");
    };
    // The expected refusal names the open quantity in Turkish number form without decimals.
    // Worked: 3 gives "(3)" and 1200 gives "(1.200)".
    const QString above = QStringLiteral("Bakiye en fazla açık miktar (%1) olabilir")
                              .arg(QLocale(QLocale::Turkish).toString(openQuantity, 'f', 0));
    const QString shut = QStringLiteral("Bu satırın açık bakiyesi yok");
    // record is a reference; each entry refers to dealer or manager, which live until the function
    // ends.
    struct Case {
        const char* name;
        const char* method;
        const TSonucBilgisi& record;
        int line;
        double bakiye;
        QString error;
    };
    const Case refused[] = {
        {"one more than open", "BakiyeDegistir", dealer, open, openQuantity + 1, above},
        {"1 raised to 1,000,000", "BakiyeDegistir", dealer, open, 1000000, above},
        {"a delivered line set to 5", "BakiyeDegistir", dealer, closed, 5, shut},
        {"a delivered line set to 0", "BakiyeDegistir", dealer, closed, 0, shut},
        {"a delivered line closed", "BakiyeDuzenle", dealer, closed, 0, shut},
        {"a delivered line's price by the manager", "BakiyeFiyatDegistir", manager, closed, 0, shut},
    };
    // Each refusal must answer 409, name its reason in the body and leave the line's state text as
    // it was.
    for (const Case& c : refused) {
        const QString before = state(c.line);
        const auto [status, body] = call(c.method, c.record, c.line, c.bakiye);
        QVERIFY2(status == 409, c.name);
        QVERIFY2(QString::fromStdString(body).contains(c.error), qPrintable(QString::fromStdString(body)));
        QVERIFY2(state(c.line) == before, c.name);
    }
    QCOMPARE(count("SELECT COUNT(*) FROM audit"), audited);
    // Lowering is what the dialog is for: the quantity ordered follows, the price stays.
    const auto [status, body] = call("BakiyeDegistir", dealer, open, openQuantity - 1);
    QCOMPARE(status, 200);
    Statement q = db.prepare("SELECT bakiye, miktar - teslim_miktar FROM order_lines WHERE sirano = ?");
    q.bind(1, open);
    QVERIFY(q.step());
    QCOMPARE(q.real(0), openQuantity - 1);
    QCOMPARE(q.real(1), openQuantity - 1);
}

void TstAppServer::historyDocuments() {
    auto statement = m_client->CariEkstreVer(1);
    QVERIFY(statement->recordCount() > 10);
    const QStringList types = column(*statement, "TURADI");
    QVERIFY(types.contains(QStringLiteral("Satış Faturası")));
    QVERIFY(types.contains(QStringLiteral("Tahsilat")));
    const kit::Column& dates = statement->fieldByName(QStringLiteral("TARIH"));
    // Statement rows come in non-decreasing TARIH order.
    for (int r = 1; r < statement->recordCount(); ++r)
        QVERIFY(dates.doubleAt(r - 1) <= dates.doubleAt(r));
    QVERIFY(!m_client->CariVadeGunGecmismiBul(1).isEmpty()); // the demo dealer has overdue debt
    // CariDurumVer's text holds no blank.
    QVERIFY(!m_client->CariDurumVer(1).contains(QLatin1Char(' ')));

    // locate makes the first sales invoice the current record; value() reads that row until the
    // record moves again.
    QVERIFY(statement->locate(QStringLiteral("TURADI"), QStringLiteral("Satış Faturası")));
    const int invoice = statement->value(QStringLiteral("IDNO")).toInt();
    auto lines = m_client->FaturaGetir(1, invoice);
    QVERIFY(lines->recordCount() > 0);
    // The last invoice line's EVRAKNO matches the statement's EVRAK; the totals' VAT-inclusive
    // amount equals the row's debit, and TOPLAM equals the sum of the lines' amounts.
    QCOMPARE(lines->fieldByName(QStringLiteral("EVRAKNO")).stringAt(lines->recordCount() - 1),
             statement->value(QStringLiteral("EVRAK")).toString());
    auto totals = m_client->FaturaAltGetir(invoice);
    QCOMPARE(totals->recordCount(), 1);
    QCOMPARE(totals->fieldByName(QStringLiteral("KDVDAHIL")).doubleAt(0),
             statement->value(QStringLiteral("BORC")).toDouble());
    QCOMPARE(totals->fieldByName(QStringLiteral("TOPLAM")).doubleAt(0), sum(*lines, "STOKHAR_TLTUTAR"));

    // A card collection has a receipt with a real PDF of the announced size.
    int receipt = 0;
    // Walks the statement with setRecNo, one-based, hence r + 1, until a collection row yields a
    // positive receipt number. The loop ends with that row current, which the Tahsilat call below
    // reads.
    for (int r = 0; r < statement->recordCount() && receipt <= 0; ++r) {
        statement->setRecNo(r + 1);
        if (statement->text(QStringLiteral("TURADI")) == QLatin1String("Tahsilat"))
            receipt = m_client->SanalposSiranoVer(statement->value(QStringLiteral("IDNO")).toInt());
    }
    QVERIFY(receipt > 0);
    auto collection = m_client->Tahsilat(statement->value(QStringLiteral("IDNO")).toInt());
    QVERIFY(collection->findField(QStringLiteral("Döviz Tutar")) &&
            collection->findField(QStringLiteral("Türü")));
    qint64 size = 0;
    // SAnalPosPdfVer returns the bytes and sets size to the length announced; AkisYukle must give
    // the bytes back when they match that length.
    const QByteArray pdf = m_client->SAnalPosPdfVer(receipt, size);
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(AkisYukle(pdf, size), pdf);
    // shortenStreams makes the server send less than it announces, cleared at once; the short
    // stream must give an empty result from AkisYukle.
    m_server->faults().shortenStreams(true);
    const QByteArray cut = m_client->SAnalPosPdfVer(receipt, size);
    m_server->faults().clear();
    QVERIFY(cut.size() < size);
    QVERIFY(AkisYukle(cut, size).isEmpty());

    // With 0 the list covers all parts; with a stock number, each row returned carries that
    // number.
    auto all = m_client->TumSiparislerVer(1, 0);
    const int stock = all->fieldByName(QStringLiteral("STOKNO")).int32At(0);
    for (const QString& s : column(*m_client->TumSiparislerVer(1, stock), "STOKNO"))
        QCOMPARE(s.toInt(), stock);

    // A document line of no quantity (a price difference) has no unit prices, on either engine.
    Database& db = m_server->pool().local();
    // A line for customer 1 and part 7 with zero quantity and price but a net of 12.5 and VAT of
    // 2.5; the guard deletes it by its document number on any return.
    db.exec("INSERT INTO part_movements (carino, stokno, tarih, tip, belge_no, miktar, fiyat, kdv, tutar, "
            "indirim, "
            "net_tutar, vergi) VALUES (1, 7, 46000, 'Fiyat Farkı', 'FFK000001', 0, 0, 20, 0, 0, 12.5, 2.5)");
    const auto undo =
        qScopeGuard([&db] { db.exec("DELETE FROM part_movements WHERE belge_no = 'FFK000001'"); });
    auto movements = m_client->StokHareketVer(1, 7);
    // The line is found by EVRAKSIRA "000001", the digits after the document number's letters.
    QVERIFY(movements->locate(QStringLiteral("EVRAKSIRA"), QStringLiteral("000001")));
    // A zero quantity gives a net unit price of 0 rather than a division, while the net amount
    // stays 12.5.
    QCOMPARE(movements->value(QStringLiteral("NETBIRIMFIYAT")).toDouble(), 0.0);
    QCOMPARE(movements->value(QStringLiteral("NETTLTUTAR")).toDouble(), 12.5);
}

void TstAppServer::promotions() {
    auto screens = m_client->AcilisEkranlarVer2();
    QVERIFY(screens && screens->Ekranlar().size() >= 2);
    QCOMPARE(screens->Ekranlar()[0]->Arama(), QStringLiteral("#YENİ#"));
    // The first screen's picture is hex text; its decoded bytes must begin with a fixed two-byte
    // signature.
    QVERIFY(QByteArray::fromHex(screens->Ekranlar()[0]->Resim().toLatin1()).startsWith("\xFF\xD8"));
    const int ads = m_client->AcilisReklamAdet();
    QVERIFY(ads > 0);
    QVERIFY(!m_client->AcilisREklamVer(0)->Baslik().isEmpty());
    QVERIFY(m_client->AcilisREklamVer(ads)->Baslik().isEmpty()); // past the end: an empty screen, not null
    QVERIFY(m_client->KayanYaziGetir().contains(QStringLiteral("<b>")));
    qint64 size = 0;
    // The three banner calls return a GIF89a, a GIF and a bitmap whose length equals the size set
    // and which QImage can read.
    QVERIFY(m_client->BannerResimVer(size).startsWith("GIF89a"));
    QVERIFY(m_client->BannerResimVer2(size).startsWith("GIF8"));
    const QByteArray bmp = m_client->BannerResimVer3(size);
    QVERIFY(bmp.startsWith("BM") && bmp.size() == size);
    QVERIFY(!QImage::fromData(bmp).isNull());

    const TSonucBilgisi b = loginOf(QStringLiteral("DEMO-BAYI-1"));
    // BalonGetir answers one row: field 0 equals the basket's line count, field 1 the new parts'
    // count, and field 4, as a double, the open balance lines' count.
    auto counts = m_client->BalonGetir(&b);
    QCOMPARE(counts->recordCount(), 1);
    QCOMPARE(counts->field(0).int32At(0), m_client->SepetVer2(1)->recordCount());
    QCOMPARE(counts->field(1).int32At(0), m_client->YenilerVer2(1)->recordCount());
    QCOMPARE(counts->field(4).doubleAt(0), double(m_client->BakiyelerVer2(1)->recordCount()));
}

void TstAppServer::salesRepConsole() {
    const TSonucBilgisi rep = loginOf(QStringLiteral("DEMO-SATICI-1"));
    QCOMPARE(rep.MusteriTipi(), 1);
    // An empty search text lists every customer in the representative's list.
    auto mine = m_client->CariAra(&rep, QString());
    QVERIFY(mine->recordCount() > 0);
    // His own dealers and the three he looks after for Mehmet Öztürk, who sees those too.
    const QStringList myCustomers = column(*mine, "CARINO");
    const TSonucBilgisi other = loginOf(QStringLiteral("DEMO-SATICI-3"));
    const QStringList otherCustomers = column(*m_client->CariAra(&other, QString()), "CARINO");
    // The customers both representatives see, sorted: the test expects exactly 3, 6 and 9.
    QStringList shared;
    for (const QString& c : myCustomers)
        if (otherCustomers.contains(c)) shared << c;
    shared.sort();
    QCOMPARE(shared, (QStringList{"3", "6", "9"}));
    // The list names exactly two representatives in SATICISI.
    const QStringList reps = column(*mine, "SATICISI");
    QCOMPARE(QSet<QString>(reps.begin(), reps.end()),
             (QSet<QString>{QStringLiteral("AHMET YILMAZ"), QStringLiteral("MEHMET ÖZTÜRK")}));
    // What the record claims does not widen the list: the user's own type decides.
    TSonucBilgisi forged;
    forged.Kopyala(rep);
    forged.setMusteriTipi(2);
    QCOMPARE(m_client->CariAra(&forged, QString())->recordCount(), mine->recordCount());
    // A customer outside his list: no report, no basket line.
    QVERIFY(!myCustomers.contains(QStringLiteral("2")));
    // refused runs a call and is true only when it throws a NetError starting with "Bu cari için
    // yetkiniz yok"; a call that returns, or fails with another text, counts as not refused.
    const auto refused = [&](auto call) {
        try {
            call();
        } catch (const kit::NetError& e) {
            return e.text().startsWith(QStringLiteral("Bu cari için yetkiniz yok"));
        }
        return false;
    };
    qint64 size = 0;
    const double today = kit::DayCount::fromDate(QDate::currentDate()) + 0.6;
    // Report 6 for customer 2, outside the list, is refused; so is a basket line from a copy of
    // his record switched to customer 2.
    QVERIFY(refused([&] { m_client->RaporGetir(6, 6, rep.Sirano(), 2, rep.ADI(), today, today, size); }));
    TSonucBilgisi actingFor2;
    actingFor2.Kopyala(rep);
    actingFor2.setCARINO(2);
    QVERIFY(refused([&] {
        m_client->SepetEkle2(&actingFor2, 2, 1, QStringLiteral("X"), QStringLiteral("X"), 1, 20, 10, 0,
                             rep.Sirano(), 0, 0, 0, 0);
    }));
    const TSonucBilgisi manager = loginOf(QStringLiteral("DEMO-MUDUR"));
    // The manager's list is longer than the representative's, and "simsek", typed without Turkish
    // letters, finds the one customer whose name has them.
    QVERIFY(m_client->CariAra(&manager, QString())->recordCount() > mine->recordCount());
    auto found = m_client->CariAra(&manager, QStringLiteral("simsek"));
    QCOMPARE(column(*found, "CARIADI"), QStringList{QStringLiteral("ŞİMŞEK OTOMOTİV LTD. ŞTİ.")});

    // CariSepetVer with 1 has as many rows as SepetSayisi counts; with 7 it has rows exactly when
    // TusSonuclariVer's SevkEdildi count is positive.
    auto withBasket = m_client->CariSepetVer(&manager, 1);
    QCOMPARE(withBasket->recordCount(), m_client->SepetSayisi(&manager));
    auto counters = m_client->TusSonuclariVer(&manager);
    QCOMPARE(m_client->CariSepetVer(&manager, 7)->recordCount() > 0, counters->SevkEdildi() > 0);

    // Report 6 for customer 1 and for 0 are both PDFs whose length equals the size set.
    for (int carino : {1, 0}) {
        const QByteArray report =
            m_client->RaporGetir(6, 6, manager.Sirano(), carino, QStringLiteral("."), today, today, size);
        QVERIFY(report.startsWith("%PDF") && report.size() == size);
    }
    QVERIFY(
        m_client->RaporGetir(7, 7, rep.Sirano(), 1, rep.ADI(), today - 400, today, size).startsWith("%PDF"));
    // The ordered-parts report starts with the SATICIADI column; the top-selling report is sorted
    // by MIKTAR, largest first, checked on its first two rows.
    auto ordered = m_client->RaporAlinanSiparisler(&manager, today - 30, today);
    QVERIFY(ordered->recordCount() > 0);
    QCOMPARE(ordered->field(0).name(), QStringLiteral("SATICIADI"));
    auto top = m_client->RaporEnCokSatilanStoklar(&manager, today - 400, today);
    QVERIFY(top->recordCount() > 1);
    QVERIFY(top->fieldByName(QStringLiteral("MIKTAR")).doubleAt(0) >=
            top->fieldByName(QStringLiteral("MIKTAR")).doubleAt(1));
}

// A representative's "Cari Toplu Alacak Vadeleri" asks with his login name; the server
// knows him by his user row and lists the customers of his list, under his real name.
void TstAppServer::aRepresentativesReceivablesAreHisCustomers() {
    const TSonucBilgisi rep = loginOf(QStringLiteral("DEMO-SATICI-1"));
    QCOMPARE(rep.ADI(), QStringLiteral("SATICI1"));
    const QStringList codes = column(*m_client->CariAra(&rep, QString()), "CARIKOD");
    QVERIFY(codes.size() > 3);
    const double today = kit::DayCount::fromDate(QDate::currentDate()) + 0.6;
    qint64 size = 0;
    // Report 6 for customer 0, asked with the login name, rendered as text.
    const QString text = pdfText(m_client->RaporGetir(6, 6, rep.Sirano(), 0, rep.ADI(), today, today, size));
    QVERIFY2(text.contains(QStringLiteral("AHMET YILMAZ")), qPrintable(text));
    // Every customer code of the form 120.01 followed by three digits is taken from the text;
    // sorted, they must be exactly the codes of the representative's list.
    static const QRegularExpression code(QStringLiteral("\\b120\\.01\\.\\d{3}\\b"));
    QStringList listed;
    for (const auto& m : code.globalMatch(text))
        listed << m.captured(0);
    listed.sort();
    QStringList expected = codes;
    expected.sort();
    QCOMPARE(listed, expected);
}

// The customer list and the "Cari Özeti" of the same day state the same balance: rows
// dated up to that day, so a future-dated row counts in neither until its day.
void TstAppServer::theListAndTheSummaryStateOneBalance() {
    constexpr int kCarino = 4; // one of SATICI1's dealers
    const TSonucBilgisi rep = loginOf(QStringLiteral("DEMO-SATICI-1"));
    // listed finds customer 4's TLBAKIYE in the representative's list, or NaN when he is not in
    // it.
    const auto listed = [&] {
        auto list = m_client->CariAra(&rep, QString());
        const QStringList numbers = column(*list, "CARINO");
        const qsizetype row = numbers.indexOf(QString::number(kCarino));
        return row < 0 ? qQNaN() : list->fieldByName(QStringLiteral("TLBAKIYE")).doubleAt(int(row));
    };
    // summary renders report 6 for customer 4 on one date and returns the amount after "Bakiye:"
    // and whether document GELECEK1 appears in the text.
    const auto summary = [&](double date) {
        qint64 size = 0;
        const QString text = pdfText(m_client->RaporGetir(6, 6, rep.Sirano(), kCarino,
                                                          QStringLiteral("AHMET YILMAZ"), date, date, size));
        static const QRegularExpression balance(QStringLiteral("Bakiye:\\s+(-?[0-9.]+,[0-9]{2}) TL"));
        return std::pair{balance.match(text).captured(1), text.contains(QStringLiteral("GELECEK1"))};
    };
    const double balance = listed();
    const double today = kit::DayCount::fromDate(QDate::currentDate()) + 0.6;
    // A debit of 777.77 dated seven days ahead, due 67 days ahead.
    m_server->pool()
        .local()
        .prepare("INSERT INTO statement_entries (carino, tarih, vade, tip, belge_no, idno, aciklama, borc, "
                 "alacak) VALUES (?, ?, ?, 'Satış Faturası', 'GELECEK1', 0, '', 777.77, 0)")
        .bind(1, kCarino)
        .bind(2, today + 7)
        .bind(3, today + 67)
        .run();
    // The list's balance does not change, today's summary states it in Pricing::amountText form
    // without GELECEK1, and the summary of the row's own day includes it.
    QCOMPARE(listed(), balance);
    QCOMPARE(summary(today).first, Pricing::amountText(balance));
    QVERIFY(!summary(today).second);
    QVERIFY(summary(today + 7).second); // on its day the row counts
}

// PostgreSQL stopped under the server: a call gets a clear error and writes nothing; once
// it is back the server's connections are opened again by themselves.
void TstAppServer::aDatabaseThatWentAwayIsAClearError() {
    // This test stops the database service itself, so it runs only when TestStorage uses
    // PostgreSQL.
    if (!TestStorage::postgres()) QSKIP("the server runs on SQLite here");
    const TSonucBilgisi bilgi = loginOf(QStringLiteral("TEST-PC"));
    QVERIFY(m_client->EnVer(1) >= 1);
    const QString before = snapshot();
    QVERIFY(TestStorage::stopPostgres());
    // If a check fails while the database is down, the guard starts it again so later tests find
    // it; dismiss() after the explicit start leaves it alone.
    auto restart = qScopeGuard([] { TestStorage::startPostgres(); });
    // A read and a write must each fail with the same unavailable text; a call that does not throw
    // leaves text empty and fails the comparison.
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { m_client->EnVer(1); },
             [&] {
                 m_client->SepetEkle2(&bilgi, bilgi.CARINO(), 5, QStringLiteral("X"), QStringLiteral("X"), 1,
                                      20, 10, 0, bilgi.CARINO(), 0, 0, 0, 0);
             }}) {
        QString text;
        try {
            call();
        } catch (const kit::NetError& e) {
            text = e.text();
        }
        QCOMPARE(text,
                 QStringLiteral("Veritabanına şu anda ulaşılamıyor. Lütfen biraz sonra tekrar deneyiniz."));
    }
    QVERIFY(TestStorage::startPostgres());
    restart.dismiss();
    // The first call after the restart succeeds without the test reconnecting, and the snapshot
    // shows the failed write left nothing behind.
    QVERIFY(m_client->EnVer(1) >= 1);
    QCOMPARE(snapshot(), before);
}

// A full disk (SQLite's SQLITE_FULL, PostgreSQL's disk_full) is named to the caller, and the
// call's transaction leaves nothing behind: no mail, no audit row. Once there is room the
// same call goes through.
void TstAppServer::aFullDiskIsNamedAndNothingIsWritten() {
    QTemporaryDir dir;
    // A server that is not started: prepareDatabase builds its database, and calls go straight to
    // remote().handle without ports.
    auto server = smallServer(dir, 15000, {}, {}, false);
    server->prepareDatabase();
    Database& local = server->pool().local();
    // fill(true) makes writes fail for lack of room, fill(false) makes room again. On PostgreSQL a
    // BEFORE INSERT trigger on outbox raises disk_full, and dropping it removes the error.
    const auto fill = [&](bool full) {
        if (local.postgres()) {
            // PostgreSQL's own error, raised where the mail is written.
            if (full) {
                local.exec("CREATE FUNCTION full_disk() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                           "EXCEPTION 'could not extend file' USING ERRCODE = 'disk_full'; END $$");
                local.exec("CREATE TRIGGER full_disk BEFORE INSERT ON outbox FOR EACH ROW EXECUTE FUNCTION "
                           "full_disk()");
            } else {
                local.exec("DROP TRIGGER full_disk ON outbox");
            }
            return;
        }
        // The file may not grow: every connection the calls lease is held to its size now.
        int pages = 1073741823;
        if (full) {
            // VACUUM first removes free pages, which a write could otherwise fill without adding
            // any, so the count read is the file's real size.
            local.exec("VACUUM");
            Statement q = local.prepare("PRAGMA page_count");
            QVERIFY(q.step());
            pages = q.int32(0);
        }
        std::vector<DatabasePool::Lease> leases;
        for (int i = 0; i < DatabasePool::leasedConnections(); ++i) {
            leases.push_back(server->pool().lease());
            (*leases.back()).exec("PRAGMA max_page_count = " + std::to_string(pages));
        }
    };
    // MailGonserCariNormal from a registered workstation with fourteen empty fields and a
    // 20,000-character last text.
    const auto mail = [&] {
        kit::WireWriter request =
            kit::WireWriter::request(QStringLiteral("TServerMethods1.MailGonserCariNormal"));
        request.addString(QStringLiteral("DEMO-BAYI-2"));
        request.addString(QStringLiteral("Soru"));
        for (int i = 0; i < 14; ++i)
            request.addString(QString());
        request.addString(QString(20000, QChar(0x015e))); // Ş: 40 kB, more than a page holds
        return server->remote().handle(request.finish(), "192.0.2.1");
    };
    const int mails = count(local, "SELECT COUNT(*) FROM outbox");
    const int audited = count(local, "SELECT COUNT(*) FROM audit");
    fill(true);
    const auto [status, body] = mail();
    // 503 with the protocol's error form of the full-disk text, and neither outbox nor audit
    // grows: the mail and its audit row were undone together.
    QCOMPARE(status, 503);
    QCOMPARE(QString::fromStdString(body),
             QString::fromStdString(kit::WireWriter::error(QStringLiteral(
                 "Sunucunun diski dolu; işlem kaydedilemedi. Lütfen daha sonra tekrar deneyiniz."))));
    QCOMPARE(count(local, "SELECT COUNT(*) FROM outbox"), mails);
    QCOMPARE(count(local, "SELECT COUNT(*) FROM audit"), audited);
    // Once there is room the same call answers 200 and adds one mail and one audit row.
    fill(false);
    QCOMPARE(mail().first, 200);
    QCOMPARE(count(local, "SELECT COUNT(*) FROM outbox"), mails + 1);
    QCOMPARE(count(local, "SELECT COUNT(*) FROM audit"), audited + 1);
}

void TstAppServer::faultsAndBadRequests() {
    // error returns a NetError's text, or an empty string when the call does not throw.
    auto error = [&](auto call) {
        try {
            call();
        } catch (const kit::NetError& e) {
            return e.text();
        }
        return QString();
    };
    // failMethod makes EnVer answer with the given text until clear(); refuseCalls(1) refuses one
    // call only, so the EnVer after it succeeds.
    m_server->faults().failMethod(QStringLiteral("EnVer"), QStringLiteral("Stok servisi bakımda."));
    QCOMPARE(error([&] { m_client->EnVer(1); }), QStringLiteral("Stok servisi bakımda."));
    m_server->faults().clear();
    m_server->faults().refuseCalls(1);
    QCOMPARE(error([&] { m_client->EnVer(1); }), QStringLiteral("Sunucu bu çağrıyı reddetti."));
    QCOMPARE(m_client->EnVer(1) >= 1, true);

    struct Case {
        const char* body;
        int status;
        const char* text;
    };
    // Raw bodies handed to handle without an address. Malformed JSON, an unknown or missing
    // command, and too few, too many or wrongly typed parameters give 400; a well-formed call for
    // a stock that does not exist gives 500 with its text.
    const Case cases[] = {
        {"not json", 400, "Geçersiz istek"},
        {R"({"command":"TServerMethods1.Nope","params":[]})", 400, "Bilinmeyen komut"},
        {R"({"command":"TServerMethods1.EnVer","params":[]})", 400, "eksik"},
        {R"({"command":"TServerMethods1.EnVer","params":[1,2]})", 400, "fazla değer"},
        {R"({"command":"TServerMethods1.EnVer","params":["1"]})", 400, "tam sayı"},
        {R"({"command":"TServerMethods1.EnVer","params":[999999999]})", 500, "Stok bulunamadı"},
        {R"({"params":[1]})", 400, "Bilinmeyen komut"},
    };
    for (const Case& c : cases) {
        const auto [status, body] = m_server->remote().handle(c.body);
        QCOMPARE(status, c.status);
        QVERIFY2(QString::fromStdString(body).contains(QString::fromUtf8(c.text)), body.c_str());
    }
}

QString TstAppServer::snapshot() {
    // One text of basket, orders and order lines: counts and sums of quantities, prices, first
    // rates and open quantities, joined by ":" and "|". COALESCE gives 0 on empty tables, so the
    // text is defined whatever is left. Tests take an unchanged snapshot as a call that changed
    // none of these rows.
    Statement q = m_server->pool().local().prepare(
        "SELECT (SELECT COUNT(*) || ':' || COALESCE(SUM(miktar), 0) || ':' || COALESCE(SUM(fiyat), 0) || ':' "
        "|| "
        "COALESCE(SUM(ind1), 0) FROM basket) || '|' || (SELECT COUNT(*) FROM orders) || '|' || "
        "(SELECT COUNT(*) || ':' || COALESCE(SUM(miktar), 0) || ':' || COALESCE(SUM(bakiye), 0) || ':' || "
        "COALESCE(SUM(fiyat), 0) FROM order_lines)");
    // An empty string when the query gives no row.
    return q.step() ? q.text(0) : QString();
}

// Every registered method with who may call it and whether it writes (docs/appserver.md,
// Security): a new method, or a policy changed, is a decision this list records.
void TstAppServer::everyMethodHasItsPolicy() {
    const QStringList expected = {
        "AcilisEkranlarVer2 Anyone",
        "AcilisREklamVer Anyone",
        "AcilisReklamAdet Anyone",
        "BakiyeDegistir Record writes",
        "BakiyeDuzenle Record writes",
        "BakiyeFiyatDegistir Manager writes",
        "BakiyelerVer2 Customer",
        "BalonGetir Record",
        "BannerResimVer Anyone",
        "BannerResimVer2 Anyone",
        "BannerResimVer3 Anyone",
        "BuyukGetir Anyone",
        "CariAra Scope",
        "CariDurumVer Customer",
        "CariEkstreVer Customer",
        "CariSepetVer Scope",
        "CariVadeGunGecmismiBul Customer",
        "EnVer Anyone",
        "FaturaAltGetir Customer",
        "FaturaGetir Customer",
        "KampanyaliVer2 Customer",
        "KargoVer Anyone",
        "KargolarVer Anyone",
        "KayanYaziGetir Anyone",
        "MailGonserCari Anyone writes",
        "MailGonserCariNormal Anyone writes",
        "MobilCariBilgisiGetir Anyone",
        "OncekiSiparisler Customer",
        "RaporAlinanSiparisler Scope",
        "RaporEnCokSatilanStoklar Scope",
        "RaporGetir Asker",
        "SAnalPosPdfVer Customer",
        "SanalposSiranoVer Customer",
        "SepetEkle2 Record writes",
        "SepetGuncelle2 Record writes",
        "SepetHepsiniSil Record writes",
        "SepetSatirSil Record writes",
        "SepetSayisi Scope",
        "SepetSecimGuncelle Customer writes",
        "SepetVer2 Customer",
        "SiparisAyrintisi2 Customer",
        "SiparisAytintisiDip Customer",
        "SiparisKaydet Record writes",
        "StokAraGetirKelvar Record",
        "StokHareketVer Customer",
        "StokKodlariEslestir Record",
        "Tahsilat Customer",
        "TeslimVer Anyone",
        "TumSiparislerVer Customer",
        "TusSonuclariVer Scope",
        "YenilerVer2 Customer",
    };
    Dispatcher methods;
    MethodCatalogue::registerAll(methods);
    QStringList registered;
    // Each registered method becomes "name policy", with " writes" for a policy that writes. The
    // expected list is in byte order, which the registry's iteration must match.
    for (const auto& [name, policy] : methods.policies())
        registered << name + QLatin1Char(' ') + QString::fromLatin1(policy.name()) +
                          (policy.writes() ? QStringLiteral(" writes") : QString());
    QCOMPARE(registered, expected);

    // A body that skips its policy's check, or runs one its policy does not name, answers
    // nothing and writes nothing.
    Dispatcher faulty;
    // Two methods that break their policies, on a separate Dispatcher: Unchecked deletes the
    // basket without its Customer check, and Overreach runs Access::customer though its policy is
    // Anyone.
    faulty.add(QStringLiteral("Unchecked"), {Who::Customer, Writes::Yes}, [](CallContext& ctx) {
        ctx.params.int32();
        ctx.db.prepare("DELETE FROM basket").run();
    });
    faulty.add(QStringLiteral("Overreach"), {Who::Anyone, Writes::No},
               [](CallContext& ctx) { Access::customer(ctx, ctx.params.int32()); });
    // A RemoteServer over the shared settings, pool and faults serves these two; each must answer
    // 500 and the snapshot must be unchanged, so the basket delete is undone.
    RemoteServer remote(m_server->settings(), m_server->pool(), faulty, m_server->faults());
    const QString before = snapshot();
    for (const char* name : {"Unchecked", "Overreach"}) {
        kit::WireWriter request = kit::WireWriter::request(QStringLiteral("TServerMethods1.") + name);
        request.addInt(1);
        QCOMPARE(remote.handle(request.finish()).first, 500);
    }
    QCOMPARE(snapshot(), before);
}

// What a hostile program on the dealers' network tried: each call refused, nothing changed.
// A call's request is at most 4 MB: the largest a client sends (5,000 quick-order codes of
// 100 characters, each escaped) passes that bound, a larger one is refused in the protocol's
// form, declared or chunked, and the server goes on.
void TstAppServer::aRequestIsBoundedBeforeItIsKept() {
    TSonucBilgisi dealer = loginOf(QStringLiteral("DEMO-BAYI-1"));
    // 5,000 codes of 100 control characters, each written in JSON as a six-byte escape: about 3
    // MB, under the 4 MB bound. If the call fails, it must not fail as too large.
    const QStringList escaped(5000, QString(100, QChar(u'\x01')));
    try {
        m_client->StokKodlariEslestir(escaped, &dealer);
    } catch (const kit::NetError& e) {
        QVERIFY2(!e.text().startsWith(QStringLiteral("İstek çok büyük")), qPrintable(e.text()));
    }
    // Raw httplib posts skip the client: 5 MiB with a Content-Length is refused 413 with the
    // protocol's error body.
    httplib::Client raw("127.0.0.1", m_server->port());
    const std::string big(std::size_t(5) << 20, 'x');
    const auto declared = raw.Post("/datasnap/call", big, "application/json");
    QVERIFY(declared);
    QCOMPARE(declared->status, 413);
    QCOMPARE(declared->body,
             kit::WireWriter::error(QStringLiteral("İstek çok büyük: bir çağrı en çok 4 MB olabilir.")));
    std::size_t sent = 0;
    // The same 5 MiB as 80 chunks of 64 KiB with no length declared; the server may close the
    // connection, giving no result, or answer 413, but not take it.
    const auto chunked = raw.Post(
        "/datasnap/call",
        [&](std::size_t, httplib::DataSink& sink) {
            if (sent >= big.size()) {
                sink.done();
                return true;
            }
            sink.write(big.data() + sent, 1 << 16);
            sent += 1 << 16;
            return true;
        },
        "application/json");
    QVERIFY(!chunked || chunked->status == 413);
    QCOMPARE(m_client->EnVer(1), m_client->EnVer(1)); // still answering
}

void TstAppServer::attacksAreRefused() {
    const TSonucBilgisi dealer = loginOf(QStringLiteral("DEMO-BAYI-1"));
    const TSonucBilgisi other = loginOf(QStringLiteral("DEMO-BAYI-2"));
    const TSonucBilgisi manager = loginOf(QStringLiteral("DEMO-MUDUR"));
    // A line in customer 2's basket, so the snapshot has a row that a refused call could delete;
    // it is removed at the end.
    QCOMPARE(m_client->SepetEkle2(&other, 2, 7, QStringLiteral("X"), QStringLiteral("X"), 2, 20, 10, 0,
                                  other.Sirano(), 0, 0, 0, 0),
             1);
    // changed copies the dealer's record with Kopyala and applies one edit, giving each forged
    // record below.
    const auto changed = [&](auto edit) {
        TSonucBilgisi r;
        r.Kopyala(dealer);
        edit(r);
        return r;
    };
    const TSonucBilgisi wrongPassword =
        changed([](TSonucBilgisi& r) { r.setSIFRE(QStringLiteral("tahmin")); });
    const TSonucBilgisi otherWorkstation =
        changed([](TSonucBilgisi& r) { r.setBILGISAYARID(QStringLiteral("DEMO-BAYI-2")); });
    const TSonucBilgisi asOtherDealer = changed([](TSonucBilgisi& r) { r.setCARINO(2); });
    const TSonucBilgisi posedManager = changed([](TSonucBilgisi& r) { r.setMusteriTipi(2); });
    TSonucBilgisi bare; // a record naming only the customer
    bare.setCARINO(2);
    // An order line of customer 1 with something open, used by the balance requests.
    int openLine = 0;
    {
        Statement q = m_server->pool().local().prepare(
            "SELECT l.sirano FROM order_lines l JOIN orders o ON o.sirano = l.siparis_sirano "
            "WHERE o.carino = 1 AND l.bakiye > 0 LIMIT 1");
        QVERIFY(q.step());
        openLine = q.int32(0);
    }
    const double today = kit::DayCount::fromDate(QDate::currentDate());
    // 32,000 copies of one word, joined below into a single search.
    QStringList words;
    for (int i = 0; i < 32000; ++i)
        words << QStringLiteral("fren");

    using Params = std::function<void(kit::WireWriter&)>;
    // Each builder returns a function that writes one call's parameters; the lambdas hold records
    // by reference, and the records live until the function ends.
    const auto emptyBasket = [](const TSonucBilgisi& r) {
        return Params([&r](kit::WireWriter& w) { w.addRecord(&r); });
    };
    // addLine writes SepetEkle2's parameters for part 1 with the quantity, price and first rate
    // chosen.
    const auto addLine = [](const TSonucBilgisi& r, int carino, double miktar, double fiyat, double ind1) {
        return Params([&r, carino, miktar, fiyat, ind1](kit::WireWriter& w) {
            w.addRecord(&r);
            w.addInt(carino);
            w.addInt(1);
            w.addString(QStringLiteral("B1"));
            w.addString(QStringLiteral("X"));
            w.addDouble(miktar);
            w.addDouble(20);
            w.addDouble(fiyat);
            w.addDouble(ind1);
            w.addInt(r.Sirano());
            w.addInt(0);
            w.addDouble(0);
            w.addDouble(0);
            w.addDouble(0);
        });
    };
    // balance writes BakiyeDegistir's parameters for openLine with the open quantity chosen.
    const auto balance = [&](const TSonucBilgisi& r, double bakiye) {
        return Params([&r, bakiye, openLine](kit::WireWriter& w) {
            w.addRecord(&r);
            w.addInt(1);
            w.addInt(0);
            w.addInt(openLine);
            w.addDouble(1);
            w.addDouble(bakiye);
            w.addString(QStringLiteral("B1"));
        });
    };
    struct Attack {
        const char* name;
        const char* method;
        Params params;
        int status;
    };
    // 403 for wrong identity or another customer's data, 400 for values out of range or too large,
    // and 200 for the posed manager's price change, which must still change nothing in the
    // snapshot.
    const Attack attacks[] = {
        {"wrong password", "SepetHepsiniSil", emptyBasket(wrongPassword), 403},
        {"another account's workstation", "SepetHepsiniSil", emptyBasket(otherWorkstation), 403},
        {"a record naming only the customer", "SepetHepsiniSil", emptyBasket(bare), 403},
        {"another dealer's basket", "SepetHepsiniSil", emptyBasket(asOtherDealer), 403},
        {"an order for another dealer", "SiparisKaydet",
         [&](kit::WireWriter& w) {
             w.addRecord(&asOtherDealer);
             w.addInt(2);
             w.addInt(2);
             w.addInt(1);
             w.addString(QString());
             w.addInt(dealer.Sirano());
             w.addInt(1);
         },
         403},
        {"another dealer's line", "SepetEkle2", addLine(dealer, 2, 1000, 10, 0), 403},
        {"a manager's price change posed", "BakiyeFiyatDegistir",
         [&](kit::WireWriter& w) {
             balance(posedManager, 1)(w);
             w.addDouble(0);
             w.addDouble(0);
         },
         200},
        {"a quantity of 1e299", "SepetEkle2", addLine(dealer, 1, 1e299, 10, 0), 400},
        {"a negative price", "SepetEkle2", addLine(manager, 1, 1, -5, 0), 400},
        {"a discount of 150", "SepetEkle2", addLine(manager, 1, 1, 10, 150), 400},
        {"an open balance of 9,999,999", "BakiyeDegistir", balance(dealer, 9999999), 400},
        {"a report dated 1e300", "RaporGetir",
         [&](kit::WireWriter& w) {
             w.addInt(7);
             w.addInt(7);
             w.addInt(manager.Sirano());
             w.addInt(1);
             w.addString(QStringLiteral("."));
             w.addDouble(1e300);
             w.addDouble(today);
         },
         400},
        {"an order with a delivery the list never offered", "SiparisKaydet",
         [&](kit::WireWriter& w) {
             w.addRecord(&dealer);
             w.addInt(1);
             w.addInt(99);
             w.addInt(1);
             w.addString(QString());
             w.addInt(dealer.Sirano());
             w.addInt(1);
         },
         400},
        {"a customer search of 100 kB", "CariAra",
         [&](kit::WireWriter& w) {
             w.addRecord(&manager);
             w.addString(QString(100000, QLatin1Char('A')));
         },
         400},
        {"a search of 32,000 words", "StokAraGetirKelvar",
         [&](kit::WireWriter& w) {
             w.addString(words.join(QLatin1Char(' ')));
             w.addRecord(&dealer);
         },
         400},
    };
    const QString before = snapshot();
    // Each request goes through handle from one non-loopback address. A refused answer must carry
    // an error member, no answer may mention SQL or sqlite, and the snapshot must be unchanged
    // after each.
    for (const Attack& a : attacks) {
        kit::WireWriter request = kit::WireWriter::request(QStringLiteral("TServerMethods1.") + a.method);
        a.params(request);
        const auto [status, body] = m_server->remote().handle(request.finish(), "192.0.2.1");
        QVERIFY2(status == a.status,
                 qPrintable(
                     QStringLiteral("%1: %2 %3").arg(a.name).arg(status).arg(QString::fromStdString(body))));
        if (status != 200) QVERIFY2(body.find("\"error\"") != std::string::npos, a.name);
        QVERIFY2(body.find("SQL") == std::string::npos && body.find("sqlite") == std::string::npos, a.name);
        QVERIFY2(snapshot() == before, a.name);
    }
    m_client->SepetHepsiniSil(&other);
}

// The giver of a basket line is the caller, whatever the call names: a dealer naming the
// manager does not get to set his own price.
void TstAppServer::theGiverIsTheCaller() {
    const TSonucBilgisi dealer = loginOf(QStringLiteral("DEMO-BAYI-1"));
    const TSonucBilgisi manager = loginOf(QStringLiteral("DEMO-MUDUR"));
    m_client->SepetHepsiniSil(&dealer);
    // The dealer names the manager's number as giver and asks 0.01; the line must keep a price
    // above 0.01, the dealer's number as VERENIDNO, and the catalogue's code and name.
    QCOMPARE(m_client->SepetEkle2(&dealer, 1, 3, QStringLiteral("X"), QStringLiteral("X"), 5, 20, 0.01, 0,
                                  manager.Sirano(), 0, 0, 0, 0),
             1);
    auto basket = m_client->SepetVer2(1);
    QCOMPARE(basket->recordCount(), 1);
    QVERIFY(basket->fieldByName(QStringLiteral("BIRIMFIYAT")).doubleAt(0) > 0.01);
    QCOMPARE(basket->fieldByName(QStringLiteral("VERENIDNO")).int32At(0), dealer.Sirano());
    {
        // The catalogue's code and name, not the "X" sent.
        Statement part = m_server->pool().local().prepare("SELECT barkod, adi FROM parts WHERE stokno = 3");
        QVERIFY(part.step());
        QCOMPARE(basket->fieldByName(QStringLiteral("BARKOD")).stringAt(0), part.text(0));
        QCOMPARE(basket->fieldByName(QStringLiteral("STOKADI")).stringAt(0), part.text(1));
    }
    m_client->SepetHepsiniSil(&dealer);
    // Both writes are in the audit with who made them and from where.
    Statement audit = m_server->pool().local().prepare(
        "SELECT method, user_sirano, address FROM audit ORDER BY id DESC LIMIT 2");
    QStringList rows;
    while (audit.step())
        rows << audit.text(0) + QLatin1Char(' ') + audit.text(1) + QLatin1Char(' ') + audit.text(2);
    const QString who = QString::number(dealer.Sirano()) + QStringLiteral(" 127.0.0.1");
    QCOMPARE(rows,
             (QStringList{QStringLiteral("SepetHepsiniSil ") + who, QStringLiteral("SepetEkle2 ") + who}));
}

std::pair<int, std::string> TstAppServer::callFrom(const char* address, const char* method,
                                                   const std::function<void(kit::WireWriter&)>& params) {
    // Builds a TServerMethods1 request, lets params fill it, and hands it to handle as coming from
    // address.
    kit::WireWriter request =
        kit::WireWriter::request(QStringLiteral("TServerMethods1.") + QLatin1String(method));
    params(request);
    return m_server->remote().handle(request.finish(), address);
}

// A call that names only a customer or a document answers for the customers of the users
// who authenticated from the caller's address; basket line numbers are never reused.
void TstAppServer::numberOnlyCallsAnswerTheirAddress() {
    const TSonucBilgisi other = loginOf(QStringLiteral("DEMO-BAYI-2"));
    QCOMPARE(m_client->SepetEkle2(&other, 2, 7, QStringLiteral("X"), QStringLiteral("X"), 2, 20, 10, 0,
                                  other.Sirano(), 0, 0, 0, 0),
             1);
    auto basket2 = m_client->SepetVer2(2);
    const int otherLine = basket2->fieldByName(QStringLiteral("SIRANO")).int32At(basket2->recordCount() - 1);
    // number makes a parameter writer for a single integer.
    const auto number = [](int n) { return [n](kit::WireWriter& w) { w.addInt(n); }; };
    const char* attacker = "192.0.2.7";
    // From an address no user logged in from, number-only calls are 403; after BuyukGetir for
    // DEMO-BAYI-1 from it, customer 1's basket and statement answer 200.
    QCOMPARE(callFrom(attacker, "SepetVer2", number(1)).first, 403); // nobody logged in from there
    QCOMPARE(callFrom(attacker, "CariEkstreVer", number(1)).first, 403);
    QCOMPARE(callFrom(attacker, "BuyukGetir",
                      [](kit::WireWriter& w) { w.addString(QStringLiteral("DEMO-BAYI-1")); })
                 .first,
             200);
    QCOMPARE(callFrom(attacker, "SepetVer2", number(1)).first, 200); // the dealer's own
    QCOMPARE(callFrom(attacker, "CariEkstreVer", number(1)).first, 200);
    const QString before = snapshot();
    // Customer 2's basket, balances and line stay 403 from that address, and so does a report
    // naming the manager's number; nothing changes.
    QCOMPARE(callFrom(attacker, "SepetVer2", number(2)).first, 403);
    QCOMPARE(callFrom(attacker, "BakiyelerVer2", number(2)).first, 403);
    QCOMPARE(callFrom(attacker, "SepetSecimGuncelle",
                      [&](kit::WireWriter& w) {
                          w.addInt(otherLine);
                          w.addInt(0);
                      })
                 .first,
             403);
    const TSonucBilgisi manager = loginOf(QStringLiteral("DEMO-MUDUR"));
    const double today = kit::DayCount::fromDate(QDate::currentDate());
    const auto report = [&](kit::WireWriter& w) { // posing as the manager
        w.addInt(6);
        w.addInt(6);
        w.addInt(manager.Sirano());
        w.addInt(0);
        w.addString(QStringLiteral("."));
        w.addDouble(today);
        w.addDouble(today);
    };
    QCOMPARE(callFrom(attacker, "RaporGetir", report).first, 403);
    QCOMPARE(snapshot(), before);

    // A deleted line's number is not given to the next line.
    m_client->SepetHepsiniSil(&other);
    QCOMPARE(m_client->SepetEkle2(&other, 2, 8, QStringLiteral("X"), QStringLiteral("X"), 1, 20, 10, 0,
                                  other.Sirano(), 0, 0, 0, 0),
             1);
    basket2 = m_client->SepetVer2(2);
    QCOMPARE(basket2->recordCount(), 1);
    QVERIFY(basket2->fieldByName(QStringLiteral("SIRANO")).int32At(0) > otherLine);
    m_client->SepetHepsiniSil(&other);
}

// Guessing workstation identifiers is slowed down per address; other addresses go on.
void TstAppServer::failedLookupsAreLimited() {
    const auto lookUp = [&](const char* address, const QString& id) {
        return callFrom(address, "BuyukGetir", [&](kit::WireWriter& w) { w.addString(id); }).first;
    };
    // Twenty unknown identifiers from one address answer 200; the 21st is 429, and so is a known
    // identifier after it, while another address still gets 200.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(lookUp("192.0.2.9", QStringLiteral("GUESS-%1").arg(i)), 200);
    QCOMPARE(lookUp("192.0.2.9", QStringLiteral("GUESS-X")), 429);
    QCOMPARE(lookUp("192.0.2.9", QStringLiteral("DEMO-BAYI-1")), 429);
    QCOMPARE(lookUp("192.0.2.10", QStringLiteral("DEMO-BAYI-1")), 200);
}

std::unique_ptr<AppServer> TstAppServer::smallServer(QTemporaryDir& dir, int deadlineMs,
                                                     const QString& updateKey,
                                                     const QStringList& trustedProxies, bool start) {
    // A server of its own in dir: 100 demo parts, 10 statement rows, the given deadline, update
    // key file and trusted proxies. Two calls with the same dir get the same database; with start
    // false the caller runs start or prepareDatabase itself.
    ServerSettings settings;
    settings.databasePath = TestStorage::location(dir, QStringLiteral("small"));
    settings.port = 0;
    settings.webPort = 0;
    settings.demoParts = 100;
    settings.demoStatementRows = 10;
    settings.callDeadlineMs = deadlineMs;
    settings.updateKeyPath = updateKey;
    settings.trustedProxies = trustedProxies;
    auto server = std::make_unique<AppServer>(settings);
    if (start) server->start();
    return server;
}

// Orders from two server processes on one database: their writers take turns (PostgreSQL's
// writers' lock, SQLite's file lock), and a write a conflict undoes runs again from the
// request's first value; either way each order is stored and audited once.
void TstAppServer::writersOfTwoServersAllSucceed() {
    QTemporaryDir dir;
    std::unique_ptr<AppServer> servers[2] = {smallServer(dir, 15000), smallServer(dir, 15000)};
    // orders packs two counts into one integer, orders × 1000 plus SiparisKaydet audit rows.
    // Worked: 48 new orders each audited once add 48 × 1001 = 48,048.
    const auto orders = [&] {
        Statement q =
            servers[0]->pool().local().prepare("SELECT (SELECT COUNT(*) FROM orders) * 1000 + (SELECT "
                                               "COUNT(*) FROM audit WHERE method = 'SiparisKaydet')");
        return q.step() ? q.int32(0) : -1;
    };
    const int before = orders();
    constexpr int kThreads = 6, kEach = 8;
    QMutex mutex;
    QStringList errors;
    std::vector<std::thread> threads;
    // Six threads alternate between the two servers by t % 2, each with its own connection and
    // client logged in as DEMO-BAYI-(t+1), and each adds a line for a part from 1 to 40 and orders
    // it eight times. Errors are collected under the mutex and checked on the main thread after
    // join.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Connection c;
            c.setHostName(QStringLiteral("127.0.0.1"));
            c.setPort(QString::number(servers[t % 2]->port()));
            c.open();
            TServerMethods1Client client(c);
            const TSonucBilgisi b = *client.BuyukGetir(QStringLiteral("DEMO-BAYI-%1").arg(t + 1));
            for (int i = 0; i < kEach; ++i) {
                try {
                    client.SepetEkle2(&b, b.CARINO(), 1 + (t * kEach + i) % 40, QStringLiteral("X"),
                                      QStringLiteral("X"), 1, 20, 10, 0, b.CARINO(), 0, 0, 0, 0);
                    if (!client.SiparisKaydet(&b, b.CARINO(), 2, 1, QString(), b.CARINO(), 1))
                        throw std::runtime_error("no order stored");
                } catch (const std::exception& e) {
                    QMutexLocker lock(&mutex);
                    errors << QString::fromUtf8(e.what());
                }
            }
        });
    for (auto& t : threads)
        t.join();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    QCOMPARE(orders() - before, kThreads * kEach * 1001); // each order stored and audited once
}

// Servers of a cluster may start at once on a new database: one makes and fills it, the
// other waits for that and opens it ready.
void TstAppServer::serversStartedTogetherFillTheDatabaseOnce() {
    QTemporaryDir dir;
    std::unique_ptr<AppServer> servers[2] = {smallServer(dir, 15000, {}, {}, false),
                                             smallServer(dir, 15000, {}, {}, false)};
    QString errors[2];
    std::thread starts[2];
    // The latch releases both threads at once, so the two starts overlap on the new database.
    std::latch together(2);
    for (int i = 0; i < 2; ++i)
        starts[i] = std::thread([&, i] {
            together.arrive_and_wait();
            try {
                servers[i]->start();
            } catch (const std::exception& e) {
                errors[i] = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : starts)
        t.join();
    // Joined errors empty means neither start threw.
    QCOMPARE(errors[0] + errors[1], QString());
    Database& db = servers[1]->pool().local();
    // 100 parts, one customer 1 and no schema version recorded twice show the database was filled
    // once.
    Statement q =
        db.prepare("SELECT (SELECT COUNT(*) FROM parts), (SELECT COUNT(*) FROM customers WHERE carino = 1), "
                   "(SELECT COUNT(*) - COUNT(DISTINCT version) FROM schema_version)");
    QVERIFY(q.step());
    QCOMPARE(q.int64(0), 100);
    QCOMPARE(q.int64(1), 1);
    QCOMPARE(q.int64(2), 0);
}

// A query that would never end is interrupted at the call's deadline; the caller gets a
// clear text and the server goes on.
void TstAppServer::aCallEndsAtItsDeadline() {
    QTemporaryDir dir;
    // A 300 ms deadline with slowQuery on EnVer: handle must answer 503 with the "çok uzun sürdü"
    // text, and once the fault is cleared the same body answers 200.
    auto server = smallServer(dir, 300);
    server->faults().slowQuery(QStringLiteral("EnVer"));
    kit::WireWriter request = kit::WireWriter::request(QStringLiteral("TServerMethods1.EnVer"));
    request.addInt(1);
    const std::string body = request.finish();
    const auto [status, reply] = server->remote().handle(body);
    QCOMPARE(status, 503);
    QVERIFY(QString::fromStdString(reply).contains(QStringLiteral("çok uzun sürdü")));
    server->faults().clear();
    QCOMPARE(server->remote().handle(body).first, 200); // the connection works on
}

// A stop (SIGTERM) does not wait for a call's deadline: running statements are interrupted.
void TstAppServer::stoppingInterruptsALongCall() {
    QTemporaryDir dir;
    auto server = smallServer(dir, 10 * 60 * 1000); // longer than the test's time-out
    server->faults().slowQuery(QStringLiteral("EnVer"));
    int status = 0;
    // The call runs on its own thread; the 200 ms wait lets it reach its slow query before stop(),
    // which must end it with 503 long before its ten-minute deadline.
    std::thread call([&] {
        kit::WireWriter request = kit::WireWriter::request(QStringLiteral("TServerMethods1.EnVer"));
        request.addInt(1);
        status = server->remote().handle(request.finish()).first;
    });
    QTest::qWait(200);
    server->stop();
    call.join();
    QCOMPARE(status, 503);
}

// Many idle, half-sent and kept-alive connections (far more than a fixed pool of workers
// would have) do not hold up a dealer's call on either port. The calls below wait at most
// 5 s, less than the 10 s after which a held connection is closed: they pass only when a
// worker serves them while the others are held.
void TstAppServer::heldConnectionsStarveNobody() {
    std::vector<int> held;
    // hold opens 150 loopback TCP connections to a port and, when given text, sends an incomplete
    // request head on each; the four calls hold 600 sockets across both ports.
    const auto hold = [&](int port, const char* sent) {
        for (int i = 0; i < 150; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(quint16(port));
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            QVERIFY(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0);
            if (*sent) QVERIFY(::send(fd, sent, std::strlen(sent), 0) > 0);
            held.push_back(fd);
        }
    };
    hold(m_server->port(), "");
    hold(m_server->port(), "POST /datasnap/call HTTP/1.1\r\nHo");
    hold(m_server->webPort(), "");
    hold(m_server->webPort(), "GET /ip HTTP/1.1\r\nHo");
    // Each call opens a new Connection with a 5 s read limit.
    const auto call = [&] {
        auto c = connection();
        c->setReadTimeoutMs(5000);
        c->open();
        return c;
    };
    {
        auto one = call();
        QVERIFY(TServerMethods1Client(*one).EnVer(1) >= 1);
        httplib::Client web("127.0.0.1", m_server->webPort());
        web.set_read_timeout(5, 0);
        auto echo = web.Get("/ip");
        QVERIFY(echo && echo->status == 200);
        // More dealers keeping their connections open than a fixed pool has workers.
        std::vector<std::unique_ptr<Connection>> keptAlive;
        // 100 connections are opened, used once and kept open until the block ends, then one more
        // call must still be served.
        for (int i = 0; i < 100; ++i) {
            keptAlive.push_back(call());
            QVERIFY(TServerMethods1Client(*keptAlive.back()).EnVer(1) >= 1);
        }
        QVERIFY(TServerMethods1Client(*call()).EnVer(1) >= 1);
    }
    for (const int fd : held)
        ::close(fd);
}

// The update package is published with a detached Ed25519 signature of the distributor's
// key; without a key there is no signature, and a changed package fails the check.
void TstAppServer::theUpdateIsSigned() {
    httplib::Client unsigned_("127.0.0.1", m_server->webPort());
    // The shared server has no update key, so the signature path is 404.
    QCOMPARE(unsigned_.Get("/exe/KelvarSetup.exe.sig")->status, 404);

    QTemporaryDir dir;
    // A new key pair; the private key is written as PEM and given to smallServer as its update key
    // file.
    const kit::Signature::KeyPair key = kit::Signature::generate();
    QFile pem(dir.filePath(QStringLiteral("update.pem")));
    QVERIFY(pem.open(QIODevice::WriteOnly) && pem.write(key.privatePem) == key.privatePem.size());
    pem.close();
    auto server = smallServer(dir, 15000, pem.fileName());
    httplib::Client web("127.0.0.1", server->webPort());
    const auto setup = web.Get("/exe/KelvarSetup.exe");
    const auto signature = web.Get("/exe/KelvarSetup.exe.sig");
    QVERIFY(setup && setup->status == 200 && signature && signature->status == 200);
    const QByteArray body = QByteArray::fromStdString(setup->body);
    const QByteArray sig = QByteArray::fromStdString(signature->body);
    // The check succeeds for the package served and fails for a changed package, for another key,
    // and for a signature cut to 63 of Ed25519's 64 bytes.
    QVERIFY(kit::Signature::verify(key.publicKey, body, sig));
    QVERIFY(!kit::Signature::verify(key.publicKey, body + "\nrm -rf ~\n", sig));
    QVERIFY(!kit::Signature::verify(kit::Signature::generate().publicKey, body, sig));
    QVERIFY(!kit::Signature::verify(key.publicKey, body, sig.left(63)));

    // A key file that is no private key stops the start with the reason.
    QFile bad(dir.filePath(QStringLiteral("bad.pem")));
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a key") > 0);
    bad.close();
    QTemporaryDir other;
    // A file that is not a key makes smallServer throw runtime_error.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, smallServer(other, 15000, bad.fileName()));
}

// The payment page shows a customer's balance and takes his payments only for an address a
// user who may see him logged in from; another machine gets a refusal and changes nothing.
void TstAppServer::thePaymentPageIsTheLoggedInClients() {
    loginOf(QStringLiteral("DEMO-BAYI-1")); // from 127.0.0.1
    // statusFrom binds a socket to a chosen loopback source address, connects to the web port,
    // sends the raw request and reads up to 63 bytes; the status is read from offset 9, after
    // "HTTP/1.1 ". Worked: "HTTP/1.1 403 Forbidden" gives 403. Binding, connecting or sending
    // failing, or fewer than 13 bytes arriving, gives -1.
    const auto statusFrom = [&](const char* source, const std::string& request) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(m_server->webPort()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int status = -1;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
            ::send(fd, request.data(), request.size(), 0) == ssize_t(request.size())) {
            char reply[64] = {};
            // MSG_WAITALL waits for all 63 bytes or the connection's end; the requests ask for
            // Connection: close so a shorter reply still ends the wait.
            if (::recv(fd, reply, sizeof reply - 1, MSG_WAITALL) > 12) status = std::atoi(reply + 9);
        }
        ::close(fd);
        return status;
    };
    const std::string page =
        "GET /velmira.html?carino=1&sube=MERKEZ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    // The same page is 200 from the address DEMO-BAYI-1 logged in from and 403 from another
    // loopback address.
    QCOMPARE(statusFrom("127.0.0.1", page), 200);
    QCOMPARE(statusFrom("127.0.0.2", page), 403);
    const int before = count("SELECT COUNT(*) FROM collections");
    // A card check posted from the other address is 403 and records no collection.
    const std::string body =
        "islem=kontrol&carino=1&sube=MERKEZ&tutar=100,00&kartsahibi=ALI&kartno=4111111111111111"
        "&ay=12&yil=2030&cvv=123";
    const std::string post = "POST /velmira.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body;
    QCOMPARE(statusFrom("127.0.0.2", post), 403);
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), before);
}

// Behind a proxy every peer is the proxy: its X-Forwarded-For names the caller, whose
// address the address bindings and the echo use. Nobody else's header counts.
void TstAppServer::aTrustedProxyNamesTheCaller_data() {
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QStringList>("trusted");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("caller");
    // Each row gives the TCP peer, the trusted proxies, the X-Forwarded-For values and the caller
    // expected: with a list or several headers the last value counts, and a value that is no
    // address falls back to the peer.
    const QStringList proxy{QStringLiteral("127.0.0.1")};
    QTest::newRow("no proxy trusted")
        << "127.0.0.1" << QStringList() << QStringList{"10.0.0.7"} << "127.0.0.1";
    QTest::newRow("a peer other than the proxy")
        << "192.0.2.5" << proxy << QStringList{"10.0.0.7"} << "192.0.2.5";
    QTest::newRow("the proxy without a header") << "127.0.0.1" << proxy << QStringList() << "127.0.0.1";
    QTest::newRow("the proxy's client") << "127.0.0.1" << proxy << QStringList{"10.0.0.7"} << "10.0.0.7";
    QTest::newRow("a list: the proxy appended the last")
        << "127.0.0.1" << proxy << QStringList{"6.6.6.6, 10.0.0.7"} << "10.0.0.7";
    QTest::newRow("a forged header before the proxy's")
        << "127.0.0.1" << proxy << QStringList{"6.6.6.6", "10.0.0.7"} << "10.0.0.7";
    QTest::newRow("IPv6") << "127.0.0.1" << proxy << QStringList{"2001:db8::1"} << "2001:db8::1";
    QTest::newRow("not an address") << "127.0.0.1" << proxy << QStringList{"10.0.0.7<b>"} << "127.0.0.1";
}

void TstAppServer::aTrustedProxyNamesTheCaller() {
    QFETCH(QString, peer);
    QFETCH(QStringList, trusted);
    QFETCH(QStringList, headers);
    QFETCH(QString, caller);
    httplib::Request request;
    request.remote_addr = peer.toStdString();
    for (const QString& h : headers)
        request.headers.emplace("X-Forwarded-For", h.toStdString());
    // CallerAddress is checked on a bare httplib::Request; only the "the proxy's client" row goes
    // on to real servers.
    QCOMPARE(QString::fromStdString(CallerAddress(trusted).of(request)), caller);
    if (QTest::currentDataTag() != QLatin1String("the proxy's client")) return;

    // Through the servers' own ports: the untrusting test server and one that trusts loopback.
    const httplib::Headers forwarded{{"X-Forwarded-For", "10.0.0.7"}};
    // The shared server trusts no proxy, so its echo gives the peer; a small server trusting
    // loopback echoes the forwarded address and binds the BuyukGetir login to it, and to no other,
    // in caller_addresses.
    httplib::Client untrusting("127.0.0.1", m_server->webPort());
    QCOMPARE(untrusting.Get("/ip", forwarded)->body, std::string("127.0.0.1"));
    QTemporaryDir dir;
    auto server = smallServer(dir, 15000, {}, trusted);
    httplib::Client web("127.0.0.1", server->webPort());
    QCOMPARE(web.Get("/ip", forwarded)->body, std::string("10.0.0.7"));
    kit::WireWriter login = kit::WireWriter::request(QStringLiteral("TServerMethods1.BuyukGetir"));
    login.addString(QStringLiteral("DEMO-BAYI-1"));
    httplib::Client remote("127.0.0.1", server->port());
    QCOMPARE(remote.Post("/datasnap/call", forwarded, login.finish(), "application/json")->status, 200);
    Statement bound = server->pool().local().prepare("SELECT address FROM caller_addresses");
    QStringList addresses;
    while (bound.step())
        addresses << bound.text(0);
    QCOMPARE(addresses, QStringList{QStringLiteral("10.0.0.7")});
}

void TstAppServer::webSide() {
    httplib::Client web("127.0.0.1", m_server->webPort());
    // Picture 1 is a JPEG QImage can read, 51 is a PNG, and 2 is 404.
    auto picture = web.Get("/resimgoster.ashx?id=1");
    QVERIFY(picture && picture->status == 200);
    QCOMPARE(QString::fromStdString(picture->get_header_value("Content-Type")), QStringLiteral("image/jpeg"));
    QVERIFY(!QImage::fromData(QByteArray::fromStdString(picture->body)).isNull());
    auto png = web.Get("/resimgoster.ashx?id=51");
    QCOMPARE(QString::fromStdString(png->get_header_value("Content-Type")), QStringLiteral("image/png"));
    QCOMPARE(web.Get("/resimgoster.ashx?id=2")->status, 404);
    QCOMPARE(QString::fromStdString(web.Get("/ip")->body), QStringLiteral("127.0.0.1"));
    // The payment page names the customer as the server knows him, whatever the address says.
    auto pay = web.Get("/velmira.html?carino=1&sube=MERKEZ&firmasi=%C3%96ZG%C3%9CR&bakiye=12,50");
    QCOMPARE(pay->status, 200);
    const QString page = QString::fromStdString(pay->body);
    QVERIFY(page.contains(QStringLiteral("KELVAR DEMO OTO YEDEK PARÇA LTD. ŞTİ.")));
    // The name in the URL must not appear, and the amount is echoed into the field as given.
    QVERIFY(!page.contains(QStringLiteral("ÖZGÜR")));
    QVERIFY(page.contains(QStringLiteral("id=\"tutar\" name=\"tutar\" value=\"12,50\"")));
    // The update package starts with a shell script line.
    QVERIFY(web.Get("/exe/KelvarSetup.exe")->body.rfind("#!/bin/sh", 0) == 0);
    // The form the client opens carries the workstation identifier as "id".
    QVERIFY(web.Get("/formmailgonder.aspx?carino=0&kullanici=&id=WS-7")->body.find("value=\"WS-7\"") !=
            std::string::npos);
    // The registration form's URL-encoded Turkish letters must be stored decoded.
    auto form = web.Post("/formmailgonder.aspx", "firmaadi=%C3%87A%C4%9ELAR&idsi=X1",
                         "application/x-www-form-urlencoded");
    QCOMPARE(form->status, 200);
    Statement stored =
        m_server->pool().local().prepare("SELECT alanlar FROM registration_requests ORDER BY id DESC");
    QVERIFY(stored.step());
    QVERIFY(stored.text(0).contains(QStringLiteral("ÇAĞLAR")));
    // reset() ends the open read before count() runs another statement on the same connection.
    stored.reset();
    // A form far beyond what a person types is refused and not stored.
    const int requests = count("SELECT COUNT(*) FROM registration_requests");
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "alan" + std::to_string(i) + "=x&";
    // 200 fields, or one field of 5,000 characters, are each refused with 400 and add no request.
    for (const std::string& body : {many, "firmaadi=" + std::string(5000, 'A')})
        QCOMPARE(web.Post("/formmailgonder.aspx", body, "application/x-www-form-urlencoded")->status, 400);
    QCOMPARE(count("SELECT COUNT(*) FROM registration_requests"), requests);
}

// A Range header asks for at most a few parts: 2,000 parts of a picture would send it
// 2,000 times over. More is refused (416) with no body; a few are served as asked.
void TstAppServer::aRangeAsksForAFewParts() {
    httplib::Client web("127.0.0.1", m_server->webPort());
    const std::size_t size = web.Get("/resimgoster.ashx?id=1")->body.size();
    QVERIFY(size > 100);
    // parts builds a Range header of n ranges, each from byte 0 to the end.
    const auto parts = [](int n) { // each part the whole picture
        std::string ranges = "bytes=0-";
        for (int i = 1; i < n; ++i)
            ranges += ",0-";
        return httplib::Headers{{"Range", ranges}};
    };
    // 1 and 5 ranges are served as 206 in at most n × (size + 200) bytes, room for each part's own
    // headers; 6 and 2000 ranges get 416 with an empty body.
    for (const auto& [n, status] : {std::pair{1, 206}, {5, 206}, {6, 416}, {2000, 416}}) {
        auto res = web.Get("/resimgoster.ashx?id=1", parts(n));
        QVERIFY(res);
        QCOMPARE(res->status, status);
        QVERIFY(res->body.size() <= (status == 206 ? std::size_t(n) * (size + 200) : 0));
    }
}
int TstAppServer::count(const char* sql) {
    return count(m_server->pool().local(), sql);
}

int TstAppServer::count(Database& db, const char* sql) {
    // A single-value query; -1 when it gives no row.
    Statement q = db.prepare(sql);
    return q.step() ? q.int32(0) : -1;
}

namespace {
httplib::Params cardForm(const char* field, const char* value) {
    // A valid card check form for customer 1, with an expiry two years from today as MM/yy so it
    // stays valid as time passes. A non-null field is erased (httplib::Params may hold several of
    // one key) and set to value; a null field leaves the form as is.
    const std::string expiry =
        QDate::currentDate().addYears(2).toString(QStringLiteral("MM/yy")).toStdString();
    httplib::Params form = {{"islem", "kontrol"},
                            {"carino", "1"},
                            {"sube", "MERKEZ"},
                            {"kartsahibi", "ALİ VELİ"},
                            {"kartno", "4111 1111 1111 1111"},
                            {"sonkullanma", expiry},
                            {"cvv", "123"},
                            {"tutar", "1.250,50"}};
    if (field) {
        form.erase(field);
        form.emplace(field, value);
    }
    return form;
}

// The messages of a refused form, as the page lists them.
QStringList pageErrors(const std::string& body) {
    QStringList errors;
    // Non-greedy, so each item ends at its own </li>.
    static const QRegularExpression item(QStringLiteral("<li>(.*?)</li>"));
    for (const auto& m : item.globalMatch(QString::fromStdString(body)))
        errors << m.captured(1);
    return errors;
}
} // namespace

void TstAppServer::paymentPageRefuses_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Each row replaces one field with a bad value and names the one message expected. The amount
    // rows share the format message, except zero and the amount over the limit, which have their
    // own; "1.23.456" breaks the three-digit grouping.
    const QString card = QStringLiteral("Kart numarası geçersiz.");
    const QString amount = QStringLiteral("Tutar geçersiz. Örnek: 1.250,00");
    QTest::newRow("Luhn fails") << "kartno"
                                << "4111 1111 1111 1112" << card;
    QTest::newRow("too short") << "kartno"
                               << "4111 1111 111" << card;
    QTest::newRow("letters") << "kartno"
                             << "4111 1111 1111 111A" << card;
    QTest::newRow("no holder") << "kartsahibi"
                               << "   "
                               << "Kart üzerindeki isim boş olamaz.";
    QTest::newRow("expired") << "sonkullanma"
                             << "01/20"
                             << "Kartın son kullanma tarihi geçmiş.";
    QTest::newRow("month 13") << "sonkullanma"
                              << "13/30"
                              << "Son kullanma tarihi AA/YY biçiminde olmalı.";
    QTest::newRow("short code") << "cvv"
                                << "12"
                                << "Güvenlik kodu (CVV) 3 ya da 4 haneli olmalı.";
    QTest::newRow("zero") << "tutar"
                          << "0,00"
                          << "Tutar sıfırdan büyük olmalı.";
    QTest::newRow("negative") << "tutar"
                              << "-5" << amount;
    QTest::newRow("three decimals") << "tutar"
                                    << "12,345" << amount;
    QTest::newRow("exponent") << "tutar"
                              << "1e5" << amount;
    QTest::newRow("not a number") << "tutar"
                                  << "nan" << amount;
    QTest::newRow("broken groups") << "tutar"
                                   << "1.23.456" << amount;
    QTest::newRow("over the limit") << "tutar"
                                    << "100.000.000,01"
                                    << "Tutar en çok 100.000.000,00 TL olabilir.";
}

// A form the server refuses says why on the page, echoes nothing unescaped, shows the
// security code never, and takes no payment.
void TstAppServer::paymentPageRefuses() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    const int before = count("SELECT COUNT(*) FROM collections");
    httplib::Client web("127.0.0.1", m_server->webPort());
    // kartsahibi is replaced by markup and quotes unless the row tests it, so each refusal also
    // shows whether the name is echoed escaped.
    httplib::Params form = cardForm(qPrintable(field), value.toUtf8().constData());
    form.erase("kartsahibi");
    form.emplace("kartsahibi",
                 field == QLatin1String("kartsahibi") ? value.toStdString() : "<b>ALİ</b> \"VELİ\"");
    auto res = web.Post("/velmira.html", form);
    QVERIFY(res);
    // Exactly the row's message; the page must not hold the raw name, the security code as a
    // value, or a token field, and no collection is added.
    QCOMPARE(pageErrors(res->body), QStringList{message});
    const QString body = QString::fromStdString(res->body);
    QVERIFY(!body.contains(QStringLiteral("<b>ALİ</b>")));
    QVERIFY(!body.contains(QStringLiteral("value=\"123\""))); // the security code
    QVERIFY(!body.contains(QStringLiteral("name=\"token\"")));
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), before);
}

// Checked, confirmed once with the token the server kept, then on the statement with a
// receipt that knows the card's last four digits only. A forged or second confirmation,
// a customer the page does not serve and a post without a step take nothing.
void TstAppServer::aPaymentIsRecordedOnceWithItsReceipt() {
    httplib::Client web("127.0.0.1", m_server->webPort());
    const int before = count("SELECT COUNT(*) FROM collections");
    // Each gives 400 with "Cari bulunamadı".
    for (const char* carino : {"999", "101", "x"}) { // unknown, a representative's own account, garbage
        auto res = web.Get(std::string("/velmira.html?carino=") + carino + "&sube=MERKEZ&bakiye=10");
        QCOMPARE(res->status, 400);
        QVERIFY(res->body.find("Cari bulunamadı") != std::string::npos);
    }
    // A post with only carino is 400, and a confirmation with a token the server never gave is
    // 404.
    QCOMPARE(web.Post("/velmira.html", httplib::Params{{"carino", "1"}})->status, 400);
    auto forged =
        web.Post("/velmira.html", httplib::Params{{"islem", "onayla"}, {"token", "0123456789abcdef"}});
    QCOMPARE(forged->status, 404);

    // A valid check with markup in sube: no errors, no "<i>" echoed, the amount shown formatted,
    // and a 32-hex-digit token in the form.
    auto checked = web.Post("/velmira.html", cardForm("sube", "<i>ŞUBE</i>"));
    QCOMPARE(checked->status, 200);
    QVERIFY(pageErrors(checked->body).isEmpty());
    QVERIFY(checked->body.find("<i>") == std::string::npos);
    QVERIFY(QString::fromStdString(checked->body).contains(QStringLiteral("1.250,50 TL")));
    static const QRegularExpression tokenField(QStringLiteral("name=\"token\" value=\"([0-9a-f]{32})\""));
    const QString token = tokenField.match(QString::fromStdString(checked->body)).captured(1);
    QVERIFY(!token.isEmpty());
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), before); // nothing until confirmed

    // The confirmation reaches another server process on the same database (as behind a
    // proxy): the token is the database's, and is used once across both.
    ServerSettings otherSettings = m_server->settings();
    otherSettings.port = 0;
    otherSettings.webPort = 0;
    AppServer other(otherSettings);
    other.start();
    const httplib::Params confirm = {{"islem", "onayla"}, {"token", token.toStdString()}};
    // The confirmation posted to the second server records the payment; its document number starts
    // with SPS.
    auto paid = httplib::Client("127.0.0.1", other.webPort()).Post("/velmira.html", confirm);
    QCOMPARE(paid->status, 200);
    static const QRegularExpression evrakField(QStringLiteral("id=\"evrakno\">([^<]+)<"));
    const QString evrak = evrakField.match(QString::fromStdString(paid->body)).captured(1);
    QVERIFY(evrak.startsWith(QStringLiteral("SPS")));
    // The same confirmation again (a reload, the back button) shows the payment it took.
    auto again = web.Post("/velmira.html", confirm);
    QCOMPARE(again->status, 200);
    QCOMPARE(evrakField.match(QString::fromStdString(again->body)).captured(1), evrak);
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), before + 1);

    // The payment is on customer 1's statement as a collection crediting 1250.50, the form's
    // "1.250,50"; SanalposSiranoVer finds its receipt, and the receipt's PDF length equals boy.
    auto ekstre = m_client->CariEkstreVer(1);
    int row = -1;
    for (int r = 0; r < ekstre->recordCount(); ++r)
        if (ekstre->fieldByName(QStringLiteral("EVRAK")).stringAt(r) == evrak) row = r;
    QVERIFY(row >= 0);
    QCOMPARE(ekstre->fieldByName(QStringLiteral("TURADI")).stringAt(row), QStringLiteral("Tahsilat"));
    QCOMPARE(ekstre->fieldByName(QStringLiteral("ALACAK")).doubleAt(row), 1250.50);
    const int idno = int(ekstre->fieldByName(QStringLiteral("IDNO")).int64At(row));
    const int sirano = m_client->SanalposSiranoVer(idno);
    QVERIFY(sirano > 0);
    qint64 boy = 0;
    const QByteArray pdf = m_client->SAnalPosPdfVer(sirano, boy);
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(boy, qint64(pdf.size()));
    // The receipt keeps the card number masked to its last four digits; no receipt holds the full
    // number, spaced or not.
    QCOMPARE(count("SELECT COUNT(*) FROM card_receipts WHERE kart_no = '**** **** **** 1111'"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM card_receipts WHERE kart_no LIKE '%4111 1111%' OR kart_no LIKE "
                   "'%41111111%'"),
             0);
}

namespace {
QString tokenOf(const std::string& body) {
    // The 32-hex-digit token in the check page's form, or an empty string when the page has none.
    static const QRegularExpression field(QStringLiteral("name=\"token\" value=\"([0-9a-f]{32})\""));
    return field.match(QString::fromStdString(body)).captured(1);
}

httplib::Params confirmation(const QString& token) {
    // The form a confirmation posts for a token.
    return {{"islem", "onayla"}, {"token", token.toStdString()}};
}

QString evrakOf(const std::string& body) {
    // The document number in the element with id evrakno, empty when absent.
    static const QRegularExpression field(QStringLiteral("id=\"evrakno\">([^<]+)<"));
    return field.match(QString::fromStdString(body)).captured(1);
}
} // namespace

// A double click on "Ödemeyi Onayla": two posts of one token at once, here to two server
// processes. One payment is taken, both answers show it, and the audit has it once, with
// who paid, how much, for whom and what came of it.
void TstAppServer::aConfirmationPostedTwiceAtOnceTakesOnePayment() {
    const TSonucBilgisi bayi = loginOf(QStringLiteral("DEMO-BAYI-1"));
    httplib::Client web("127.0.0.1", m_server->webPort());
    const QString token = tokenOf(web.Post("/velmira.html", cardForm("tutar", "7,25"))->body);
    QVERIFY(!token.isEmpty());
    ServerSettings otherSettings = m_server->settings();
    otherSettings.port = 0;
    otherSettings.webPort = 0;
    AppServer other(otherSettings);
    other.start();
    const int before = count("SELECT COUNT(*) FROM collections");
    // Two threads, one per server, wait on the latch and post the same confirmation at once; a
    // post with no result leaves its answer at 0 and fails the checks.
    std::latch start(2);
    std::pair<int, QString> answers[2];
    std::thread clicks[2];
    for (int i = 0; i < 2; ++i)
        clicks[i] = std::thread([&, i] {
            httplib::Client client("127.0.0.1", i == 0 ? m_server->webPort() : other.webPort());
            start.arrive_and_wait();
            auto res = client.Post("/velmira.html", confirmation(token));
            if (res) answers[i] = {res->status, evrakOf(res->body)};
        });
    for (std::thread& t : clicks)
        t.join();
    // Both answers are 200 with the same SPS number, and one collection is added.
    QCOMPARE(answers[0].first, 200);
    QCOMPARE(answers[1].first, 200);
    QVERIFY(answers[0].second.startsWith(QStringLiteral("SPS")));
    QCOMPARE(answers[1].second, answers[0].second);
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), before + 1);

    // Audit rows for that document number, in id order: one taken and one "already taken", each
    // with the loopback address and the dealer's number.
    Statement audit = m_server->pool().local().prepare(
        "SELECT address, user_sirano, detail FROM audit WHERE method = 'SanalPosOdeme' AND detail LIKE ? "
        "ORDER BY id");
    audit.bind(1, QStringLiteral("%") + answers[0].second);
    QStringList details;
    while (audit.step()) {
        QCOMPARE(audit.text(0), QStringLiteral("127.0.0.1"));
        QCOMPARE(audit.int32(1), bayi.Sirano());
        details << audit.text(2);
    }
    QCOMPARE(details,
             (QStringList{QStringLiteral("cari 1, 7,25 TL: alındı, %1").arg(answers[0].second),
                          QStringLiteral("cari 1, 7,25 TL: daha önce alınmış, %1").arg(answers[0].second)}));
}

// The open balance (what is owed today; a future-dated row does not count yet) bounds a
// payment: an amount beyond it is refused when it is entered, and again when it is
// confirmed if another payment came first. The message stands above the amount field and
// the form keeps what was typed.
void TstAppServer::aPaymentPaysAtMostTheOpenBalance() {
    constexpr int kCarino = 5;
    loginOf(QStringLiteral("DEMO-BAYI-5"));
    Database& db = m_server->pool().local();
    const double today = kit::DayCount::fromDate(QDate::currentDate()) + 0.5;
    // CariDurumVer writes a decimal comma; replacing it gives a double. Worked: "1234,56" reads as
    // 1234.56.
    const double owed = m_client->CariDurumVer(kCarino).replace(u',', u'.').toDouble();
    // toOwe brings the open balance to exactly 1500: a positive value is booked as debit, a
    // negative one as credit. Worked: owed 1200 gives a debit of 300; owed 1800 a credit of 300.
    const double toOwe = Pricing::round2(1500.0 - owed);
    Statement entry = db.prepare("INSERT INTO statement_entries (carino, tarih, vade, tip, belge_no, idno, "
                                 "aciklama, borc, alacak) VALUES (?, ?, ?, 'Devir', 'TEST', 0, '', ?, ?)");
    entry.bind(1, kCarino)
        .bind(2, today)
        .bind(3, today)
        .bind(4, std::max(0.0, toOwe))
        .bind(5, std::max(0.0, -toOwe));
    entry.run();
    entry.reset();
    // A second entry of 10,000 dated ten days ahead; the balance must still read 1500,00, since a
    // future row does not count yet.
    entry.bind(1, kCarino).bind(2, today + 10).bind(3, today + 10).bind(4, 10000.0).bind(5, 0.0);
    entry.run();
    entry.reset();
    QCOMPARE(m_client->CariDurumVer(kCarino), QStringLiteral("1500,00"));

    httplib::Client web("127.0.0.1", m_server->webPort());
    // form makes a check for customer 5 with the amount given.
    const auto form = [](const char* tutar) {
        httplib::Params f = cardForm("carino", "5");
        f.erase("tutar");
        f.emplace("tutar", tutar);
        return f;
    };
    // refusedWith: exactly the message given, the amount error placed before the amount field, the
    // typed amount and holder kept in the form, and no token.
    const auto refusedWith = [](const std::string& body, const QString& message, const QString& tutar) {
        const QString page = QString::fromStdString(body);
        const qsizetype error = page.indexOf(QStringLiteral("id=\"tutarhata\""));
        return pageErrors(body) == QStringList{message} && error > 0 &&
               error < page.indexOf(QStringLiteral("id=\"tutar\"")) &&
               page.contains(QStringLiteral("name=\"tutar\" value=\"%1\"").arg(tutar)) &&
               page.contains(QStringLiteral("name=\"kartsahibi\" value=\"ALİ VELİ\"")) &&
               !page.contains(QStringLiteral("name=\"token\""));
    };
    const int before = count("SELECT COUNT(*) FROM collections");

    // 1.500,01 is one cent over: refused when entered, with the card number kept in the form.
    auto over = web.Post("/velmira.html", form("1.500,01"));
    QCOMPARE(over->status, 200);
    QVERIFY2(refusedWith(over->body,
                         QStringLiteral("Tutar açık bakiyeden fazla olamaz. En çok 1.500,00 TL ödenebilir."),
                         QStringLiteral("1.500,01")),
             over->body.c_str());
    QVERIFY(over->body.find("value=\"4111 1111 1111 1111\"") != std::string::npos);

    // Two confirmations, each within the balance when entered, together beyond it.
    const QString first = tokenOf(web.Post("/velmira.html", form("1.000,00"))->body);
    const QString second = tokenOf(web.Post("/velmira.html", form("600"))->body);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QCOMPARE(web.Post("/velmira.html", confirmation(first))->status, 200);
    auto late = web.Post("/velmira.html", confirmation(second));
    QCOMPARE(late->status, 200);
    QVERIFY2(refusedWith(late->body,
                         QStringLiteral("Tutar açık bakiyeden fazla olamaz. En çok 500,00 TL ödenebilir."),
                         QStringLiteral("600,00")),
             late->body.c_str());
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), before + 1);

    // Paying the remaining 500 leaves 0,00; after that any amount is refused with the no-balance
    // message.
    const QString rest = tokenOf(web.Post("/velmira.html", form("500,00"))->body);
    auto paid = web.Post("/velmira.html", confirmation(rest));
    QVERIFY(QString::fromStdString(paid->body).contains(QStringLiteral("<td>0,00 TL</td>")));
    QVERIFY(refusedWith(web.Post("/velmira.html", form("1,00"))->body,
                        QStringLiteral("Açık bakiyeniz bulunmuyor; ödenecek bir tutar yok."),
                        QStringLiteral("1,00")));
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), before + 2);
    // The second comma-separated part of each audit detail for customer 5 gives the outcomes in
    // order: taken, refused, taken.
    Statement audit = db.prepare("SELECT detail FROM audit WHERE method = 'SanalPosOdeme' AND detail LIKE "
                                 "'cari 5,%' ORDER BY id");
    QStringList results;
    while (audit.step())
        results << audit.text(0).section(QStringLiteral(", "), 1, 1);
    QCOMPARE(results,
             (QStringList{QStringLiteral("1.000,00 TL: alındı"), QStringLiteral("600,00 TL: reddedildi"),
                          QStringLiteral("500,00 TL: alındı")}));
}

// A deployment that takes payments elsewhere switches the demo page off: every step of it
// answers as a feature that is not there, in Turkish, and takes nothing.
void TstAppServer::thePaymentPageCanBeSwitchedOff() {
    httplib::Client on("127.0.0.1", m_server->webPort());
    // A token made on the shared server before the switched-off server starts on the same
    // database.
    const QString token = tokenOf(on.Post("/velmira.html", cardForm("tutar", "3,00"))->body);
    QVERIFY(!token.isEmpty());
    ServerSettings settings = m_server->settings();
    settings.port = 0;
    settings.webPort = 0;
    settings.paymentPage = false;
    AppServer off(settings);
    off.start();
    httplib::Client web("127.0.0.1", off.webPort());
    const int before = count("SELECT COUNT(*) FROM collections");
    // closed: 404, the closed text, and no amount field.
    const auto closed = [](const httplib::Result& res) {
        return res && res->status == 404 &&
               QString::fromStdString(res->body).contains(
                   QStringLiteral("Kredi kartı ile ödeme bu sunucuda kapalı")) &&
               res->body.find("name=\"tutar\"") == std::string::npos;
    };
    // The page, a check and a confirmation of a real token are all closed and take no payment,
    // while /ip still answers.
    QVERIFY(closed(web.Get("/velmira.html?carino=1&sube=MERKEZ&bakiye=10")));
    QVERIFY(closed(web.Post("/velmira.html", cardForm(nullptr, nullptr))));
    QVERIFY(closed(web.Post("/velmira.html", confirmation(token))));
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), before);
    QCOMPARE(web.Get("/ip")->status, 200); // the rest of the web side answers
}

// Both kinds land in the outbox with their lines; neither body nor listing holds a
// password: a mail's is not read, a request's waits beside the body. Only a registered
// workstation writes there, and absurd sizes are refused.
// Confirmations wait per customer, at most five: a dealer's sixth drops his oldest (whose
// page then finds no payment) and never keeps another dealer from paying. One table for
// the whole server filled in 1.8 s and gave every other dealer 503 for 15 minutes.
void TstAppServer::waitingConfirmationsArePerCustomer() {
    loginOf(QStringLiteral("DEMO-BAYI-1"));
    loginOf(QStringLiteral("DEMO-BAYI-2"));
    Database& db = m_server->pool().local();
    httplib::Client web("127.0.0.1", m_server->webPort());
    // waiting counts a customer's tokens not yet used (idno NULL).
    const auto waiting = [&](int carino) {
        Statement q = db.prepare("SELECT COUNT(*) FROM payment_tokens WHERE carino = ? AND idno IS NULL");
        q.bind(1, carino);
        return q.step() ? q.int32(0) : -1;
    };
    QStringList tokens;
    for (int i = 0; i < 8; ++i) {
        auto res = web.Post("/velmira.html", cardForm("tutar", "1,00"));
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        tokens << tokenOf(res->body);
        QVERIFY(!tokens.last().isEmpty());
        // Kept a second apart, so the oldest is plain.
        db.prepare("UPDATE payment_tokens SET created = created - 1 WHERE carino = 1 AND idno IS NULL").run();
    }
    // Eight checks, kPendingPerCustomer kept: the first 8 − k tokens are gone and the last k
    // remain; with k = 5, tokens 0 to 2 are dropped.
    QCOMPARE(waiting(1), PaymentPage::kPendingPerCustomer);
    const auto kept = [&](const QString& token) {
        Statement q = db.prepare("SELECT COUNT(*) FROM payment_tokens WHERE token = ?");
        q.bind(1, token);
        return q.step() && q.int32(0) == 1;
    };
    for (int i = 0; i < tokens.size(); ++i)
        QVERIFY2(kept(tokens[i]) == (i >= tokens.size() - PaymentPage::kPendingPerCustomer),
                 qPrintable(QString::number(i)));
    const int payments = count("SELECT COUNT(*) FROM collections");
    // The oldest token's confirmation is 404 "Ödeme bulunamadı" and takes nothing.
    auto dropped = web.Post("/velmira.html", confirmation(tokens.first()));
    QCOMPARE(dropped->status, 404);
    QVERIFY(dropped->body.find("Ödeme bulunamadı") != std::string::npos);
    QCOMPARE(count("SELECT COUNT(*) FROM collections"), payments);
    // Another dealer pays beside them.
    httplib::Params other = cardForm("carino", "2");
    other.erase("tutar");
    other.emplace("tutar", "1,00");
    auto res = web.Post("/velmira.html", other);
    QCOMPARE(res->status, 200);
    QVERIFY(!tokenOf(res->body).isEmpty());
    QCOMPARE(waiting(1), PaymentPage::kPendingPerCustomer);
}

void TstAppServer::mailsAndRequestsKeepNoPassword() {
    // A subject written as CSV: commas split fields, quotes group, doubled quotes escape. Worked:
    // it becomes the lines "Merhaba", "iki kelime", an empty line and dedi "acil".
    const QString konu = QStringLiteral("Merhaba,\"iki kelime\",,\"dedi \"\"acil\"\"\"");
    // A mail whose company field holds a line break and password-like text, with a user and
    // password passed too; it is accepted with 1.
    QCOMPARE(m_client->MailGonserCariNormal(QStringLiteral("DEMO-BAYI-2"), QStringLiteral("Soru"),
                                            QStringLiteral("ŞİMŞEK\nŞifre: SIZDI"), {}, {}, {}, {}, {}, {},
                                            {}, {}, {}, QStringLiteral("BAYI2"), QStringLiteral("KELVAR2"),
                                            {}, {}, konu),
             1);
    // A password change request with a new password, accepted with 1.
    QCOMPARE(m_client->MailGonserCari(QStringLiteral("DEMO-BAYI-2"),
                                      QStringLiteral("Şifre Değiştirme İsteği"), QStringLiteral("ŞİMŞEK"), {},
                                      {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("BAYI2"),
                                      QStringLiteral("YENI2"), {}, {}),
             1);
    // A 201-character subject, an unregistered workstation and a request without a new password
    // each return 0.
    const QString big(201, QLatin1Char('X'));
    QCOMPARE(m_client->MailGonserCariNormal(QStringLiteral("DEMO-BAYI-2"), big, {}, {}, {}, {}, {}, {}, {},
                                            {}, {}, {}, {}, {}, {}, {}, QStringLiteral("x")),
             0);
    QCOMPARE(m_client->MailGonserCariNormal(QStringLiteral("YABANCI-PC"), QStringLiteral("Soru"), {}, {}, {},
                                            {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("x")),
             0);
    QCOMPARE(m_client->MailGonserCari(QStringLiteral("DEMO-BAYI-2"),
                                      QStringLiteral("Şifre Değiştirme İsteği"), {}, {}, {}, {}, {}, {}, {},
                                      {}, {}, {}, QStringLiteral("BAYI2"), {}, {}, {}),
             0); // no password asked for

    // The newest message's body after its first empty line is the CSV subject as lines;
    // istenen_sifre is NULL for a message.
    Statement mail = m_server->pool().local().prepare(
        "SELECT govde, istenen_sifre IS NULL FROM outbox WHERE tur = 'mesaj' ORDER BY id DESC");
    QVERIFY(mail.step());
    const QStringList lines = mail.text(0).split(QLatin1Char('\n'));
    QCOMPARE(lines.mid(lines.indexOf(QString()) + 1),
             (QStringList{QStringLiteral("Merhaba"), QStringLiteral("iki kelime"), QString(),
                          QStringLiteral("dedi \"acil\"")}));
    QVERIFY(lines.contains(QStringLiteral("Firma: ŞİMŞEK Şifre: SIZDI"))); // one line, as sent
    QCOMPARE(mail.int32(1), 1);
    mail.reset();

    // --list-outbox runs through AdminCommands with both outputs in strings: the request is listed
    // as waiting, the message's lines are joined by " | ", and neither password appears.
    QCommandLineParser parser;
    AdminCommands::addOptions(parser);
    parser.process(QStringList{QStringLiteral("kelvar-appserver"), QStringLiteral("--list-outbox")});
    QString listing, errors;
    QTextStream out(&listing), err(&errors);
    QCOMPARE(AdminCommands::run(parser, m_server->pool().local(), out, err), 0);
    QVERIFY(listing.contains(QStringLiteral("\tistek\tbekliyor\tDEMO-BAYI-2\tŞifre Değiştirme İsteği\t")));
    QVERIFY(listing.contains(QStringLiteral("Merhaba | iki kelime |  | dedi \"acil\"")));
    QVERIFY(!listing.contains(QStringLiteral("KELVAR2")));
    QVERIFY(!listing.contains(QStringLiteral("YENI2")));
}

// What a dealer wrote reaches the admin's terminal only escaped: an escape sequence in a
// mail would otherwise clear the screen or retitle the terminal when the outbox is listed.
void TstAppServer::listingsShowControlCharactersEscaped() {
    // A field's line breaks and other C0 characters are blanks already; the text keeps them.
    QCOMPARE(m_client->MailGonserCariNormal(QStringLiteral("DEMO-BAYI-2"), QStringLiteral("Soru\u202e\x7f"),
                                            {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                            QStringLiteral("a\\b\x9b\x1b]0;Kök\x07")),
             1);
    // The subject sent holds a right-to-left override and DEL, the text a backslash, a C1 control,
    // ESC and BEL; the listing's last line must show each as an escape, with the backslash
    // doubled.
    QCommandLineParser parser;
    AdminCommands::addOptions(parser);
    parser.process(QStringList{QStringLiteral("kelvar-appserver"), QStringLiteral("--list-outbox")});
    QString listing, errors;
    QTextStream out(&listing), err(&errors);
    QCOMPARE(AdminCommands::run(parser, m_server->pool().local(), out, err), 0);
    const QString last = listing.trimmed().split(QLatin1Char('\n')).last();
    QVERIFY2(last.contains(QStringLiteral("\tSoru\\u202e\\x7f\t")), qPrintable(last));
    QVERIFY2(last.endsWith(QStringLiteral("a\\\\b\\x9b\\x1b]0;Kök\\x07")), qPrintable(last));
    // Outside tab and newline, no character of the listing is a C0 control, DEL, a C1 control or
    // the right-to-left override.
    for (const QChar c : listing)
        QVERIFY(c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                (c.unicode() >= 0x20 && c.unicode() != 0x7f && !(c.unicode() >= 0x80 && c.unicode() < 0xa0) &&
                 c.unicode() != 0x202e));
}

int TstAppServer::approve(const QString& id, QString* output) {
    // Runs --approve-request with id through AdminCommands, both streams into output, and returns
    // the command's exit code.
    QCommandLineParser parser;
    AdminCommands::addOptions(parser);
    parser.process(QStringList{QStringLiteral("kelvar-appserver"), QStringLiteral("--approve-request"), id});
    QTextStream out(output), err(output);
    return AdminCommands::run(parser, m_server->pool().local(), out, err);
}

void TstAppServer::approveRequest_data() {
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("said");
    // The workstation's own account, typed with blanks and lower case, is accepted with 0 and
    // named as BAYI5; another account's name is refused with 1, naming both.
    QTest::newRow("the workstation's own account") << "DEMO-BAYI-5"
                                                   << " bayi5 " << 0 << "Şifre değiştirildi: BAYI5";
    QTest::newRow("another user's name")
        << "DEMO-BAYI-5"
        << "BAYI6" << 1 << "İstekteki kullanıcı adı (BAYI6) bu bilgisayarın hesabı (BAYI5) değil";
}

// A request sets the password of the account its workstation is registered to, once; a
// request naming another account, a mail or an unknown number change nothing.
void TstAppServer::approveRequest() {
    QFETCH(QString, workstation);
    QFETCH(QString, user);
    QFETCH(int, rc);
    QFETCH(QString, said);
    const QString before = loginOf(workstation).SIFRE();
    QCOMPARE(m_client->MailGonserCari(workstation, QStringLiteral("Şifre Değiştirme İsteği"),
                                      QStringLiteral("F"), {}, {}, {}, {}, {}, {}, {}, {}, {}, user,
                                      QStringLiteral("YENI5"), {}, {}),
             1);
    // The request just sent has the outbox's largest id.
    const QString id = QString::number(count("SELECT MAX(id) FROM outbox"));
    QString output;
    QCOMPARE(approve(id, &output), rc);
    QCOMPARE(output.trimmed(), said);
    // On success the password is the requested one, the request is "uygulandı" with its stored
    // password cleared, and a second approval answers 1 "already applied"; on refusal the password
    // is unchanged. In both rows an unknown id answers 1.
    if (rc == 0) {
        QCOMPARE(loginOf(workstation).SIFRE(), QStringLiteral("YENI5"));
        Statement done =
            m_server->pool().local().prepare("SELECT durum, istenen_sifre IS NULL FROM outbox WHERE id = ?");
        done.bind(1, id.toInt());
        QVERIFY(done.step());
        QCOMPARE(done.text(0), QStringLiteral("uygulandı"));
        QCOMPARE(done.int32(1), 1);
        done.reset();
        output.clear();
        QCOMPARE(approve(id, &output), 1);
        QCOMPARE(output.trimmed(), QStringLiteral("İstek zaten uygulanmış: %1").arg(id));
    } else {
        QCOMPARE(loginOf(workstation).SIFRE(), before);
    }
    output.clear();
    QCOMPARE(approve(QStringLiteral("99999"), &output), 1);
    QCOMPARE(output.trimmed(), QStringLiteral("İstek yok: 99999"));
}

// The server's PDFs need Qt Gui; no widgets: the calls go straight from the test's thread,
// which in a program with windows the client refuses.
int main(int argc, char** argv) {
    // A QGuiApplication is enough for the server's PDFs; qExec runs the private slots in
    // declaration order.
    QGuiApplication app(argc, argv);
    TstAppServer test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_appserver.moc"
