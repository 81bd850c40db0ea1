#include "appserver/AppServer.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "server/proxim.h"
#include "tests/support/TestStorage.h"

#include <QTemporaryDir>
#include <QTest>

// The quick order's matching of many codes in one call, against the server in this process.
class TstQuickOrderMethods : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void codesMatchAsTheSearchMatches();
    void refusals();

private:
    QString partText(int stokno, const char* column);
    void exec(const QString& sql);

    QTemporaryDir m_dir;
    std::unique_ptr<AppServer> m_server;
    std::unique_ptr<kit::Connection> m_bagc;
    std::unique_ptr<TServerMethods1Client> m_client;
    TSonucBilgisi m_dealer;
};

void TstQuickOrderMethods::initTestCase() {
    ServerSettings settings;
    QString whyNot;
    settings.databasePath = TestStorage::location(m_dir, QStringLiteral("demo"), &whyNot);
    if (settings.databasePath.isEmpty()) QSKIP(qPrintable(whyNot));
    settings.port = 0;
    settings.webPort = 0;
    settings.demoParts = 500;
    m_server = std::make_unique<AppServer>(settings);
    m_server->start();
    m_bagc = std::make_unique<kit::Connection>();
    m_bagc->setHostName(QStringLiteral("127.0.0.1"));
    m_bagc->setPort(QString::number(m_server->port()));
    m_bagc->open();
    m_client = std::make_unique<TServerMethods1Client>(*m_bagc);
    m_dealer = *m_client->BuyukGetir(QStringLiteral("DEMO-BAYI-1"));
    QVERIFY(m_dealer.Varmi());
}

void TstQuickOrderMethods::cleanupTestCase() {
    m_client.reset();
    m_bagc.reset();
    m_server->stop();
}

QString TstQuickOrderMethods::partText(int stokno, const char* column) {
    Statement q =
        m_server->pool().local().prepare(std::string("SELECT ") + column + " FROM parts WHERE stokno = ?");
    q.bind(1, stokno);
    return q.step() ? q.text(0) : QString();
}

void TstQuickOrderMethods::exec(const QString& sql) {
    m_server->pool().local().prepare(sql.toStdString()).run();
}

void TstQuickOrderMethods::codesMatchAsTheSearchMatches() {
    // A code of Turkish letters of our own on part 5; one OEM number shared by parts 7 and 8
    // (indexed with and without blanks, as the catalogue indexes OEM numbers); part 9 lists
    // part 10's code as an OEM number, which part 10's own code outranks.
    exec(QStringLiteral("UPDATE parts SET barkod = 'ÇİFT-ŞÖĞÜ1', arama = arama || ' ' || fold('ÇİFT-ŞÖĞÜ1') "
                        "WHERE stokno = 5"));
    exec(QStringLiteral("UPDATE parts SET oem4 = '9911 222 333', arama = arama || ' 9911 222 333 9911222333' "
                        "WHERE stokno IN (7, 8)"));
    const QString code10 = partText(10, "barkod");
    exec(QStringLiteral("UPDATE parts SET oem4 = '%1', arama = arama || ' %1' WHERE stokno = 9").arg(code10));

    const QStringList codes = {
        partText(1, "barkod").toLower(), // 0: the dealer's code in lower case
        partText(2, "barkod_no"),        // 1: the EAN barcode
        partText(3, "oem1"),             // 2: an OEM number with its blanks
        partText(3, "oem1").remove(' '), // 3: and without
        QStringLiteral("çift-şöğü1"),    // 4: Turkish letters folded
        QStringLiteral("YOK-BOYLE-KOD"), // 5: unknown
        QStringLiteral("9911222333"),    // 6: two parts
        code10,                          // 7: the own code, not the OEM number of part 9
        partText(4, "kod"),              // 8: the stock code
        QStringLiteral("AB"),            // 9: too short for the index, and no code
    };
    const auto found = m_client->StokKodlariEslestir(codes, &m_dealer);
    QMultiMap<int, int> parts; // place in the list -> stokno
    for (found->first(); !found->eof(); found->next())
        parts.insert(found->value("SATIR").toInt(), found->value("STOK_STOKNO").toInt());
    const QMultiMap<int, int> expected = {{0, 1}, {1, 2}, {2, 3},  {3, 3}, {4, 5},
                                          {6, 7}, {6, 8}, {7, 10}, {8, 4}};
    QCOMPARE(parts, expected);

    // Each row is the part as the stock search prices it for this dealer, with its box.
    const auto search = m_client->StokAraGetirKelvar(codes[0], &m_dealer);
    QVERIFY(search->locate("STOK_STOKNO", 1));
    QVERIFY(found->locate("STOK_STOKNO", 1));
    for (const char* f : {"BARKOD", "ADI", "FIYAT", "NETFIYAT", "KDVDAHIL", "IND1", "K", "DURUM"})
        QCOMPARE(found->value(f), search->value(f));
    QCOMPARE(found->value("KOLIADEDI").toInt(), m_client->EnVer(1));
}

void TstQuickOrderMethods::refusals() {
    TSonucBilgisi forged = m_dealer;
    forged.setSIFRE(QStringLiteral("yanlış"));
    try {
        m_client->StokKodlariEslestir({QStringLiteral("X1")}, &forged);
        QFAIL("a record that does not authenticate was answered");
    } catch (const kit::NetError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("Oturum bilgileri doğrulanamadı")),
                 e.what());
    }
    const QStringList tooMany(5001, QStringLiteral("X1"));
    const QStringList tooLong = {QString(101, QLatin1Char('X'))};
    for (const QStringList& codes : {tooMany, tooLong}) {
        try {
            m_client->StokKodlariEslestir(codes, &m_dealer);
            QFAIL("an unbounded list was answered");
        } catch (const kit::NetError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Geçersiz değer")), e.what());
        }
    }
    // The bounds are the list's, not the code's kind: 5,000 codes are answered.
    const QStringList many(5000, partText(1, "barkod"));
    QCOMPARE(m_client->StokKodlariEslestir(many, &m_dealer)->recordCount(), 5000);
}

QTEST_MAIN(TstQuickOrderMethods) // the demo data draws its pictures with Qt Gui
#include "tst_quickordermethods.moc"
