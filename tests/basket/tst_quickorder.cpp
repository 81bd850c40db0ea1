#include "account/OrdersTab.h"
#include "account/ayrinti_siparisu.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "basket/BasketTab.h"
#include "catalogue/StockTab.h"
#include "core/QuickOrderWindow.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

// "Hızlı Sipariş" from the basket tab of a main window logged in to the real server: the
// codes pasted or taken from a file, the preview's states, and the basket afterwards.
class TstQuickOrder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void pastedLinesIntoTheBasket();
    void fromAFile();
    void reorderOfAThreeLineOrder();

private:
    void show(); // the basket tab to the front, its load waited for
    // Opens the quick order window with "Hızlı Sipariş"; work runs on it while it is open.
    void withWindow(const std::function<void(QuickOrderWindow&)>& work);
    static void click(QWidget& parent, const char* button) {
        QTest::mouseClick(&child<QPushButton>(parent, button), Qt::LeftButton);
    }
    // The window's match or "Sepete Ekle" has ended.
    static void settle(const QuickOrderWindow& w) { QTRY_VERIFY_WITH_TIMEOUT(!w.isLoading(), 20000); }
    static QStringList column(const kit::Dataset& d, const char* field);
    QString part(int stokno, const char* column);
    void exec(const QString& sql);
    BasketTab& tab() { return m_demo->screen<BasketTab>(); }
    std::unique_ptr<kit::Dataset> serverBasket();

    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstQuickOrder::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(300);
    // Parts 11 and 12 share an OEM number (indexed as the catalogue indexes OEM numbers);
    // parts 11 to 40 are in stock.
    exec(QStringLiteral("UPDATE parts SET oem4 = '7700 123 456', arama = arama || ' 7700 123 456 7700123456' "
                        "WHERE stokno IN (11, 12)"));
    exec(QStringLiteral("UPDATE part_stock SET merkez = 1 WHERE stokno BETWEEN 11 AND 40"));
}

void TstQuickOrder::init() {
    m_demo->emptyBasket();
    QVERIFY(m_demo->login());
}

void TstQuickOrder::cleanup() {
    m_demo->closeWindow();
}

void TstQuickOrder::cleanupTestCase() {
    m_demo.reset();
}

QString TstQuickOrder::part(int stokno, const char* column) {
    Statement q = m_demo->server().pool().local().prepare(std::string("SELECT ") + column +
                                                          " FROM parts WHERE stokno = ?");
    q.bind(1, stokno);
    return q.step() ? q.text(0) : QString();
}

void TstQuickOrder::exec(const QString& sql) {
    m_demo->server().pool().local().prepare(sql.toStdString()).run();
}

QStringList TstQuickOrder::column(const kit::Dataset& d, const char* field) {
    QStringList values;
    const kit::Column& c = d.fieldByName(QString::fromLatin1(field));
    for (int r = 0; r < d.recordCount(); ++r)
        values << c.stringAt(r);
    return values;
}

std::unique_ptr<kit::Dataset> TstQuickOrder::serverBasket() {
    return m_demo->direct([](TServerMethods1Client& c) { return c.SepetVer2(1); });
}

void TstQuickOrder::show() {
    QSignalSpy done(&tab(), &BasketTab::yuklendi);
    if (m_demo->tabs().currentWidget()->isAncestorOf(&tab())) m_demo->clickTab(m_demo->screen<StockTab>());
    m_demo->clickTab(tab());
    QVERIFY(done.wait(20000));
}

void TstQuickOrder::withWindow(const std::function<void(QuickOrderWindow&)>& work) {
    const auto answered = answerNext<QuickOrderWindow>([&](QuickOrderWindow& w) {
        work(w);
        if (w.isVisible()) w.reject();
    });
    click(tab(), "HizliSiparis");
    QVERIFY(*answered);
}

