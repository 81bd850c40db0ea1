#include "app/Deployment.h"
#include "app/Unit1.h"
#include "app/utils.h"
#include "appserver/AppServer.h"
#include "basket/BasketLines.h"
#include "basket/BasketTab.h"
#include "catalogue/stokayarintiU.h"
#include "kit/data/DatasetModel.h"
#include "kit/data/NumberFormat.h"
#include "kit/tasks/FreeWorker.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"
#include "tests/app/LoginFixture.h"
#include "tests/support/FakePlatform.h"
#include "ui_BasketTab.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// The basket tab of a main window logged in to the real application server.
class TstBasketTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void totalsOfTheSelectedLines();
    void totalsExample();
    void toggleOnSecEditElsewhere();
    void deletingLeavesCaptionAndTotalsUntilTheNextShow();
    void deleteAllOnAnEmptyBasketAsksNothing();
    void overdueWarning();

private:
    void show();
    void addLines(int count);
    int column(const char* field);

    QTemporaryDir m_dir;
    std::unique_ptr<AppServer> m_server;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<TForm1> m_form;
    BasketTab* tab() { return m_form->sepetSekmesi(); }
    kit::Dataset& sepet() { return m_form->sepetSatirlari().sepet; }
    QString caption() { return m_form->form()->sPageControl1->tabText(1); }
};

void TstBasketTab::initTestCase() {
    ServerSettings settings;
    settings.databasePath = m_dir.filePath(QStringLiteral("demo.sqlite"));
    settings.port = 0;
    settings.webPort = 0;
    settings.demoParts = 300;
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
    m_form->resize(1400, 800);
    m_form->show();
}

void TstBasketTab::cleanupTestCase() {
    m_form.reset();
    m_server->stop();
    Deployment::install(Deployment::builtIn());
}

void TstBasketTab::show() {
    QSignalSpy done(tab(), &BasketTab::yuklendi);
    if (m_form->form()->sPageControl1->currentWidget() == m_form->form()->ssepet)
        tab()->ssepetShow();
    else
        m_form->form()->sPageControl1->setCurrentWidget(m_form->form()->ssepet);
    QVERIFY(done.wait(20000));
}

// Lines put straight into the server's basket.
void TstBasketTab::addLines(int count) {
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(m_server->port()));
    bagc.open();
    TServerMethods1Client client(bagc);
    TSonucBilgisi kopya;
    kopya.Kopyala(m_form->sbilgi);
    client.SepetHepsiniSil(&kopya); // the demo dealer's basket starts with lines of its own
    const auto stok = client.StokAraGetirKelvar(QStringLiteral("FILTRE"), &kopya);
    stok->first();
    for (int i = 0; i < count; ++i, stok->next())
        client.SepetEkle2(&kopya, kopya.CARINO(), stok->value("STOK_STOKNO").toInt(), stok->text("BARKOD"),
                          stok->text("ADI"), 1 + i, 20, stok->value("FIYAT").toDouble(), 10, kopya.Sirano(),
                          0, 0, 0, 0);
}

int TstBasketTab::column(const char* field) {
    QAbstractItemModel* model = tab()->grid()->view()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, kit::DatasetModel::FieldNameRole).toString() ==
            QLatin1String(field))
            return c;
    return -1;
}

void TstBasketTab::totalsOfTheSelectedLines() {
    addLines(3);
    show();
    QCOMPARE(caption(), QString::number(sepet().recordCount()) + QStringLiteral("=Sepet"));
    QCOMPARE(sepet().recordCount(), 3);
    tab()->Button4Click(); // every line selected, on the server too
    double all = 0;
    for (sepet().first(); !sepet().eof(); sepet().next())
        all += sepet().value("TUTAR").toDouble();
    QCOMPARE(tab()->form()->aratoplaml->text(),
             kit::NumberFormat::format(IkiHaneYuvarla(all), u"#,###,##0.00"));

    // The second line unselected by a double-click on its "Seç" cell: lines one and three count.
    tab()->grid()->view()->setCurrentIndex(tab()->grid()->view()->model()->index(1, column("SEC")));
    tab()->Deitir1Click();
    double oneAndThree = 0;
    for (int r : {0, 2}) {
        sepet().setRecNo(tab()->grid()->datasetRow(r) + 1);
        oneAndThree = IkiHaneYuvarla(oneAndThree + sepet().value("TUTAR").toDouble());
    }
    QCOMPARE(tab()->form()->aratoplaml->text(), kit::NumberFormat::format(oneAndThree, u"#,###,##0.00"));
    show(); // the server holds the selection
    int selected = 0;
    for (sepet().first(); !sepet().eof(); sepet().next())
        selected += sepet().value("SEC").toInt();
    QCOMPARE(selected, 2);
    tab()->Button5Click();
    QCOMPARE(tab()->form()->geneltoplaml->text(), QStringLiteral("0,00"));
}

