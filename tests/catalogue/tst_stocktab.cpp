#include "app/Deployment.h"
#include "app/Unit1.h"
#include "app/utils.h"
#include "appserver/AppServer.h"
#include "catalogue/StockTab.h"
#include "kit/data/DatasetModel.h"
#include "kit/ui/DataGrid.h"
#include "tests/app/LoginFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestHttpServer.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// The stock tab of a main window logged in to the real application server.
class TstStockTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void letterMapping();
    void searchCaptionsAndClear();
    void layoutsByWindowWidth();
    void priceInformation();
    void failedSearch();

private:
    bool search(const QString& text);
    StockTab& tab() { return *m_form->stokSekmesi(); }
    Ui::TForm1& ui() { return *m_form->form(); }
    QString caption() { return ui().sPageControl1->tabText(0); }

    QTemporaryDir m_dir;
    std::unique_ptr<AppServer> m_server;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<TForm1> m_form;
};

void TstStockTab::initTestCase() {
    ServerSettings settings;
    settings.databasePath = m_dir.filePath(QStringLiteral("demo.sqlite"));
    settings.port = 0;
    settings.webPort = 0;
    settings.demoParts = 600;
    settings.ownWorkstation = BilgisayarIdAl();
    m_server = std::make_unique<AppServer>(settings);
    m_server->start();
    Deployment d = Deployment::builtIn();
    d.serverPort = QString::number(m_server->port());
    d.webHost = d.echoHost = d.updateHost = QStringLiteral("127.0.0.1:%1").arg(m_server->webPort());
    Deployment::install(d);
    m_platform = std::make_unique<FakePlatform>();
    m_form = std::make_unique<TForm1>();
    LoginFixture::answerLogin(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    QVERIFY(m_form->FormCreate());
    m_form->resize(1300, 800);
    m_form->show();
}

void TstStockTab::cleanupTestCase() {
    m_form.reset();
    m_server->stop();
    Deployment::install(Deployment::builtIn());
}

bool TstStockTab::search(const QString& text) {
    ui().araedit->setText(text);
    QSignalSpy done(&tab(), &StockTab::aramaBitti);
    QTest::keyClick(ui().araedit, Qt::Key_Return);
    if (ui().araedit->isEnabled()) return false; // the disabled edit is the guard while searching
    return done.wait(20000) && !done.constFirst().constFirst().toBool();
}

void TstStockTab::letterMapping() {
    const QString typed = QStringLiteral("ğĞüÜşŞöÖçÇıİaz9");
    QCOMPARE(
        [&] {
            QString out;
            for (QChar c : typed)
                out += StockTab::HarfCevir(c);
            return out;
        }(),
        QStringLiteral("gGuUsSoOcCIIaz9"));
    ui().araedit->clear();
    for (QChar c : QStringLiteral("yağ")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(ui().araedit, &press);
    }
    QCOMPARE(ui().araedit->text(), QStringLiteral("YAG"));
    QApplication::clipboard()->setText(QStringLiteral("şoför"));
    QTest::keyClick(ui().araedit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ui().araedit->text(), QStringLiteral("YAGŞOFÖR")); // pasted text keeps its letters
}

void TstStockTab::searchCaptionsAndClear() {
    QVERIFY(search(QStringLiteral("FILTRE")));
    QVERIFY(tab().stok.recordCount() > 0);
    QCOMPARE(caption(), QString::number(tab().stok.recordCount()) + QStringLiteral("=Stok Listesi"));
    QVERIFY(ui().araedit->isEnabled());
    QCOMPARE(ui().araedit->selectedText(), QStringLiteral("FILTRE"));
    QVERIFY(ui().gifstokara->isHidden());
    QCOMPARE(tab().grid()->summaryText(QStringLiteral("OEM1")).isEmpty(), false);

    QStringList menu;
    for (QAction* item : tab().popstok()->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(menu, (QStringList{"Sepete Ekle", "-", "Sipariş Bakiyeleriniz", "-", "Siparişleri Göster", "-",
                                "Stok Hareketleri"}));

    QVERIFY(search(QStringLiteral("YOKBOYLEBIRPARCA")));
    QCOMPARE(caption(), QStringLiteral("0=Stok Listesi"));

    QVERIFY(search(QStringLiteral("BALATA")));
    tab().SpeedButton1Click(); // "Temizle"
    QCOMPARE(tab().stok.recordCount(), 0);
    QCOMPARE(caption(), QStringLiteral("Stok Listesi"));
    QVERIFY(ui().araedit->text().isEmpty());
}

void TstStockTab::layoutsByWindowWidth() {
    QVERIFY(search(QStringLiteral("FILTRE")));
    QTableView* view = tab().grid()->view();
    const auto shown = [&](const char* field) {
        const int c = tab().grid()->rows()->columnOf(QString::fromLatin1(field));
        return c >= 0 && !view->isColumnHidden(c);
    };
    for (const int width : {1152, 1153}) {
        m_form->resize(width, 800);
        QApplication::processEvents();
        QCOMPARE(m_form->width(), width);
        tab().StokKolonAyarla();
        const bool wide = width >= 1153;
        QCOMPARE(shown("KDVDAHIL"), wide);
        QCOMPARE(shown("FIYATBILGISI"), !wide);
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), wide ? 60 : 100);
    }
}

void TstStockTab::priceInformation() {
    kit::Dataset stok;
    for (const char* f : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"})
        stok.addField(QString::fromLatin1(f), kit::FieldType::Float);
    stok.appendRecord({1234.5, 0.0, 1000.0, 1200.0});
    stok.appendRecord({100.0, 90.0, 85.5, 102.6});
    QCOMPARE(StockTab::FiyatBilgisi(stok, 0),
             QStringLiteral("Liste Fiyatı: 1.234,50\r\nNetFiyat: 1.000,00\r\nKDV li Fiyat: 1.200,00\r\n"));
    QCOMPARE(StockTab::FiyatBilgisi(stok, 1).count(QStringLiteral("\r\n")), 4);
    QVERIFY(StockTab::FiyatBilgisi(stok, 1).contains(QStringLiteral("Kampanyalı Fiyat: 90,00\r\n")));
}

// Run last: the server goes away. The list empties, the standard message shows, the caption
// resets; also in a second window whose very first search fails.
void TstStockTab::failedSearch() {
    QVERIFY(search(QStringLiteral("FILTRE")));
    TForm1 second;
    LoginFixture::answerLogin(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    QVERIFY(second.FormCreate());
    m_server->stop();
    m_platform.reset(); // one scripted platform at a time: the old one restores its predecessor
    m_platform = std::make_unique<FakePlatform>();
    QVERIFY(!search(QStringLiteral("BALATA")));
    QCOMPARE(tab().stok.recordCount(), 0);
    QCOMPARE(caption(), QStringLiteral("Stok Listesi"));
    QCOMPARE(m_platform->texts().constLast(), kBaglantiKurulamiyor);
    QVERIFY(ui().araedit->isEnabled());

    StockTab& first = *second.stokSekmesi();
    second.form()->araedit->setText(QStringLiteral("BALATA"));
    QSignalSpy done(&first, &StockTab::aramaBitti);
    first.SpeedButton2Click();
    QVERIFY(done.wait(20000));
    QVERIFY(done.constFirst().constFirst().toBool());
    QCOMPARE(first.stok.recordCount(), 0);
    QCOMPARE(second.form()->sPageControl1->tabText(0), QStringLiteral("Stok Listesi"));
}

KELVAR_GUI_TEST_MAIN(TstStockTab)

#include "tst_stocktab.moc"