void TstQuickOrder::pastedLinesIntoTheBasket() {
    show();
    // Part 21 is in the basket with one box already.
    const TSonucBilgisi hesap = m_demo->account();
    const int box21 = part(21, "koli_adedi").toInt();
    m_demo->direct([&](TServerMethods1Client& c) {
        return c.SepetEkle2(&hesap, 1, 21, part(21, "barkod"), part(21, "adi"), box21, 20, 10, 0,
                            hesap.Sirano(), 0, 0, 0, 0);
    });

    // 20 lines under a title row, as a spreadsheet copies them: 17 parts by their codes (one
    // by its barcode, one in lower case, quantities with a decimal comma), 2 unknown codes and
    // one OEM number of two parts.
    QString text = QStringLiteral("Stok Kodu\tMiktar\r\n");
    QMap<int, int> expected; // stokno -> quantity in whole boxes
    for (int stokno = 21; stokno <= 37; ++stokno) {
        const double q = stokno % 3 == 0 ? 2.5 : stokno % 5 + 1;
        QString code = part(stokno, "barkod");
        if (stokno == 22) code = part(stokno, "barkod_no");
        if (stokno == 23) code = code.toLower();
        text += QStringLiteral("%1\t%2\r\n").arg(code, QLocale(QLocale::Turkish).toString(q));
        const int box = std::max(1, part(stokno, "koli_adedi").toInt());
        expected[stokno] = std::max(box, int(std::ceil(std::ceil(q) / box)) * box);
        if (stokno == 25) text += QStringLiteral("YOK-BOYLE-BIR-KOD\t1\r\n");
        if (stokno == 30) text += QStringLiteral("7700123456\t2\r\n");
        if (stokno == 33) text += QStringLiteral("ZZZ-999-YOK\t4\r\n");
    }
    const int box12 = std::max(1, part(12, "koli_adedi").toInt());

    withWindow([&](QuickOrderWindow& w) {
        auto& edit = child<QPlainTextEdit>(w, "yapistir");
        QGuiApplication::clipboard()->setText(text);
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); // pasted as a person pastes
        QCOMPARE(edit.toPlainText().count(QLatin1Char('\n')), 21);
        click(w, "Kontrol");
        settle(w);

        // The preview: every line with its state; parts found with their quantity in boxes.
        QCOMPARE(w.satirlar.recordCount(), 20);
        const QStringList states = column(w.satirlar, "SONUC");
        QCOMPARE(states.count(QStringLiteral("Bulundu")), 17);
        QCOMPARE(states.count(QStringLiteral("Bulunamadı")), 2);
        QCOMPARE(states.count(QStringLiteral("Birden fazla parça")), 1);
        const QStringList codes = column(w.satirlar, "BARKOD");
        const QStringList adet = column(w.satirlar, "ADET");
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const int row = int(codes.indexOf(part(it.key(), "barkod")));
            QVERIFY2(row >= 0, qPrintable(part(it.key(), "barkod")));
            QCOMPARE(adet[row].toInt(), it.value());
        }
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("SepeteEkle"))->isEnabled());

        // The OEM number's line: clicked, its part chosen from the two.
        const int ambiguous = int(states.indexOf(QStringLiteral("Birden fazla parça")));
        QTableView* view = w.grid()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(ambiguous, 1)).center());
        auto& choice = child<QComboBox>(w, "parcaSecimi");
        QVERIFY(choice.isEnabled());
        QCOMPARE(choice.count(), 2);
        QVERIFY(choice.itemText(1).startsWith(part(12, "barkod")));
        choice.setFocus();
        QTest::keyClick(&choice, Qt::Key_Down);
        QTest::keyClick(&choice, Qt::Key_Down);
        QCOMPARE(column(w.satirlar, "SONUC")[ambiguous], QStringLiteral("Bulundu"));
        QCOMPARE(column(w.satirlar, "BARKOD")[ambiguous], part(12, "barkod"));

        click(w, "SepeteEkle");
        settle(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.eklenen(), 18);
    });

    // The report names what was left out; the basket holds each part once, part 21 with
    // its pasted quantity on top of what it had.
    const QString report = m_demo->platform().texts().constLast();
    QVERIFY2(report.startsWith(QStringLiteral("18 satır sepete eklendi.")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("YOK-BOYLE-BIR-KOD: Bulunamadı")));
    QVERIFY(report.contains(QStringLiteral("ZZZ-999-YOK: Bulunamadı")));
    expected[21] += box21;
    expected[12] = std::max(box12, int(std::ceil(2.0 / box12)) * box12);
    const auto basket = serverBasket();
    QMap<int, int> held;
    for (basket->first(); !basket->eof(); basket->next()) {
        const int stokno = basket->value(QStringLiteral("STOKNO")).toInt();
        QVERIFY2(!held.contains(stokno), "a part twice in the basket");
        held[stokno] = int(basket->value(QStringLiteral("MIKTAR")).toDouble());
    }
    QCOMPARE(held, expected);
    QTRY_COMPARE(tab().sepet().recordCount(), 18);
}

