/*
 * Qt GUI tests of the stock search tab, run against the demo server through a fixture that one
 * test class shares. init logs in as BAYI with a 1300 by 800 window before each test, and cleanup
 * clears faults and closes the window. The search helper types into the search edit and presses
 * Return. It reports failure at once when no call starts; otherwise it waits for aramaBitti and
 * reads the failure flag the signal carries. Tests check letter mapping, the text the server
 * receives (seen through a forwarding proxy), captions, layouts by window width, the header column
 * menu, price text and shading, failed searches and length limits. The test that stops the server
 * is declared last because QtTest runs slots in declaration order.
 */
#include "catalogue/StockTab.h"
#include "core/utils.h"
#include "kit/data/DatasetModel.h"
#include "kit/ui/CountTabWidget.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ForwardingProxy.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The stock tab of a main window logged in to the real application server.
class TstStockTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void letterMapping();
    void lowerCaseTypingReachesTheServerInLatinCapitals();
    void searchCaptionsAndClear();
    void searchFromAnotherTabBringsTheStockTab();
    void layoutsByWindowWidth();
    void aColumnShownFromTheHeaderMenuIsSeenAtOnce();
    void priceInformation();
    void priceInformationShadingAndTheNewColumn();
    void failedSearchEmptiesTheList();
    void aSearchTheServerWouldRefuseIsRefusedBeforeTheCall_data();
    void aSearchTheServerWouldRefuseIsRefusedBeforeTheCall();
    void firstSearchAgainstAStoppedServer(); // last: the server goes

private:
    // Types text into the search edit and presses Enter; true when the search succeeded.
    bool search(const QString& text);
    // These accessors look the screen up through the fixture on every call instead of storing it,
    // so they always reach the window of the current login.
    StockTab& tab() { return m_demo->screen<StockTab>(); }
    QLineEdit& edit() { return m_demo->searchEdit(); }
    QString caption() { return m_demo->caption(tab()); }

    // Built once with 600 in initTestCase and reset in cleanupTestCase.
    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstStockTab::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(600);
}

