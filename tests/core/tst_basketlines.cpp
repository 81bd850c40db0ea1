#include "core/BasketLines.h"
#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/stokayarintiU.h"
#include "core/utils.h"
#include "kit/ui/CurrencyEdit.h"
#include "server/proxim.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// Lines added and changed through the editor land in the real server's basket.
class TstBasketLines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void addFromTheStockListThenChangeTheSameLine();
    void salesRepChangesOnlyQuantityAndPrice();
    void boxQuantityFallsBackToOne();
    void theEditorSendsItsOwnLineWhateverTheBasketDoesMeanwhile();

private:
    // A client context logged in as the account registered to workstation.
    std::unique_ptr<ClientContext> contextOf(const QString& workstation);
    std::unique_ptr<kit::Dataset> search(const TSonucBilgisi& bilgi, const QString& kod);
    // The next line editor: edit runs on it, then "Sipariş ekle" (or "Vazgeç") is clicked.
    static std::shared_ptr<bool> answerEditor(std::function<void(Tstokayarinti&)> edit, bool accept = true);
    // Runs an opening on a window's calls, as a list tab would, and waits until they end.
    void open(const std::function<void(RemoteCalls&)>& opening);

    std::unique_ptr<DemoServerFixture> m_demo;
    kit::Connection m_bagc;
    ClientContext* m_context = nullptr; // the context of the opening under way
};

void TstBasketLines::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(400);
    m_bagc.setHostName(QStringLiteral("127.0.0.1"));
    m_bagc.setPort(QString::number(m_demo->server().port()));
}

void TstBasketLines::cleanupTestCase() {
    m_demo.reset();
}

std::unique_ptr<ClientContext> TstBasketLines::contextOf(const QString& workstation) {
    const auto record = m_demo->direct([&](TServerMethods1Client& c) { return c.BuyukGetir(workstation); });
    auto context = std::make_unique<ClientContext>(m_bagc, *record, nullptr);
    m_context = context.get();
    return context;
}

void TstBasketLines::open(const std::function<void(RemoteCalls&)>& opening) {
    QWidget tab;
    RemoteCalls yol(&tab, *m_context);
    opening(yol);
    QVERIFY(DemoServerFixture::idle(yol));
}

std::unique_ptr<kit::Dataset> TstBasketLines::search(const TSonucBilgisi& bilgi, const QString& kod) {
    return m_demo->direct([&](TServerMethods1Client& c) { return c.StokAraGetirKelvar(kod, &bilgi); });
}

std::shared_ptr<bool> TstBasketLines::answerEditor(std::function<void(Tstokayarinti&)> edit, bool accept) {
    return answerNext<Tstokayarinti>([edit, accept](Tstokayarinti& editor) {
        edit(editor);
        QTest::mouseClick(&child<QPushButton>(editor, accept ? "ParcaliTus1" : "ParcaliTus2"),
                          Qt::LeftButton);
    });
}

