#include "app/Deployment.h"
#include "app/Unit1.h"
#include "app/utils.h"
#include "appserver/AppServer.h"
#include "appserver/db/Database.h"
#include "basket/BasketLines.h"
#include "basket/BasketTab.h"
#include "basket/ONAYSIPU.h"
#include "catalogue/StockTab.h"
#include "catalogue/stokayarintiU.h"
#include "kit/data/DatasetModel.h"
#include "kit/data/NumberFormat.h"
#include "kit/tasks/FreeWorker.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"
#include "tests/app/LoginFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestHttpServer.h"
#include "ui_BasketTab.h"
#include "ui_ONAYSIPU.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <httplib.h>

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
    void confirmAndSendAnOrder();
    void aCutReplyLeavesTheWholeOrderAndNoDouble();
    void fromSearchToOrder();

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
    return tab()->grid()->rows()->columnOf(QString::fromLatin1(field));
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

// Nothing selected: no window. Then one of two lines selected and sent through the
// confirmation: the choices, the checks, and the order as the server stores it.
void TstBasketTab::confirmAndSendAnOrder() {
    addLines(2);
    show();
    tab()->Button5Click();
    int windows = 0;
    tab()->onayGoster = [&](TONAYSIP&) { return ++windows, int(QDialog::Rejected); };
    tab()->Button1Click();
    QCOMPARE(m_platform->texts().constLast(), QStringLiteral("Gönderilecek Parça Yok "));
    QCOMPARE(windows, 0);

    QTableView* view = tab()->grid()->view();
    view->setCurrentIndex(view->model()->index(0, column("SEC")));
    tab()->Deitir1Click();
    const int kept = sepet().recordCount() - 1;
    QString summary, single, warning, blankCheck;
    tab()->onayGoster = [&](TONAYSIP& w) {
        Ui::TONAYSIP& ui = *w.form();
        summary = ui.Label2->text();
        const QList<QRadioButton*> states = ui.teslimbox->findChildren<QRadioButton*>();
        const QList<QRadioButton*> types = ui.boxkargo->findChildren<QRadioButton*>();
        if (states.size() != 3 || !states[1]->isChecked() || types.size() != 3) return int(QDialog::Rejected);
        for (QRadioButton* t : types)
            if (t->isChecked()) return int(QDialog::Rejected); // no cargo type at first
        types[2]->click();                                     // one firm: chosen at once, with its warning
        single = ui.kargocombo->currentText();
        warning = ui.uyarikargo->text();
        types[0]->click(); // four firms: the blank stays
        ui.aciklamagir->setPlainText(QStringLiteral("Acil, teşekkürler"));
        w.Button1Click();
        blankCheck = m_platform->texts().constLast();
        if (w.result() != 0) return int(QDialog::Rejected);
        ui.kargocombo->setCurrentText(QStringLiteral("MNG Kargo"));
        w.Button1Click();
        return w.result();
    };
    tab()->Button1Click();
    QVERIFY(summary.startsWith(QStringLiteral("Kullanıcı: BAYI\nCari     : ")));
    QVERIFY(summary.endsWith(QStringLiteral("\nTutar    : ") + tab()->form()->geneltoplaml->text()));
    QCOMPARE(single, QStringLiteral("Kelvar Anlaşmalı Ambar"));
    QCOMPARE(warning, QStringLiteral("Ambar siparişleri ertesi iş günü yola çıkar."));
    QCOMPARE(blankCheck, QStringLiteral("Lütfen Kargo  Seçiniz !"));
    QCOMPARE(m_platform->texts().constLast(), QStringLiteral("Siparişiniz Gönderildi !"));
    QCOMPARE(sepet().recordCount(), kept); // only the unselected line is left

    Statement order = m_server->pool().local().prepare(
        "SELECT teslim_id, kargo_id, aciklama FROM orders WHERE carino = ? ORDER BY sirano DESC LIMIT 1");
    order.bind(1, m_form->sbilgi.CARINO());
    QVERIFY(order.step());
    QCOMPARE(order.text(2), QStringLiteral("Acil, teşekkürler"));
    QCOMPARE(order.text(1).toInt(), 1);
    QCOMPARE(order.text(0).toInt(), 2); // the second delivery state, as preselected
}

