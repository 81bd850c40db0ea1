/*
 * Starts one application server on a SQLite file in a temporary directory and points the shared
 * connection m_bagc at it. Each test logs in by workstation name, searches parts and calls SatirAc
 * or KampanyaliSatirAc with editoruGoster replaced by a callback. The callback reads and sets the
 * editor form's widgets and returns Accepted or Rejected in place of a shown dialog. The outcome
 * is read back from lines.sepet. The helpers open m_bagc only around a single client call and
 * close it afterwards, and direct calls in the tests do the same.
 */
#include "app/utils.h"
#include "appserver/AppServer.h"
#include "basket/BasketLines.h"
#include "catalogue/stokayarintiU.h"
#include "kit/net/Connection.h"
#include "server/proxim.h"
#include "tests/support/FakePlatform.h"
#include "ui_stokayarintiU.h"

#include <QTemporaryDir>
#include <QtTest>

// Lines added and changed through the editor land in the real server's basket.
class TstBasketLines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void addFromTheStockListThenChangeTheSameLine();
    void salesRepChangesOnlyQuantityAndPrice();
    void boxQuantityFallsBackToOne();

private:
    // Opens m_bagc for one BuyukGetir call with the workstation name and returns the answered
    // record by value; the dealer and the sales-representative accounts both come from here.
    TSonucBilgisi loginOf(const QString& workstation);
    std::unique_ptr<kit::Dataset> search(const TSonucBilgisi& bilgi, const QString& kod);

    // Holds demo.sqlite; QTemporaryDir removes the directory, database included, when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<AppServer> m_server;
    kit::Connection m_bagc;
};

void TstBasketLines::initTestCase() {
    ServerSettings settings;
    settings.databasePath = m_dir.filePath(QStringLiteral("demo.sqlite"));
    // Both ports are 0; the connection takes the port the started server reports, so no fixed port
    // is needed.
    settings.port = 0;
    settings.webPort = 0;
    settings.demoParts = 400;
    m_server = std::make_unique<AppServer>(settings);
    m_server->start();
    m_bagc.setHostName(QStringLiteral("127.0.0.1"));
    m_bagc.setPort(QString::number(m_server->port()));
}

void TstBasketLines::cleanupTestCase() {
    m_server->stop();
}

TSonucBilgisi TstBasketLines::loginOf(const QString& workstation) {
    m_bagc.open();
    TServerMethods1Client client(m_bagc);
    const auto record = client.BuyukGetir(workstation);
    m_bagc.close();
    return *record;
}

std::unique_ptr<kit::Dataset> TstBasketLines::search(const TSonucBilgisi& bilgi, const QString& kod) {
    m_bagc.open();
    TServerMethods1Client client(m_bagc);
    auto rows = client.StokAraGetirKelvar(kod, &bilgi);
    m_bagc.close();
    return rows;
}

void TstBasketLines::addFromTheStockListThenChangeTheSameLine() {
    FakePlatform platform;
    TSonucBilgisi sbilgi = loginOf(QStringLiteral("DEMO-BAYI-3"));
    BasketLines lines(m_bagc, sbilgi, nullptr);
    auto stok = search(sbilgi, QStringLiteral("FILTRE"));
    QVERIFY(stok->recordCount() > 0);
    stok->first();
    const int stokno = stok->value(QStringLiteral("STOK_STOKNO")).toInt();
    // Box quantity for the part, read directly. The editor must open at max(1, box) and step by
    // it: with box 6 it opens at 6 with step 6, and an accepted 12 becomes MIKTAR 12.
    m_bagc.open();
    const int box = TServerMethods1Client(m_bagc).EnVer(stokno);
    m_bagc.close();

    int startedAt = 0, step = 0;
    QString caption;
    // Stands in for the modal editor: records what the form opened with, sets the quantity to two
    // boxes and accepts as a user would.
    lines.editoruGoster = [&](Tstokayarinti& editor) {
        Ui::Tstokayarinti& ui = *editor.form();
        startedAt = ui.adet->value();
        step = ui.adet->singleStep();
        caption = ui.indirimoran->text();
        ui.adet->setValue(box * 2);
        return int(QDialog::Accepted);
    };
    lines.SatirAc(*stok, stokno, BasketLines::Kaynak::Stok);
    QCOMPARE(startedAt, std::max(1, box));
    QCOMPARE(step, std::max(1, box));
    // The discount label's prefix depends on the part's K column: above 0 it must read as a
    // campaign, otherwise as a discount percentage.
    QVERIFY(caption.startsWith(stok->value(QStringLiteral("K")).toInt() > 0 ? QStringLiteral("Kampanyalı ")
                                                                            : QStringLiteral("İndirim: %")));
    QVERIFY(lines.sepet.isActive());
    QVERIFY(lines.sepet.locate(QStringLiteral("STOKNO"), stokno));
    QCOMPARE(lines.sepet.value(QStringLiteral("MIKTAR")).toDouble(), double(std::max(1, box) * 2));
    QCOMPARE(lines.sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble(),
             stok->value(QStringLiteral("FIYAT")).toDouble());
    // Line count after the first add; reopening the same part must leave it unchanged.
    const int count = lines.sepet.recordCount();

    // Opening the same part again changes its line instead of adding a second one.
    double shownQuantity = 0;
    lines.editoruGoster = [&](Tstokayarinti& editor) {
        shownQuantity = editor.form()->adet->value();
        editor.form()->adet->setValue(std::max(1, box) * 3);
        return int(QDialog::Accepted);
    };
    lines.SatirAc(*stok, stokno, BasketLines::Kaynak::Stok);
    // The editor reopens with the quantity stored on the line, not the box default.
    QCOMPARE(shownQuantity, double(std::max(1, box) * 2));
    QCOMPARE(lines.sepet.recordCount(), count);
    QVERIFY(lines.sepet.locate(QStringLiteral("STOKNO"), stokno));
    QCOMPARE(lines.sepet.value(QStringLiteral("MIKTAR")).toDouble(), double(std::max(1, box) * 3));

    // Cancelled: nothing is sent.
    lines.editoruGoster = [](Tstokayarinti&) { return int(QDialog::Rejected); };
    lines.SatirAc(*stok, stokno, BasketLines::Kaynak::Stok);
    QVERIFY(lines.sepet.locate(QStringLiteral("STOKNO"), stokno));
    QCOMPARE(lines.sepet.value(QStringLiteral("MIKTAR")).toDouble(), double(std::max(1, box) * 3));
    // A rejected editor also shows no text: FakePlatform recorded none during the whole test.
    QVERIFY(platform.texts().isEmpty());
}