void TstBasketTab::totalsExample() {
    kit::Dataset& s = sepet();
    s.clearFields();
    for (const char* f : {"SEC", "TUTAR", "INDIRIMTUTAR", "VERGITUTARI"})
        s.addField(QString::fromLatin1(f),
                   f == std::string("SEC") ? kit::FieldType::Int32 : kit::FieldType::Float);
    s.appendRecord({1, 100.0, 12.5, 15.75});
    s.appendRecord({0, 999.0, 1.0, 1.0});
    tab()->SepetToplamlari();
    const Ui::SepetSekmesi& ui = *tab()->form();
    QCOMPARE(ui.aratoplaml->text(), QStringLiteral("100,00"));
    QCOMPARE(ui.indiriml->text(), QStringLiteral("12,50"));
    QCOMPARE(ui.vergil->text(), QStringLiteral("15,75"));
    QCOMPARE(ui.nettutarl->text(), QStringLiteral("87,50"));
    QCOMPARE(ui.geneltoplaml->text(), QStringLiteral("103,25"));
    QVERIFY(ui.GroupBox2->isHidden());
}

void TstBasketTab::toggleOnSecEditElsewhere() {
    show();
    QVERIFY(sepet().recordCount() > 0);
    int editorShown = 0;
    m_form->sepetSatirlari().editoruGoster = [&](Tstokayarinti&) {
        ++editorShown;
        return int(QDialog::Rejected);
    };
    QTableView* view = tab()->grid()->view();
    view->setCurrentIndex(view->model()->index(0, column("STOKADI")));
    const int before = sepet().value("SEC").toInt();
    tab()->Deitir1Click();
    QCOMPARE(editorShown, 1);
    view->setCurrentIndex(view->model()->index(0, column("SEC")));
    tab()->Deitir1Click();
    QCOMPARE(editorShown, 1);
    sepet().setRecNo(tab()->grid()->datasetRow(0) + 1);
    QCOMPARE(sepet().value("SEC").toInt(), before == 0 ? 1 : 0);
}

void TstBasketTab::deletingLeavesCaptionAndTotalsUntilTheNextShow() {
    show();
    tab()->Button4Click();
    const int lines = sepet().recordCount();
    const QString captionBefore = caption();
    const QString totalBefore = tab()->form()->geneltoplaml->text();
    tab()->grid()->view()->setCurrentIndex(tab()->grid()->view()->model()->index(0, column("STOKADI")));
    m_platform->answer(kit::ModalResult::No);
    tab()->SatrSil1Click();
    QCOMPARE(sepet().recordCount(), lines); // "Hayır": nothing happens
    const auto question = m_platform->shown().constLast();
    QCOMPARE(question.text, QStringLiteral("Satırı silmek istiyor musunuz "));
    QCOMPARE(question.request.focus, kit::MsgDlgBtn::No);
    m_platform->answer(kit::ModalResult::Yes);
    tab()->SatrSil1Click();
    QCOMPARE(m_platform->texts().constLast(), QStringLiteral("Satır silindi !"));
    QCOMPARE(sepet().recordCount(), lines - 1);
    QCOMPARE(caption(), captionBefore);
    QCOMPARE(tab()->form()->geneltoplaml->text(), totalBefore);
    show();
    QCOMPARE(caption(), QString::number(lines - 1) + QStringLiteral("=Sepet"));
}

void TstBasketTab::deleteAllOnAnEmptyBasketAsksNothing() {
    show();
    m_platform->answer(kit::ModalResult::Yes);
    tab()->HepsiniSil1Click();
    QCOMPARE(m_platform->texts().constLast(), QStringLiteral("Sepet Silindi !"));
    QCOMPARE(sepet().recordCount(), 0);
    const qsizetype shown = m_platform->shown().size();
    tab()->HepsiniSil1Click(); // empty now: no question
    QCOMPARE(m_platform->shown().size(), shown);
}

// The label shows the server's warning for the dealer, or stays empty; shown again, it is
// emptied first.
void TstBasketTab::overdueWarning() {
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(m_server->port()));
    bagc.open();
    const QString expected = TServerMethods1Client(bagc).CariVadeGunGecmismiBul(m_form->sbilgi.CARINO());
    bagc.close();
    tab()->form()->lbluyarbakiye->setText(QStringLiteral("eski"));
    show();
    QTRY_COMPARE_WITH_TIMEOUT(kit::FreeWorker::running(), 0,
                              20000); // the worker hands its text over on this thread
    QCOMPARE(tab()->form()->lbluyarbakiye->text(), expected);
    QCOMPARE(tab()->form()->lbluyarbakiye->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(tab()->form()->lbluyarbakiye->font().bold());
}

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    TstBasketTab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_baskettab.moc"