void TstBasketLines::addFromTheStockListThenChangeTheSameLine() {
    const auto context = contextOf(QStringLiteral("DEMO-BAYI-3"));
    BasketLines& lines = context->sepet();
    auto stok = search(context->sbilgi(), QStringLiteral("FILTRE"));
    QVERIFY(stok->recordCount() > 0);
    stok->first();
    const int stokno = stok->value(QStringLiteral("STOK_STOKNO")).toInt();
    const int box = m_demo->direct([&](TServerMethods1Client& c) { return c.EnVer(stokno); });

    int startedAt = 0, step = 0;
    QString caption;
    auto answered = answerEditor([&](Tstokayarinti& editor) {
        auto& adet = child<QSpinBox>(editor, "adet");
        startedAt = adet.value();
        step = adet.singleStep();
        caption = child<QLabel>(editor, "indirimoran").text();
        adet.setValue(std::max(1, box) * 2);
    });
    open([&](RemoteCalls& yol) { lines.SatirAc(yol, *stok, stokno, BasketLines::Kaynak::Stok); });
    QVERIFY(*answered);
    QCOMPARE(startedAt, std::max(1, box));
    QCOMPARE(step, std::max(1, box));
    QVERIFY(caption.startsWith(stok->value(QStringLiteral("K")).toInt() > 0 ? QStringLiteral("Kampanyalı ")
                                                                            : QStringLiteral("İndirim: %")));
    QVERIFY(lines.sepet.isActive());
    QVERIFY(lines.sepet.locate(QStringLiteral("STOKNO"), stokno));
    QCOMPARE(lines.sepet.value(QStringLiteral("MIKTAR")).toDouble(), double(std::max(1, box) * 2));
    QCOMPARE(lines.sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble(),
             stok->value(QStringLiteral("FIYAT")).toDouble());
    const int count = lines.sepet.recordCount();

    // Opening the same part again changes its line instead of adding a second one.
    double shownQuantity = 0;
    answered = answerEditor([&](Tstokayarinti& editor) {
        auto& adet = child<QSpinBox>(editor, "adet");
        shownQuantity = adet.value();
        adet.setValue(std::max(1, box) * 3);
    });
    open([&](RemoteCalls& yol) { lines.SatirAc(yol, *stok, stokno, BasketLines::Kaynak::Stok); });
    QVERIFY(*answered);
    QCOMPARE(shownQuantity, double(std::max(1, box) * 2));
    QCOMPARE(lines.sepet.recordCount(), count);
    QVERIFY(lines.sepet.locate(QStringLiteral("STOKNO"), stokno));
    QCOMPARE(lines.sepet.value(QStringLiteral("MIKTAR")).toDouble(), double(std::max(1, box) * 3));

    // Cancelled: nothing is sent.
    answered = answerEditor([](Tstokayarinti&) {}, false);
    open([&](RemoteCalls& yol) { lines.SatirAc(yol, *stok, stokno, BasketLines::Kaynak::Stok); });
    QVERIFY(*answered);
    QVERIFY(lines.sepet.locate(QStringLiteral("STOKNO"), stokno));
    QCOMPARE(lines.sepet.value(QStringLiteral("MIKTAR")).toDouble(), double(std::max(1, box) * 3));
    QVERIFY(m_demo->platform().texts().isEmpty());
}