// A sales representative may edit price and rates; an update sends the new quantity and
// price but the line's stored rates, and stock number 0.
void TstBasketLines::salesRepChangesOnlyQuantityAndPrice() {
    FakePlatform platform;
    TSonucBilgisi sbilgi = loginOf(QStringLiteral("DEMO-SATICI-1"));
    // The test relies on this account having MusteriTipi 1.
    QCOMPARE(sbilgi.MusteriTipi(), 1);
    BasketLines lines(m_bagc, sbilgi, nullptr);
    auto stok = search(sbilgi, QStringLiteral("BALATA"));
    QVERIFY(stok->recordCount() > 0);
    stok->first();
    const int stokno = stok->value(QStringLiteral("STOK_STOKNO")).toInt();
    bool editable = false, ratesShown = false;
    lines.editoruGoster = [&](Tstokayarinti& editor) {
        Ui::Tstokayarinti& ui = *editor.form();
        // Editable means neither the unit price nor the first rate field is read-only; GridPanel2
        // is the panel of rate fields.
        editable = !ui.birimfiyat->isReadOnly() && !ui.edindirim1->isReadOnly();
        ratesShown = !ui.GridPanel2->isHidden();
        ui.edindirim1->setValue(7);
        return int(QDialog::Accepted);
    };
    lines.SatirAc(*stok, stokno, BasketLines::Kaynak::Stok);
    QVERIFY(editable);
    QVERIFY(ratesShown);
    QVERIFY(lines.sepet.locate(QStringLiteral("STOKNO"), stokno));
    QCOMPARE(lines.sepet.value(QStringLiteral("INDIRIMORANI1")).toDouble(),
             7.0); // a new line sends the rates
    // The line's SIRANO is kept so the updated line can be found by it after the change.
    const int sirano = lines.sepet.value(QStringLiteral("SIRANO")).toInt();

    lines.editoruGoster = [&](Tstokayarinti& editor) {
        Ui::Tstokayarinti& ui = *editor.form();
        // Sets rate 33, price 80 and one more quantity step; the checks below expect price and
        // quantity to reach the basket while INDIRIMORANI1 stays at 7.
        ui.edindirim1->setValue(33);
        ui.birimfiyat->setValue(80);
        ui.adet->setValue(ui.adet->value() + ui.adet->singleStep());
        return int(QDialog::Accepted);
    };
    const double before = lines.sepet.value(QStringLiteral("MIKTAR")).toDouble();
    lines.SatirAc(*stok, stokno, BasketLines::Kaynak::Stok);
    QVERIFY(lines.sepet.locate(QStringLiteral("SIRANO"), sirano));
    QCOMPARE(lines.sepet.value(QStringLiteral("STOKNO")).toInt(), stokno); // identified by the line number
    QCOMPARE(lines.sepet.value(QStringLiteral("INDIRIMORANI1")).toDouble(), 7.0);
    QCOMPARE(lines.sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble(), 80.0);
    QVERIFY(lines.sepet.value(QStringLiteral("MIKTAR")).toDouble() > before);

    // A campaign row opens with an editable price and no rate fields.
    lines.editoruGoster = [&](Tstokayarinti& editor) {
        ratesShown = !editor.form()->GridPanel2->isHidden();
        editable = !editor.form()->birimfiyat->isReadOnly();
        return int(QDialog::Rejected);
    };
    // Rejected, so only how the campaign editor opens is checked.
    lines.KampanyaliSatirAc(*stok, stokno);
    QVERIFY(editable);
    QVERIFY(!ratesShown);
}

void TstBasketLines::boxQuantityFallsBackToOne() {
    FakePlatform platform;
    // Port 1 on loopback with an empty TSonucBilgisi: KoliAdediVer must still give 1, after
    // attempts that FakePlatform records as sleeps.
    kit::Connection nowhere;
    nowhere.setHostName(QStringLiteral("127.0.0.1"));
    nowhere.setPort(QStringLiteral("1"));
    TSonucBilgisi sbilgi;
    BasketLines lines(nowhere, sbilgi, nullptr);
    QCOMPARE(lines.KoliAdediVer(5), 1);
    QCOMPARE(platform.sleeps().size(), 11); // the attempts of a connection that never opens
}

// The class is declared in this .cpp, so its moc output is included below for Q_OBJECT to link.
QTEST_MAIN(TstBasketLines)
#include "tst_basketlines.moc"