void TstStockTab::init() {
    // 1300 pixels is above the 1153 threshold checked in layoutsByWindowWidth, so tests start in
    // the wide layout.
    QVERIFY(m_demo->login(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"), QSize(1300, 800)));
}

void TstStockTab::cleanup() {
    // Faults are cleared so a method failed in one test does not affect the next test's login.
    m_demo->faults().clear();
    m_demo->closeWindow();
}

void TstStockTab::cleanupTestCase() {
    m_demo.reset();
}

bool TstStockTab::search(const QString& text) {
    // Clearing first makes the typed text replace the previous search instead of extending it.
    edit().clear();
    typeText(&edit(), text);
    // Attached before Return so the finish of this search is caught.
    QSignalSpy done(&tab(), &StockTab::aramaBitti);
    QTest::keyClick(&edit(), Qt::Key_Return);
    // The search started: the tab's call runs and its busy indicator turns.
    if (!tab().isLoading() || child<QWidget>(m_demo->window(), "gifstokara").isHidden()) return false;
    // The signal's first argument is true on failure, as failedSearchEmptiesTheList relies on.
    return done.wait(20000) && !done.constFirst().constFirst().toBool();
}

void TstStockTab::letterMapping() {
    // HarfCevir maps each Turkish letter to its Latin letter and keeps case, except that both ı
    // and İ become I; other characters pass through, so "ğĞ" gives "gG" and "az9" stays as it is.
    const QString typed = QStringLiteral("ğĞüÜşŞöÖçÇıİaz9");
    QCOMPARE(
        [&] {
            QString out;
            for (QChar c : typed)
                out += StockTab::HarfCevir(c);
            return out;
        }(),
        QStringLiteral("gGuUsSoOcCIIaz9"));
    edit().clear();
    // The key events carry text but no key code, so only the edit's text handling acts: "yağ"
    // comes out as "YAG".
    for (QChar c : QStringLiteral("yağ")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit(), &press);
    }
    QCOMPARE(edit().text(), QStringLiteral("YAG"));
    // Pasted text is upper-cased but not mapped, so "şoför" is appended as "ŞOFÖR".
    QApplication::clipboard()->setText(QStringLiteral("şoför"));
    QTest::keyClick(&edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit().text(), QStringLiteral("YAGŞOFÖR")); // pasted text keeps its letters
}

// A dealer types in lower case: "bayi" / "kelvar1" logs in, and a search typed "filtre"
// reaches the server as "FILTRE" (no dotted İ), whatever the server does with Turkish letters.
void TstStockTab::lowerCaseTypingReachesTheServerInLatinCapitals() {
    // The proxy records each request it forwards, so the exact search text sent to the server can
    // be read back.
    ForwardingProxy proxy(m_demo->server().port());
    // Lower-case credentials must still log in.
    QVERIFY(m_demo->loginThrough(proxy.port(), QStringLiteral("bayi"), QStringLiteral("kelvar1")));
    QVERIFY(search(QStringLiteral("filtre ışık")));
    const QStringList searches = proxy.requestsOf(QStringLiteral("StokAraGetirKelvar"));
    // Exactly one search call was made for one Return.
    QCOMPARE(searches.size(), 1);
    QVERIFY2(searches.constFirst().contains(QStringLiteral("\"FILTRE ISIK\"")),
             qPrintable(searches.constFirst()));
}

void TstStockTab::searchCaptionsAndClear() {
    QVERIFY(search(QStringLiteral("FILTRE")));
    QVERIFY(tab().stok.recordCount() > 0);
    // The caption is the row count, "=", then the title; 37 rows would read "37=Stok Listesi".
    QCOMPARE(caption(), QString::number(tab().stok.recordCount()) + QStringLiteral("=Stok Listesi"));
    QVERIFY(edit().isEnabled());
    // The searched text is left selected, so the next typing replaces it.
    QCOMPARE(edit().selectedText(), QStringLiteral("FILTRE"));
    QVERIFY(child<QWidget>(m_demo->window(), "gifstokara").isHidden());
    QCOMPARE(tab().grid()->summaryText(QStringLiteral("OEM1")).isEmpty(), false);

    // Separators are recorded as "-" so the menu's order and grouping are compared together.
    QStringList menu;
    for (QAction* item : tab().popstok()->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(menu, (QStringList{"Sepete Ekle", "-", "Sipariş Bakiyeleriniz", "-", "Siparişleri Göster", "-",
                                "Stok Hareketleri"}));

    QVERIFY(search(QStringLiteral("YOKBOYLEBIRPARCA")));
    // A search with no hits still shows a count, 0.
    QCOMPARE(caption(), QStringLiteral("0=Stok Listesi"));

    QVERIFY(search(QStringLiteral("BALATA")));
    // Clearing empties the list, drops the count from the caption and empties the edit.
    QTest::mouseClick(&child<QToolButton>(m_demo->window(), "SpeedButton1"), Qt::LeftButton); // "Temizle"
    QCOMPARE(tab().stok.recordCount(), 0);
    QCOMPARE(caption(), QStringLiteral("Stok Listesi"));
    QVERIFY(edit().text().isEmpty());
}

void TstStockTab::searchFromAnotherTabBringsTheStockTab() {
    kit::CountTabWidget& tabs = m_demo->tabs();
    // The search starts while another tab is current.
    tabs.setCurrentIndex(tabs.indexOf(&child<QWidget>(m_demo->window(), "sonceki")));
    // The edit is typed into directly because this search is started with SpeedButton2, not with
    // Return.
    QTest::keyClicks(&edit(), QStringLiteral("FILTRE"));
    QSignalSpy done(&tab(), &StockTab::aramaBitti);
    QTest::mouseClick(&child<QToolButton>(m_demo->window(), "SpeedButton2"), Qt::LeftButton); // "Ara"
    QVERIFY(done.wait(20000));
    // Finishing the search has brought the stock tab forward.
    QVERIFY(tabs.currentWidget()->isAncestorOf(&tab()));
    QVERIFY(tab().stok.recordCount() > 0);
}

void TstStockTab::layoutsByWindowWidth() {
    QVERIFY(search(QStringLiteral("FILTRE")));
    QTableView* view = tab().grid()->view();
    const auto shown = [&](const char* field) {
        // columnOf gives a negative index for a field the grid lacks, which counts as not shown.
        const int c = tab().grid()->rows()->columnOf(QString::fromLatin1(field));
        return c >= 0 && !view->isColumnHidden(c);
    };
    // The two widths sit on either side of the 1153 threshold.
    for (const int width : {1152, 1153}) {
        m_demo->window().resize(width, 800);
        QApplication::processEvents();
        // Confirms that the resize took effect, so the layout is judged at exactly this width.
        QCOMPARE(m_demo->window().width(), width);
        const bool wide = width >= 1153;
        // Wide windows show KDVDAHIL with 60-pixel rows; narrow ones show FIYATBILGISI instead,
        // with 100-pixel rows.
        QCOMPARE(shown("KDVDAHIL"), wide);
        QCOMPARE(shown("FIYATBILGISI"), !wide);
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), wide ? 60 : 100);
        // Every shown column within the grid: the prices are seen without scrolling sideways.
        QHeaderView* header = view->horizontalHeader();
        int total = 0;
        for (int c = 0; c < header->count(); ++c)
            if (!view->isColumnHidden(c)) total += header->sectionSize(c);
        QVERIFY2(total <= view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(total).arg(view->viewport()->width())));
        // In the narrow layout the price information column is 150 pixels wide.
        if (!wide)
            QCOMPARE(header->sectionSize(tab().grid()->rows()->columnOf(QStringLiteral("FIYATBILGISI"))),
                     150);
    }
}