// A sales representative may edit price and rates; an update sends the new quantity and
// price but the line's stored rates, and stock number 0.
void TstBasketLines::salesRepChangesOnlyQuantityAndPrice() {
    const auto context = contextOf(QStringLiteral("DEMO-SATICI-1"));
    QCOMPARE(context->sbilgi().MusteriTipi(), 1);
    // Acting for one of his dealers, as the customer selection leaves the record.
    TSonucBilgisi actingFor;
    actingFor.Kopyala(context->sbilgi());
    actingFor.setCARINO(4);
    context->setSbilgi(actingFor);
    BasketLines& lines = context->sepet();
    auto stok = search(context->sbilgi(), QStringLiteral("BALATA"));
    QVERIFY(stok->recordCount() > 0);
    stok->first();
    const int stokno = stok->value(QStringLiteral("STOK_STOKNO")).toInt();
    bool editable = false, ratesShown = false;
    auto answered = answerEditor([&](Tstokayarinti& editor) {
        editable = !child<kit::CurrencyEdit>(editor, "birimfiyat").isReadOnly() &&
                   !child<kit::CurrencyEdit>(editor, "edindirim1").isReadOnly();
        ratesShown = !child<QWidget>(editor, "GridPanel2").isHidden();
        child<kit::CurrencyEdit>(editor, "edindirim1").setValue(7);
    });
    open([&](RemoteCalls& yol) { lines.SatirAc(yol, *stok, stokno, BasketLines::Kaynak::Stok); });
    QVERIFY(*answered);
    QVERIFY(editable);
    QVERIFY(ratesShown);
    QVERIFY(lines.sepet.locate(QStringLiteral("STOKNO"), stokno));
    QCOMPARE(lines.sepet.value(QStringLiteral("INDIRIMORANI1")).toDouble(),
             7.0); // a new line sends the rates
    const int sirano = lines.sepet.value(QStringLiteral("SIRANO")).toInt();

    answered = answerEditor([](Tstokayarinti& editor) {
        child<kit::CurrencyEdit>(editor, "edindirim1").setValue(33);
        child<kit::CurrencyEdit>(editor, "birimfiyat").setValue(80);
        auto& adet = child<QSpinBox>(editor, "adet");
        adet.setValue(adet.value() + adet.singleStep());
    });
    const double before = lines.sepet.value(QStringLiteral("MIKTAR")).toDouble();
    open([&](RemoteCalls& yol) { lines.SatirAc(yol, *stok, stokno, BasketLines::Kaynak::Stok); });
    QVERIFY(*answered);
    QVERIFY(lines.sepet.locate(QStringLiteral("SIRANO"), sirano));
    QCOMPARE(lines.sepet.value(QStringLiteral("STOKNO")).toInt(), stokno); // identified by the line number
    QCOMPARE(lines.sepet.value(QStringLiteral("INDIRIMORANI1")).toDouble(), 7.0);
    QCOMPARE(lines.sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble(), 80.0);
    QVERIFY(lines.sepet.value(QStringLiteral("MIKTAR")).toDouble() > before);

    // A campaign row opens with an editable price and no rate fields.
    answered = answerEditor(
        [&](Tstokayarinti& editor) {
            ratesShown = !child<QWidget>(editor, "GridPanel2").isHidden();
            editable = !child<kit::CurrencyEdit>(editor, "birimfiyat").isReadOnly();
        },
        false);
    open([&](RemoteCalls& yol) { lines.KampanyaliSatirAc(yol, *stok, stokno); });
    QVERIFY(*answered);
    QVERIFY(editable);
    QVERIFY(!ratesShown);
}

// The server cannot tell a part's box quantity: the editor opens at one piece. No server at
// all: one round of attempts and the standard message, and no editor to fill in vain.
void TstBasketLines::boxQuantityFallsBackToOne() {
    const auto context = contextOf(QStringLiteral("DEMO-BAYI-3"));
    auto stok = search(context->sbilgi(), QStringLiteral("FILTRE"));
    stok->first();
    const int stokno = stok->value(QStringLiteral("STOK_STOKNO")).toInt();
    m_demo->faults().failMethod(QStringLiteral("EnVer"), QStringLiteral("Koli bilgisi yok"));
    int startedAt = 0, step = 0;
    auto answered = answerEditor(
        [&](Tstokayarinti& editor) {
            startedAt = child<QSpinBox>(editor, "adet").value();
            step = child<QSpinBox>(editor, "adet").singleStep();
        },
        false);
    open([&](RemoteCalls& yol) { context->sepet().StokSatirAc(yol, *stok, stokno); });
    QVERIFY(*answered);
    QCOMPARE(startedAt, 1);
    QCOMPARE(step, 1);
    m_demo->faults().clear();

    kit::Connection nowhere;
    nowhere.setHostName(QStringLiteral("127.0.0.1"));
    nowhere.setPort(QStringLiteral("1"));
    ClientContext unreachable(nowhere, context->sbilgi(), nullptr);
    m_context = &unreachable;
    const int sleepsBefore = int(m_demo->platform().sleeps().size());
    const qsizetype shownBefore = m_demo->platform().shown().size();
    answered = answerNext<Tstokayarinti>([](Tstokayarinti& e) { e.reject(); }, 1000);
    open([&](RemoteCalls& yol) { unreachable.sepet().StokSatirAc(yol, *stok, stokno); });
    // the attempts of a connection that never opens, then the standard message once
    QCOMPARE(int(m_demo->platform().sleeps().size()) - sleepsBefore, 11);
    QCOMPARE(m_demo->platform().texts().mid(shownBefore).count(kBaglantiKurulamiyor), 1);
    QTest::qWait(1100);
    QVERIFY(!*answered);
}