// The reply to the order is cut after the server has stored it: the client reports the
// error; the server holds the whole order; sending again adds nothing.
void TstBasketTab::aCutReplyLeavesTheWholeOrderAndNoDouble() {
    addLines(3);
    show();
    tab()->Button4Click();
    const int selected = sepet().recordCount();
    const int target = m_server->port();
    TestHttpServer proxy([target](const httplib::Request& request, httplib::Response& response) {
        httplib::Client server("127.0.0.1", target);
        const auto reply = server.Post("/datasnap/call", request.body, "application/json");
        if (!reply) return;
        response.status = reply->status;
        if (request.body.find("TServerMethods1.SiparisKaydet") == std::string::npos) {
            response.set_content(reply->body, "application/json");
            return;
        }
        // The order is in; the connection breaks before its answer arrives.
        response.set_content_provider(reply->body.size(), "application/json",
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    });
    const QString port = m_form->bagc.port();
    m_form->bagc.setPort(proxy.portText());
    tab()->onayGoster = [](TONAYSIP& w) {
        w.form()->teslimbox->findChildren<QRadioButton*>().value(0)->setChecked(true);
        w.form()->boxkargo->findChildren<QRadioButton*>().value(2)->click();
        w.Button1Click();
        return w.result();
    };
    const auto orders = [&] {
        Statement count =
            m_server->pool().local().prepare("SELECT COUNT(*), (SELECT COUNT(*) FROM order_lines WHERE "
                                             "siparis_sirano = (SELECT MAX(sirano) FROM orders "
                                             "WHERE carino = ?)) FROM orders WHERE carino = ?");
        count.bind(1, m_form->sbilgi.CARINO()).bind(2, m_form->sbilgi.CARINO());
        count.step();
        return std::pair(count.int64(0), count.int64(1));
    };
    const auto before = orders().first;
    tab()->Button1Click();
    QCOMPARE(m_platform->shown().constLast().kind, FakePlatform::Kind::ErrorReport);
    const auto [count, lines] = orders();
    QCOMPARE(count, before + 1);
    QCOMPARE(lines, std::int64_t(selected)); // the whole order, every selected line

    m_form->bagc.setPort(port); // the line is back
    tab()->Button1Click();      // the user tries again: nothing is left selected on the server
    QCOMPARE(m_platform->texts().constLast(), QStringLiteral("Sipariş Göndermede Hata"));
    QCOMPARE(orders().first, before + 1);
}

// The whole road: search, two parts into the basket through the editor, one selected,
// sent with a delivery state, cargo type, firm and message; the basket keeps the other
// line and the previous orders hold the new one with the message.
void TstBasketTab::fromSearchToOrder() {
    kit::Connection direct;
    direct.setHostName(QStringLiteral("127.0.0.1"));
    direct.setPort(QString::number(m_server->port()));
    direct.open();
    TSonucBilgisi kopya;
    kopya.Kopyala(m_form->sbilgi);
    TServerMethods1Client(direct).SepetHepsiniSil(&kopya);
    direct.close();

    StockTab& stok = *m_form->stokSekmesi();
    m_form->form()->araedit->setText(QStringLiteral("BALATA"));
    QSignalSpy found(&stok, &StockTab::aramaBitti);
    stok.SpeedButton2Click();
    QVERIFY(found.wait(20000));
    QVERIFY(stok.stok.recordCount() >= 2);
    m_form->sepetSatirlari().editoruGoster = [](Tstokayarinti&) { return int(QDialog::Accepted); };
    QTableView* stockView = stok.grid()->view();
    QStringList codes;
    for (int row : {0, 1}) {
        stockView->setCurrentIndex(stockView->model()->index(row, 0));
        stok.SatirAc();
        codes << stok.stok.text(QStringLiteral("BARKOD"));
    }
    show();
    QCOMPARE(sepet().recordCount(), 2);
    tab()->Button5Click();
    QTableView* view = tab()->grid()->view();
    view->setCurrentIndex(view->model()->index(0, column("SEC")));
    tab()->Deitir1Click();
    sepet().setRecNo(tab()->grid()->datasetRow(0) + 1);
    const QString sent = sepet().text(QStringLiteral("BARKOD"));
    tab()->onayGoster = [](TONAYSIP& w) {
        w.form()->teslimbox->findChildren<QRadioButton*>().value(2)->setChecked(true);
        w.form()->boxkargo->findChildren<QRadioButton*>().value(1)->click();
        w.form()->kargocombo->setCurrentText(QStringLiteral("Aras Kargo"));
        w.form()->aciklamagir->setPlainText(QStringLiteral("Hafta içi teslim, teşekkürler"));
        w.Button1Click();
        return w.result();
    };
    tab()->Button1Click();
    QCOMPARE(m_platform->texts().constLast(), QStringLiteral("Siparişiniz Gönderildi !"));
    QCOMPARE(sepet().recordCount(), 1);
    sepet().first();
    QVERIFY(sepet().text(QStringLiteral("BARKOD")) != sent);

    direct.open();
    TServerMethods1Client client(direct);
    const auto orders = client.OncekiSiparisler(m_form->sbilgi.CARINO());
    int newest = 0;
    for (orders->first(); !orders->eof(); orders->next())
        newest = std::max(newest, orders->value(QStringLiteral("IDNO")).toInt());
    QVERIFY(orders->locate(QStringLiteral("IDNO"), newest));
    QCOMPARE(orders->text(QStringLiteral("VERENINNOTU")), QStringLiteral("Hafta içi teslim, teşekkürler"));
    QCOMPARE(orders->text(QStringLiteral("KARGOADI")), QStringLiteral("Aras Kargo"));
    const auto lines = client.SiparisAyrintisi2(m_form->sbilgi.CARINO(), newest);
    direct.close();
    QCOMPARE(lines->recordCount(), 1);
    lines->first();
    QCOMPARE(lines->text(QStringLiteral("BARKOD")), sent);
}

KELVAR_GUI_TEST_MAIN(TstBasketTab)

#include "tst_baskettab.moc"
