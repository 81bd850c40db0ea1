/*
 * Tests the account statement tab, and the invoice and collection windows it opens, against the
 * demo server. Table tests call StatementRules directly on hand-made datasets: the running balance
 * and its side column, numeric balance types of every kind, and turning a TURADI text into a
 * document kind. The server tests show the tab, find a row with rowWhere, then open a window by
 * double-clicking the row's EVRAK cell or by triggering H1. A handler registered beforehand with
 * answerNext inspects each window. Some tests add rows to statement_entries in the server's
 * database and delete them at the end.
 */
#include "account/StatementRules.h"
#include "account/StatementTab.h"
#include "account/ayrinti_faturau.h"
#include "account/ayrinti_tahsilatu.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "catalogue/StockTab.h"
#include "core/DocumentFile.h"
#include "kit/data/Dataset.h"
#include "kit/data/NumberFormat.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ModalAnswer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {
// Uses the same pattern the statement gives BAKIYE, so expected totals compare with the labels as
// the window shows them.
QString money(double v) {
    return kit::NumberFormat::format(v, u"#,###,##0.00");
}

// Returns an empty array when the file cannot be opened, so a missing receipt compares as empty
// instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Lets FieldType be a QFETCH column in anyNumericBalanceColumn.
Q_DECLARE_METATYPE(kit::FieldType)

// "Cari Ekstre" and the invoice and collection windows it opens, against the real server.
class TstStatement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void runningBalance_data();
    void runningBalance();
    void anyNumericBalanceColumn_data();
    void anyNumericBalanceColumn();
    void documentKind_data();
    void documentKind();
    void theStatementAgreesWithTheServer();
    void anInvoiceOpensWithTheServersTotals();
    void anInvoiceWithoutTotalsOpensNothing();
    void aCardReceiptIsSavedAndOpened();
    void aTransferHasNoReceipt();