// Two lines at other prices and rates (a representative's are kept as he sends them); the
// editor opened on the first. While it is open the basket is loaded again and its cursor left
// on the other line, as a reload that lands then does: the change still goes to the first
// line with its own rates and price.
void TstBasketLines::theEditorSendsItsOwnLineWhateverTheBasketDoesMeanwhile() {
    const auto context = contextOf(QStringLiteral("DEMO-SATICI-1"));
    TSonucBilgisi actingFor = context->kopya();
    actingFor.setCARINO(4);
    context->setSbilgi(actingFor);
    const TSonucBilgisi hesap = context->kopya();
    m_demo->direct([&](TServerMethods1Client& c) {
        c.SepetHepsiniSil(&hesap);
        const auto stok = c.StokAraGetirKelvar(QStringLiteral("FILTRE"), &hesap);
        stok->first();
        for (const double oran : {10.0, 3.0}) {
            c.SepetEkle2(&hesap, hesap.CARINO(), stok->value("STOK_STOKNO").toInt(), stok->text("BARKOD"),
                         stok->text("ADI"), 1, 20, stok->value("FIYAT").toDouble(), oran, hesap.Sirano(), 0,
                         0, 0, 0);
            stok->next();
        }
        return 0;
    });
    BasketLines& lines = context->sepet();
    open([&](RemoteCalls& yol) { lines.SepetGetir(yol); });
    QCOMPARE(lines.sepet.recordCount(), 2);
    QVERIFY(lines.sepet.locate(QStringLiteral("INDIRIMORANI1"), 10.0));
    const int sirano = lines.sepet.value(QStringLiteral("SIRANO")).toInt();
    const double fiyat = lines.sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble();
    QVERIFY(lines.sepet.locate(QStringLiteral("INDIRIMORANI1"), 3.0));
    const int other = lines.sepet.value(QStringLiteral("SIRANO")).toInt();
    QVERIFY(lines.sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble() != fiyat);
    lines.sepet.locate(QStringLiteral("SIRANO"), sirano);

    QWidget tab;
    RemoteCalls yol(&tab, *context);
    auto answered = answerEditor([&](Tstokayarinti& editor) {
        // The basket comes again while the editor is open; its cursor ends on the other line.
        lines.SepetGetir(yol);
        QVERIFY(DemoServerFixture::idle(yol));
        QVERIFY(lines.sepet.locate(QStringLiteral("SIRANO"), other));
        auto& adet = child<QSpinBox>(editor, "adet");
        adet.setValue(adet.value() + adet.singleStep());
    });
    lines.SepetSatirDuzenle(yol, sirano);
    QVERIFY(DemoServerFixture::idle(yol));
    QVERIFY(*answered);
    const auto onServer =
        m_demo->direct([&](TServerMethods1Client& c) { return c.SepetVer2(hesap.CARINO()); });
    QVERIFY(onServer->locate(QStringLiteral("SIRANO"), sirano));
    QCOMPARE(onServer->value(QStringLiteral("INDIRIMORANI1")).toDouble(), 10.0);
    QCOMPARE(onServer->value(QStringLiteral("BIRIMFIYAT")).toDouble(), fiyat);
    QVERIFY(onServer->value(QStringLiteral("MIKTAR")).toDouble() > 1);
    QVERIFY(onServer->locate(QStringLiteral("SIRANO"), other));
    QCOMPARE(onServer->value(QStringLiteral("MIKTAR")).toDouble(), 1.0); // the other line untouched
}

KELVAR_GUI_TEST_MAIN(TstBasketLines)
#include "tst_basketlines.moc"