void TstStockTab::aColumnShownFromTheHeaderMenuIsSeenAtOnce() {
    QVERIFY(search(QStringLiteral("FILTRE")));
    QTableView* view = tab().grid()->view();
    QHeaderView* header = view->horizontalHeader();
    const int oem = tab().grid()->rows()->columnOf(QStringLiteral("OEM1"));
    // OEM1 starts hidden in this layout.
    QVERIFY(view->isColumnHidden(oem));
    bool toggled = false;
    // The header's right-click menu, answered by ticking "Oem1".
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup open nothing is ticked, toggled stays false and the test fails.
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Oem1")) {
                a->trigger();
                toggled = true;
            }
        menu->close();
    });
    // The click point lies inside the header viewport, and its global position is mapped from it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10),
                            header->viewport()->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(header->viewport(), &event);
    QVERIFY(toggled);
    QVERIFY(!view->isColumnHidden(oem));
    QVERIFY(header->sectionSize(oem) > 20);
    // Within the grid: the weighted widths were shared out again.
    QVERIFY(header->sectionViewportPosition(oem) >= 0);
    QVERIFY(header->sectionViewportPosition(oem) + header->sectionSize(oem) <= view->viewport()->width());
    int total = 0;
    for (int c = 0; c < header->count(); ++c)
        if (!view->isColumnHidden(c)) total += header->sectionSize(c);
    QVERIFY(total <= view->viewport()->width());
}