private:
    bool show();
    int rowWhere(const QString& turAdi, const QString& aciklama = {}); // -1 when none
    void doubleClick(int row);
    StatementTab& tab() { return m_demo->screen<StatementTab>(); }

    QTemporaryDir m_home; // the Documents folder lives here
    // Created by the first init that reaches it and kept until cleanupTestCase.
    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstStatement::initTestCase() {
    qputenv("HOME", m_home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
}

void TstStatement::init() {
    // Rows of data-driven tests carry a tag and return here before any fixture or login; those
    // tests work only on local datasets.
    if (QTest::currentDataTag()) return;
    if (!m_demo) m_demo = std::make_unique<DemoServerFixture>(300);
    const QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (test.startsWith(QLatin1String("runningBalance")) || test.startsWith(QLatin1String("documentKind")))
        return;
    // Every remaining test starts logged in; cleanup closes the window afterwards.
    QVERIFY(m_demo->login());
}

void TstStatement::cleanup() {
    if (!m_demo) return;
    // Faults are cleared before the window closes, so shortened streams do not carry into the next
    // test.
    m_demo->faults().clear();
    m_demo->closeWindow();
}

void TstStatement::cleanupTestCase() {
    m_demo.reset();
}

bool TstStatement::show() {
    // The same switch away and back as the payment test, so every call loads the statement again;
    // yuklendi is the tab's finished signal.
    QSignalSpy done(&tab(), &StatementTab::yuklendi);
    if (m_demo->tabs().currentWidget()->isAncestorOf(&tab())) m_demo->clickTab(m_demo->screen<StockTab>());
    m_demo->clickTab(tab());
    return done.wait(20000);
}

// Walks EKSTRE from its first record and returns the 0-based index of the first row whose TURADI
// matches. When aciklama is given, ACIKLAMA must match too. The dataset is left on that row, which
// callers use to read IDNO and EVRAK straight away.
int TstStatement::rowWhere(const QString& turAdi, const QString& aciklama) {
    kit::Dataset& e = tab().EKSTRE;
    for (int r = 0; r < e.recordCount(); ++r) {
        e.setRecNo(r + 1);
        if (e.text(QStringLiteral("TURADI")) == turAdi &&
            (aciklama.isEmpty() || e.text(QStringLiteral("ACIKLAMA")) == aciklama))
            return r;
    }
    return -1;
}

// Scrolls the row's EVRAK cell into view and clicks its centre once, then double-clicks at the
// same point.
void TstStatement::doubleClick(int row) {
    QTableView* view = tab().grid()->view();
    const QModelIndex cell = view->model()->index(row, tab().grid()->columnIndex(QStringLiteral("EVRAK")));
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void TstStatement::runningBalance_data() {
    QTest::addColumn<QVariantList>("borc");
    QTest::addColumn<QVariantList>("alacak");
    QTest::addColumn<QList<double>>("bakiye");
    QTest::addColumn<QStringList>("d");
    // The balance runs down the rows as BORC minus ALACAK: 100, 100-30=70, 70-70=0, 0-50=-50. D is
    // B when positive, A when negative and a blank when zero.
    QTest::newRow("debit, paid off, credit")
        << QVariantList{100.0, 0.0, 0.0, 0.0} << QVariantList{0.0, 30.0, 70.0, 50.0}
        << QList<double>{100, 70, 0, -50} << QStringList{"B", "B", " ", "A"};
    // Unrounded, 0.1 + 0.2 - 0.3 is 5.5e-17: a debit that is no money at all.
    QTest::newRow("binary remainder is zero") << QVariantList{0.1, 0.2, 0.0} << QVariantList{0.0, 0.0, 0.3}
                                              << QList<double>{0.1, 0.3, 0} << QStringList{"B", "B", " "};
    // A null cell in either column counts as 0: 0-50=-50, then -50+20=-30.
    QTest::newRow("empty cells count as 0")
        << QVariantList{QVariant(), 20.0} << QVariantList{50.0, QVariant()} << QList<double>{-50, -30}
        << QStringList{"A", "A"};
    // With no rows nothing is computed, and the position check below expects record 0.
    QTest::newRow("no rows") << QVariantList{} << QVariantList{} << QList<double>{} << QStringList{};
}

// The server's BAKIYE and D are replaced whatever they held.
void TstStatement::runningBalance() {
    QFETCH(QVariantList, borc);
    QFETCH(QVariantList, alacak);
    QFETCH(QList<double>, bakiye);
    QFETCH(QStringList, d);
    kit::Dataset e;
    e.addField(QStringLiteral("BORC"), kit::FieldType::Float);
    e.addField(QStringLiteral("ALACAK"), kit::FieldType::Float);
    e.addField(QStringLiteral("BAKIYE"), kit::FieldType::Float);
    e.addField(QStringLiteral("D"), kit::FieldType::String);
    e.open();
    for (int r = 0; r < borc.size(); ++r)
        e.appendRecord({borc[r], alacak[r], 999.0, QStringLiteral("X")});
    StatementRules::BakiyeHesapla(e);
    // Afterwards the dataset is back on its first record, or on 0 when empty.
    QCOMPARE(e.recNo(), e.isEmpty() ? 0 : 1);
    QList<double> gotBakiye;
    QStringList gotD;
    for (e.first(); !e.eof(); e.next()) {
        gotBakiye << e.value(QStringLiteral("BAKIYE")).toDouble();
        gotD << e.text(QStringLiteral("D"));
    }
    QCOMPARE(gotBakiye, bakiye);
    QCOMPARE(gotD, d);

    // A table without the side column is refused with a clear text, not half written.
    kit::Dataset eksik;
    eksik.addField(QStringLiteral("BORC"), kit::FieldType::Float);
    eksik.addField(QStringLiteral("ALACAK"), kit::FieldType::Float);
    eksik.addField(QStringLiteral("BAKIYE"), kit::FieldType::Float);
    eksik.open();
    // The dataset lacks D, so the call must throw.
    QVERIFY_THROWS_EXCEPTION(std::exception, StatementRules::BakiyeHesapla(eksik));
}

// The server may send BAKIYE in any numeric kind; the balance is written again in kuruş
// whatever it came as. A text BAKIYE is refused with a clear text.
void TstStatement::anyNumericBalanceColumn_data() {
    QTest::addColumn<kit::FieldType>("kind");
    QTest::newRow("float") << kit::FieldType::Float;
    QTest::newRow("int32") << kit::FieldType::Int32;
    QTest::newRow("int64") << kit::FieldType::Int64;
    QTest::newRow("decimal") << kit::FieldType::Bcd;
    QTest::newRow("currency") << kit::FieldType::Currency;
}

void TstStatement::anyNumericBalanceColumn() {
    QFETCH(kit::FieldType, kind);
    kit::Dataset e;
    e.addField(QStringLiteral("BORC"), kit::FieldType::Currency);
    e.addField(QStringLiteral("ALACAK"), kit::FieldType::Bcd);
    e.addField(QStringLiteral("BAKIYE"), kind);
    e.addField(QStringLiteral("D"), kit::FieldType::String);
    e.open();
    // The starting BAKIYE of 7 is discarded: 100.5 on the first row, then 100.5 - 30.25 = 70.25 on
    // the second.
    e.appendRecord({100.5, 0.0, 7, QStringLiteral("X")});
    e.appendRecord({0.0, 30.25, 7, QStringLiteral("X")});
    StatementRules::BakiyeHesapla(e);
    // Whatever kind it came as, BAKIYE is now a Float field, still at index 2, so the field order
    // is kept.
    QCOMPARE(e.fieldByName(QStringLiteral("BAKIYE")).type(), kit::FieldType::Float);
    QCOMPARE(e.fieldIndex(QStringLiteral("BAKIYE")), 2);
    e.last();
    QCOMPARE(e.value(QStringLiteral("BAKIYE")).toDouble(), 70.25);
    // The last balance, 70.25, is positive, so D is B.
    QCOMPARE(e.text(QStringLiteral("D")), QStringLiteral("B"));

    kit::Dataset metin;
    // Every column is text here, and alanlariDenetle alone is expected to refuse the dataset by
    // throwing.
    for (const char* f : {"BORC", "ALACAK", "BAKIYE", "D"})
        metin.addField(QString::fromLatin1(f), kit::FieldType::String);
    metin.open();
    QVERIFY_THROWS_EXCEPTION(std::exception, StatementRules::alanlariDenetle(metin));
}

void TstStatement::documentKind_data() {
    QTest::addColumn<QString>("turAdi");
    QTest::addColumn<int>("kind");
    // Only these four exact spellings map to a kind; other case, a trailing blank, or another type
    // such as Devir gives Hicbiri.
    QTest::newRow("sale") << QStringLiteral("Satış Faturası") << int(StatementRules::Fatura);
    QTest::newRow("return") << QStringLiteral("İade Faturası") << int(StatementRules::Fatura);
    QTest::newRow("collection") << QStringLiteral("Tahsilat") << int(StatementRules::Tahsilat);
    QTest::newRow("payment") << QStringLiteral("Tediye") << int(StatementRules::Tahsilat);
    QTest::newRow("lower case") << QStringLiteral("tahsilat") << int(StatementRules::Hicbiri);
    QTest::newRow("trailing blank") << QStringLiteral("Tahsilat ") << int(StatementRules::Hicbiri);
    QTest::newRow("lower-case invoice") << QStringLiteral("satış faturası") << int(StatementRules::Hicbiri);
    QTest::newRow("opening balance") << QStringLiteral("Devir") << int(StatementRules::Hicbiri);
}

void TstStatement::documentKind() {
    QFETCH(QString, turAdi);
    QFETCH(int, kind);
    // Compared as int because the row stores the expected kind as an int.
    QCOMPARE(int(StatementRules::EvrakTuruBul(turAdi)), kind);
}

// Every row the server sends, in its order; the last balance is the server's own balance;
// a header click does not reorder; showing again loads and computes again.
void TstStatement::theStatementAgreesWithTheServer() {
    const int carino = m_demo->account().CARINO();
    const int rows =
        m_demo->direct([&](TServerMethods1Client& c) { return c.CariEkstreVer(carino)->recordCount(); });
    // The server's balance as plain text, "1234,56".
    const double balance = m_demo->direct([&](TServerMethods1Client& c) { return c.CariDurumVer(carino); })
                               .replace(u',', u'.')
                               .toDouble();
    QVERIFY(rows > 100);
    QVERIFY(show());
    kit::Dataset& e = tab().EKSTRE;
    QCOMPARE(e.recordCount(), rows);
    e.last();
    // The last row's running balance must equal the server's own balance.
    QCOMPARE(e.value(QStringLiteral("BAKIYE")).toDouble(), balance);
    QCOMPARE(e.text(QStringLiteral("D")), QStringLiteral("B")); // the demo dealer owes
    QCOMPARE(e.field(e.fieldIndex(QStringLiteral("BAKIYE"))).displayFormat(), QStringLiteral("#,###,##0.00"));
    QCOMPARE(tab().grid()->font().pixelSize(), 15);

    QHeaderView* header = tab().grid()->view()->horizontalHeader();
    const QVector<int> order = tab().grid()->visibleRows();
    const int bakiye = tab().grid()->columnIndex(QStringLiteral("BAKIYE"));
    // Clicks 8 pixels into the BAKIYE header; the visible row order must stay the same afterwards.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(bakiye) + 8, header->height() / 2));
    QCOMPARE(tab().grid()->visibleRows(), order);

    // The server's balance changes: the next show computes every row again.
    Database& db = m_demo->server().pool().local();
    // A collection equal to the current balance brings the final running balance to zero, so after
    // the next show D must be blank.
    db.prepare(
          "INSERT INTO statement_entries (carino, tarih, vade, tip, belge_no, idno, aciklama, borc, alacak) "
          "VALUES (?, 99999, 99999, 'Tahsilat', 'THS-SON', 0, 'Son tahsilat', 0, ?)")
        .bind(1, carino)
        .bind(2, balance)
        .run();
    QVERIFY(show());
    QCOMPARE(e.recordCount(), rows + 1);
    e.last();
    QCOMPARE(e.value(QStringLiteral("BAKIYE")).toDouble(), 0.0);
    QCOMPARE(e.text(QStringLiteral("D")), QStringLiteral(" "));
    // The added row is deleted so later tests see the demo data as before; a failed check above
    // returns first and leaves the row in place.
    db.prepare("DELETE FROM statement_entries WHERE belge_no = 'THS-SON'").run();
}

void TstStatement::anInvoiceOpensWithTheServersTotals() {
    QVERIFY(show());
    const int row = rowWhere(QStringLiteral("Satış Faturası"));
    QVERIFY(row >= 0);
    // rowWhere left EKSTRE on the found invoice, so these read that invoice's IDNO and EVRAK.
    const int idno = tab().EKSTRE.value(QStringLiteral("IDNO")).toInt();
    const QString evrak = tab().EKSTRE.text(QStringLiteral("EVRAK"));
    const int carino = m_demo->account().CARINO();
    // The line count and the five totals come straight from the server; the totals are formatted
    // in the same order as the labels read below.
    const int lines =
        m_demo->direct([&](TServerMethods1Client& c) { return c.FaturaGetir(carino, idno)->recordCount(); });
    const auto alt = m_demo->direct([&](TServerMethods1Client& c) { return c.FaturaAltGetir(idno); });
    QStringList expected;
    for (const char* f : {"TOPLAM", "TOPLAMINDIRIM", "MATRAH", "KDVTUTAR", "KDVDAHIL"})
        expected << money(alt->value(QString::fromLatin1(f)).toDouble());

    QString caption, evrakNo, ind1;
    QStringList totals;
    int shownLines = -1;
    // Registered before the double click. It records the caption, the line count, the document
    // number, the five total labels and the header of the first discount column, then closes the
    // window with Kapat.
    auto answered = answerNext<Tayrinti_fatura>([&](Tayrinti_fatura& w) {
        caption = w.windowTitle();
        shownLines = w.veri.recordCount();
        evrakNo = child<QLabel>(w, "_evrakno").text();
        for (const char* l : {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"})
            totals << child<QLabel>(w, l).text();
        ind1 = w.grid()
                   ->view()
                   ->model()
                   ->headerData(w.grid()->columnIndex(QStringLiteral("STOKHAR_INDIRIM1")), Qt::Horizontal)
                   .toString();
        QTest::mouseClick(&child<QPushButton>(w, "Kapat"), Qt::LeftButton);
    });
    doubleClick(row);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000); // fetched on the tab's calls, then shown
    QCOMPARE(caption, QStringLiteral("Evrak Ayrıntısı"));
    QCOMPARE(shownLines, lines);
    QCOMPARE(evrakNo, evrak);
    QCOMPARE(totals, expected);
    // The header is compared exactly, including its trailing blank.
    QCOMPARE(ind1, QStringLiteral("%İnd1 "));
}

// A statement row whose invoice the server does not have: no totals, no window, no crash.
void TstStatement::anInvoiceWithoutTotalsOpensNothing() {
    Database& db = m_demo->server().pool().local();
    // The idno of this invoice row has no invoice behind it on the server.
    db.prepare(
          "INSERT INTO statement_entries (carino, tarih, vade, tip, belge_no, idno, aciklama, borc, alacak) "
          "VALUES (?, 99999, 99999, 'Satış Faturası', 'FTR-YOK', 987654, 'Kayıp fatura', 10, 0)")
        .bind(1, m_demo->account().CARINO())
        .run();
    QVERIFY(show());
    const int row = rowWhere(QStringLiteral("Satış Faturası"), QStringLiteral("Kayıp fatura"));
    QVERIFY(row >= 0);
    bool opened = false;
    // This handler waits only 500 ms for a window; opened stays false if none appears.
    answerNext<Tayrinti_fatura>(
        [&](Tayrinti_fatura& w) {
            opened = true;
            w.close();
        },
        500);
    doubleClick(row);
    // Waits until the tab's calls are idle, then past the handler's 500 ms, before concluding that
    // no window opened.
    QVERIFY(DemoServerFixture::idle(tab().calls()));
    QTest::qWait(600);
    QVERIFY(!opened);
    // The added row is removed so later tests see the demo data unchanged.
    db.prepare("DELETE FROM statement_entries WHERE belge_no = 'FTR-YOK'").run();
}

// "PDF Al" writes the receipt under its name and opens it; a download cut short writes
// nothing and opens nothing, not even the file an earlier download left.
void TstStatement::aCardReceiptIsSavedAndOpened() {
    QVERIFY(show());
    const int row = rowWhere(QStringLiteral("Tahsilat"), QStringLiteral("Kredi kartı tahsilatı"));
    QVERIFY(row >= 0);
    const int idno = tab().EKSTRE.value(QStringLiteral("IDNO")).toInt();
    // The receipt's file name uses the server's sirano for this IDNO, not the IDNO itself.
    const int sirano = m_demo->direct([&](TServerMethods1Client& c) { return c.SanalposSiranoVer(idno); });
    QVERIFY(sirano > 0);
    const QString path = DocumentFile::path(QStringLiteral("sanalposodeme%1.pdf").arg(sirano));
    // The path must fall under the temporary HOME, so the test never writes to a real Documents
    // folder.
    QVERIFY(path.startsWith(m_home.path()));
    // Removed first, so any file found afterwards was written by the first click.
    QFile::remove(path);

    QString caption;
    int openedBefore = 0, openedAfterGood = 0, openedAfterShort = 0;
    QByteArray good, afterShort;
    bool pdfShown = false, goodEnded = false, shortEnded = false, noViewerEnded = false;
    QString noViewerTold;
    // All three clicks happen inside the handler while the window is open; each waits for
    // belgeBitti before reading the file and the open count.
    auto answered = answerNext<Tayrinti_tahsilat>([&](Tayrinti_tahsilat& w) {
        caption = w.windowTitle();
        pdfShown = w.belgeyaz()->isVisible();
        openedBefore = int(m_demo->platform().opened().size());
        QSignalSpy ended(&w, &Tayrinti_tahsilat::belgeBitti); // "PDF Al" runs on the window's calls
        QTest::mouseClick(w.belgeyaz(), Qt::LeftButton);
        goodEnded = ended.wait(20000);
        good = readAll(path);
        openedAfterGood = int(m_demo->platform().opened().size());
        // With streams cut short, the next click must leave the earlier bytes on disk and record
        // no further open.
        m_demo->faults().shortenStreams(true);
        QTest::mouseClick(w.belgeyaz(), Qt::LeftButton);
        shortEnded = ended.wait(20000);
        afterShort = readAll(path);
        openedAfterShort = int(m_demo->platform().opened().size());
        // No viewer takes the file: the user is told where it is.
        m_demo->faults().shortenStreams(false);
        // The fake viewer refuses, so the last text the platform recorded must be the message
        // naming the saved path.
        m_demo->platform().viewerFails(true);
        QTest::mouseClick(w.belgeyaz(), Qt::LeftButton);
        noViewerEnded = ended.wait(20000);
        m_demo->platform().viewerFails(false);
        noViewerTold = m_demo->platform().texts().constLast();
        w.close();
    });
    tab().grid()->setCurrentDatasetRow(row);
    child<QAction>(tab(), "H1").trigger(); // "Hareket İncele"
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QVERIFY(goodEnded);
    QVERIFY(shortEnded);
    // The collection window's caption differs from the invoice window's Evrak Ayrıntısı.
    QCOMPARE(caption, QStringLiteral("Evrak Ayrıntı"));
    QVERIFY(pdfShown);
    QVERIFY(good.startsWith("%PDF"));
    QCOMPARE(openedAfterGood, openedBefore + 1);
    // The file opened is the saved path itself.
    QCOMPARE(m_demo->platform().opened().constLast(), path);
    QCOMPARE(openedAfterShort, openedAfterGood);
    QCOMPARE(afterShort, good);
    QVERIFY(noViewerEnded);
    // The path in the message uses the platform's native separators.
    QCOMPARE(noViewerTold, QStringLiteral("Belge kaydedildi, ancak açacak bir program bulunamadı.\nDosya: %1")
                               .arg(QDir::toNativeSeparators(path)));
}

void TstStatement::aTransferHasNoReceipt() {
    QVERIFY(show());
    const int row = rowWhere(QStringLiteral("Tahsilat"), QStringLiteral("Havale tahsilatı"));
    QVERIFY(row >= 0);
    int rows = -1;
    // Starts true, so a hidden button is shown by what the handler saw, not by the default.
    bool pdfShown = true;
    auto answered = answerNext<Tayrinti_tahsilat>([&](Tayrinti_tahsilat& w) {
        rows = w.veri.recordCount();
        pdfShown = w.belgeyaz()->isVisible();
        w.close();
    });
    doubleClick(row);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    // A transfer window holds exactly one data row and keeps the PDF button hidden.
    QCOMPARE(rows, 1);
    QVERIFY(!pdfShown);
}

QTEST_MAIN(TstStatement)
#include "tst_statement.moc"