void TstQuickOrder::fromAFile() {
    show();
    QTemporaryDir dir;
    // A CSV as a Turkish spreadsheet saves it: semicolons, the Windows code page, titles.
    const QString csvPath = dir.filePath(QStringLiteral("sipariş.csv"));
    {
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        QStringEncoder cp1254("windows-1254");
        QVERIFY(cp1254.isValid());
        const QString content =
            QStringLiteral("Açıklama;Sipariş Adedi;Parça Kodu\r\nÖn fren;2;%1\r\nŞanzıman;1;%2\r\n")
                .arg(part(31, "barkod"), part(32, "barkod"));
        csv.write(cp1254(content));
    }
    // A broken workbook: refused with a reason, the preview left as it was.
    const QString workbook = dir.filePath(QStringLiteral("siparis.xlsx"));
    {
        QFile xlsx(workbook);
        QVERIFY(xlsx.open(QIODevice::WriteOnly));
        xlsx.write(QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'));
    }
    m_demo->platform().answerOpen(csvPath);
    m_demo->platform().answerOpen(workbook);
    withWindow([&](QuickOrderWindow& w) {
        click(w, "DosyadanAl");
        settle(w);
        QCOMPARE(column(w.satirlar, "SONUC"),
                 (QStringList{QStringLiteral("Bulundu"), QStringLiteral("Bulundu")}));
        QCOMPARE(column(w.satirlar, "BARKOD"), (QStringList{part(31, "barkod"), part(32, "barkod")}));
        QVERIFY(child<QPlainTextEdit>(w, "yapistir").toPlainText().contains(QStringLiteral("Şanzıman")));

        click(w, "DosyadanAl");
        settle(w);
        QVERIFY2(m_demo->platform().texts().constLast().contains(QStringLiteral("Excel dosyası okunamadı")),
                 qPrintable(m_demo->platform().texts().constLast()));
        QCOMPARE(w.satirlar.recordCount(), 2);
        QVERIFY(w.isVisible());
    });
    QCOMPARE(serverBasket()->recordCount(), 0); // nothing added without "Sepete Ekle"
}

// "Siparişi Tekrarla" in the order detail and the previous orders' popup: the order's
// three lines through the preview into the basket at today's prices.
void TstQuickOrder::reorderOfAThreeLineOrder() {
    const TSonucBilgisi hesap = m_demo->account();
    QMap<int, int> ordered;
    const bool sent = m_demo->direct([&](TServerMethods1Client& c) {
        for (int stokno = 26; stokno <= 28; ++stokno) {
            ordered[stokno] = std::max(1, part(stokno, "koli_adedi").toInt()) * (stokno - 25);
            c.SepetEkle2(&hesap, 1, stokno, part(stokno, "barkod"), part(stokno, "adi"), ordered[stokno], 20,
                         10, 0, hesap.Sirano(), 0, 0, 0, 0);
        }
        return c.SiparisKaydet(&hesap, 1, 2, 1, QString(), hesap.Sirano(), 1);
    });
    QVERIFY(sent);
    QCOMPARE(serverBasket()->recordCount(), 0);

    OrdersTab& orders = m_demo->screen<OrdersTab>();
    QSignalSpy loaded(&orders, &OrdersTab::yuklendi);
    m_demo->clickTab(orders);
    QVERIFY(loaded.wait(20000));
    // The newest order, clicked in the list.
    int newest = -1;
    int row = -1;
    for (int r = 0; r < orders.ONCEKILER.recordCount(); ++r) {
        orders.ONCEKILER.setRecNo(orders.grid()->datasetRow(r) + 1);
        const int no = orders.ONCEKILER.value(QStringLiteral("IDNO")).toInt();
        if (no > newest) std::tie(newest, row) = std::pair(no, r);
    }
    QTableView* view = orders.grid()->view();
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {},
        view->visualRect(view->model()->index(row, orders.grid()->columnIndex(QStringLiteral("IDNO"))))
            .center());

    // From the order detail: the same preview; closed without adding, nothing changes.
    const auto detailSeen = answerNext<Tayrinti_siparis>([&](Tayrinti_siparis& detail) {
        const auto previewed = answerNext<QuickOrderWindow>([&](QuickOrderWindow& w) {
            settle(w);
            QCOMPARE(column(w.satirlar, "SONUC"), QStringList(3, QStringLiteral("Bulundu")));
            click(w, "Kapat");
        });
        click(detail, "SiparisiTekrarla");
        QVERIFY(*previewed);
        detail.reject();
    });
    child<QAction>(orders, "S1").trigger(); // "Siparişi İncele"
    QVERIFY(DemoServerFixture::idle(orders.calls()));
    QVERIFY(*detailSeen);
    QCOMPARE(serverBasket()->recordCount(), 0);

    const auto answered = answerNext<QuickOrderWindow>([&](QuickOrderWindow& w) {
        settle(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Siparişi Tekrarla"));
        QCOMPARE(column(w.satirlar, "SONUC"), QStringList(3, QStringLiteral("Bulundu")));
        QStringList adet;
        for (const int q : ordered)
            adet << QString::number(q);
        QCOMPARE(column(w.satirlar, "ADET"), adet);
        click(w, "SepeteEkle");
        settle(w);
    });
    child<QAction>(orders, "SiparisiTekrarla1").trigger();
    QVERIFY(DemoServerFixture::idle(orders.calls()));
    QVERIFY(*answered);
    QVERIFY(m_demo->platform().texts().constLast().startsWith(QStringLiteral("3 satır sepete eklendi.")));
    const auto basket = serverBasket();
    QMap<int, int> held;
    for (basket->first(); !basket->eof(); basket->next())
        held[basket->value(QStringLiteral("STOKNO")).toInt()] =
            int(basket->value(QStringLiteral("MIKTAR")).toDouble());
    QCOMPARE(held, ordered);
}

KELVAR_GUI_TEST_MAIN(TstQuickOrder)
#include "tst_quickorder.moc"