void TstStockTab::priceInformation() {
    // A dataset built in memory, so the price text is checked without the server.
    kit::Dataset stok;
    for (const char* f : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"})
        stok.addField(QString::fromLatin1(f), kit::FieldType::Float);
    // Row 0 has KAMPFIYAT 0 and its text has no campaign line; amounts use "." for thousands and
    // "," with two decimals, so 1234.5 reads "1.234,50", and each line ends with "\r\n".
    stok.appendRecord({1234.5, 0.0, 1000.0, 1200.0});
    stok.appendRecord({100.0, 90.0, 85.5, 102.6});
    QCOMPARE(StockTab::FiyatBilgisi(stok, 0),
             QStringLiteral("Liste Fiyatı: 1.234,50\r\nNetFiyat: 1.000,00\r\nKDV li Fiyat: 1.200,00\r\n"));
    // Row 1 has a campaign price, so it gets a fourth line.
    QCOMPARE(StockTab::FiyatBilgisi(stok, 1).count(QStringLiteral("\r\n")), 4);
    QVERIFY(StockTab::FiyatBilgisi(stok, 1).contains(QStringLiteral("Kampanyalı Fiyat: 90,00\r\n")));
}

// Rows counted from 0 at the top: the price information of row 0 on light grey, row 1 on
// white; a part that is not new reads "Hayır" in the "Yeni" column.
void TstStockTab::priceInformationShadingAndTheNewColumn() {
    // 1100 is below 1153, so the narrow layout with FIYATBILGISI applies.
    m_demo->window().resize(1100, 800); // narrow: the price information is shown
    QApplication::processEvents();
    QVERIFY(search(QStringLiteral("FILTRE")));
    QTableView* view = tab().grid()->view();
    // No selection and no current cell, so highlighting cannot colour the cells being sampled.
    view->clearSelection();
    view->setCurrentIndex(QModelIndex());
    const int info = tab().grid()->rows()->columnOf(QStringLiteral("FIYATBILGISI"));
    QVERIFY(!view->isColumnHidden(info));
    view->scrollTo(view->model()->index(0, info));
    const QImage shot = view->viewport()->grab().toImage();
    const auto ground = [&](int row) {
        const QRect cell = view->visualRect(view->model()->index(row, info));
        // The pixel 3 points inside the cell's top-left corner is read to get the background.
        return QColor(shot.pixel(cell.left() + 3, cell.top() + 3));
    };
    QCOMPARE(ground(0), QColor(0xF1, 0xF1, 0xF1));
    QCOMPARE(ground(1), QColor(0xFF, 0xFF, 0xFF));

    const kit::GridColumn* yeni = tab().grid()->column(tab().grid()->rows()->columnOf(QStringLiteral("Y")));
    QVERIFY(yeni);
    QStringList values;
    // Each icon of the Y column is turned into "value=description".
    for (const auto& icon : yeni->icons)
        values << icon.value.toString() + u'=' + icon.description;
    QCOMPARE(values, (QStringList{"0=Hayır", "1=Evet"}));
}

// A search the server answers with an error: the list empties, the server's own text
// shows, the caption resets and the edit is usable again.
void TstStockTab::failedSearchEmptiesTheList() {
    // A good search first, so the list has rows that the failure must empty.
    QVERIFY(search(QStringLiteral("FILTRE")));
    m_demo->faults().failMethod(QStringLiteral("StokAraGetirKelvar"), QStringLiteral("Veritabanı meşgul"));
    // search returns false because aramaBitti reports the failure.
    QVERIFY(!search(QStringLiteral("BALATA")));
    QCOMPARE(tab().stok.recordCount(), 0);
    QCOMPARE(caption(), QStringLiteral("Stok Listesi"));
    QCOMPARE(m_demo->platform().shown().constLast().kind, FakePlatform::Kind::ErrorReport);
    QCOMPARE(m_demo->platform().texts().constLast(), QStringLiteral("Veritabanı meşgul"));
    // The edit, the grid and the busy indicator are all back to their idle state.
    QVERIFY(edit().isEnabled());
    QVERIFY(tab().grid()->isEnabled());
    QVERIFY(child<QWidget>(m_demo->window(), "gifstokara").isHidden());
}

void TstStockTab::aSearchTheServerWouldRefuseIsRefusedBeforeTheCall_data() {
    QTest::addColumn<QString>("text");
    // One character over the 200-character limit.
    QTest::newRow("201 characters") << QString(201, u'A');
    // One word over the 12-word limit.
    QTest::newRow("13 words") << QStringLiteral("A B C D E F G H I J K L M");
}

// What the server refuses (its own bound) is refused here, with the server's reason, and
// the list keeps what it shows; the longest text it takes still goes.
void TstStockTab::aSearchTheServerWouldRefuseIsRefusedBeforeTheCall() {
    QFETCH(QString, text);
    QVERIFY(search(QStringLiteral("FILTRE")));
    const int rows = tab().stok.recordCount();
    const qsizetype before = m_demo->platform().shown().size();
    edit().clear();
    // setText skips the key handling, so the edit holds the full text.
    edit().setText(text); // pasted: the box takes it
    QTest::keyClick(&edit(), Qt::Key_Return);
    // The refusal comes before the call, so no load started.
    QVERIFY(!tab().isLoading());
    // Only what was shown after this test's first search counts, and that must be a single
    // warning.
    const QList<FakePlatform::Shown> shown = m_demo->platform().shown().mid(before);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QStringLiteral("Arama metni çok uzun: en fazla 200 karakter ve 12 kelime aranabilir."));
    QCOMPARE(shown[0].request.type, kit::MsgDlgType::Warning);
    QCOMPARE(tab().stok.recordCount(), rows);
    // Exactly 200 characters passes the check; the call is made and finds nothing.
    QVERIFY(search(QString(200, u'A'))); // at the bound: asked, and nothing found
    QCOMPARE(tab().stok.recordCount(), 0);
}

void TstStockTab::firstSearchAgainstAStoppedServer() {
    // The server is not restarted, which is why this test runs last.
    m_demo->server().stop();
    QVERIFY(!search(QStringLiteral("BALATA")));
    QCOMPARE(tab().stok.recordCount(), 0);
    QCOMPARE(caption(), QStringLiteral("Stok Listesi"));
    // An unreachable server gives kBaglantiKurulamiyor instead of the server's own text.
    QCOMPARE(m_demo->platform().texts().constLast(), kBaglantiKurulamiyor);
    QVERIFY(edit().isEnabled());
}

KELVAR_GUI_TEST_MAIN(TstStockTab)

#include "tst_stocktab.moc"
