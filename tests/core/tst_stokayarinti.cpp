#include "core/asyncresimu.h"
#include "core/stokayarintiU.h"
#include "kit/ui/CurrencyEdit.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class TstStokayarinti : public QObject {
    Q_OBJECT
private slots:
    void amounts_data();
    void amounts();
    void boxRounding_data();
    void boxRounding();
    void f4TakesTheVatOut();
};

namespace {
std::unique_ptr<Tstokayarinti> editor(double price, int quantity, QList<double> rates, double vat) {
    auto w = std::make_unique<Tstokayarinti>(nullptr, 7);
    w->kdvoran = vat;
    w->FiyatBilgisi(price, {rates.value(0), rates.value(1), rates.value(2), rates.value(3)});
    w->Setkoliadet(1);
    w->setAdet(quantity);
    return w;
}
} // namespace

void TstStokayarinti::amounts_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QList<double>>("rates");
    QTest::addColumn<double>("vat");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("unitWithVat");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("discountShown");
    QTest::newRow("10 % then 5 %") << 100.0 << 3 << QList<double>{10, 5, 0, 0} << 18.0 << 43.5 << 100.89
                                   << 302.67 << true;
    QTest::newRow("0.5 % hidden yet applied")
        << 100.0 << 1 << QList<double>{0.5, 0, 0, 0} << 0.0 << 0.5 << 99.5 << 99.5 << false;
    QTest::newRow("negative rate ignored")
        << 50.0 << 2 << QList<double>{-10, 0, 0, 0} << 20.0 << 0.0 << 60.0 << 120.0 << false;
    QTest::newRow("exactly 1 point is not shown")
        << 10.0 << 4 << QList<double>{1, 0, 0, 0} << 0.0 << 0.4 << 9.9 << 39.6 << false;
}

void TstStokayarinti::amounts() {
    QFETCH(double, price);
    QFETCH(int, quantity);
    QFETCH(QList<double>, rates);
    QFETCH(double, vat);
    QFETCH(double, discount);
    QFETCH(double, unitWithVat);
    QFETCH(double, total);
    QFETCH(bool, discountShown);
    const auto w = editor(price, quantity, rates, vat);
    w->show();
    QCOMPARE(child<kit::CurrencyEdit>(*w, "indtutar").value(), discount);
    QCOMPARE(child<kit::CurrencyEdit>(*w, "kdvdahiltutar").value(), unitWithVat);
    QCOMPARE(child<kit::CurrencyEdit>(*w, "geneltutar").value(), total);
    QCOMPARE(child<kit::CurrencyEdit>(*w, "indtutar").isVisible(), discountShown);
    QCOMPARE(child<QLabel>(*w, "indirimoran").isVisible(), discountShown);
    QCOMPARE(child<QLabel>(*w, "indirimoran").text(), QStringLiteral("İndirim:")); // until the caller sets it
    QVERIFY(child<TAsyncResim>(*w, "AsyncResim1").Url().endsWith(QStringLiteral("7")));
}

void TstStokayarinti::boxRounding_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("result");
    QTest::newRow("10 in boxes of 6 on Sipariş ekle") << 6 << 10 << false << 12;
    QTest::newRow("12 stays") << 6 << 12 << false << 12;
    QTest::newRow("Enter keeps 10") << 6 << 10 << true << 10;
    QTest::newRow("box 0 counts as 1") << 0 << 7 << false << 7;
    QTest::newRow("held at the maximum 10000") << 6 << 9999 << false << 10000;
}

void TstStokayarinti::boxRounding() {
    QFETCH(int, box);
    QFETCH(int, typed);
    QFETCH(bool, byEnter);
    QFETCH(int, result);
    Tstokayarinti w(nullptr, 1);
    w.Setkoliadet(box);
    auto& adet = child<QSpinBox>(w, "adet");
    QCOMPARE(adet.value(), std::max(1, box));
    // Shown modally as the basket shows it; the quantity typed where the focus is.
    bool typedIntoQuantity = false;
    auto answered = answerNext<Tstokayarinti>([&](Tstokayarinti& editor) {
        QWidget* focus = QApplication::focusWidget();
        typedIntoQuantity = focus == &adet;
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, QString::number(typed));
        if (byEnter)
            QTest::keyClick(focus, Qt::Key_Return);
        else
            QTest::mouseClick(&child<QPushButton>(editor, "ParcaliTus1"), Qt::LeftButton);
    });
    QCOMPARE(w.exec(), int(QDialog::Accepted));
    QVERIFY(*answered);
    QVERIFY(typedIntoQuantity);
    QCOMPARE(adet.value(), result);
}

void TstStokayarinti::f4TakesTheVatOut() {
    const auto w = editor(120, 1, {0, 0, 0, 0}, 20);
    w->show();
    auto& birimfiyat = child<kit::CurrencyEdit>(*w, "birimfiyat");
    QTest::keyClick(&birimfiyat, Qt::Key_F4); // a dealer's price is not his to change
    QCOMPARE(birimfiyat.value(), 120.0);
    w->SaticiHaklari(true); // a sales representative's is
    QTest::keyClick(&birimfiyat, Qt::Key_F4);
    QCOMPARE(birimfiyat.value(), 100.0);
    QCOMPARE(child<kit::CurrencyEdit>(*w, "kdvdahiltutar").value(), 120.0);
    QTest::keyClick(&birimfiyat, Qt::Key_Return); // swallowed: the window stays
    QCOMPARE(w->result(), 0);
    QVERIFY(w->isVisible());
}

KELVAR_GUI_TEST_MAIN(TstStokayarinti)
#include "tst_stokayarinti.moc"
