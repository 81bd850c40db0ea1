/*
 * Drives the Tstokayarinti editor through QTest, checking the amounts it derives from a price,
 * four rates and a vat rate, how the quantity is rounded to the box size, which typed figures it
 * accepts or refuses, the live discount line and the F4 key. Most tests build the widget with the
 * editor helper. The modal ones open it with exec and let an answerNext callback type into it
 * while it is shown, recording what it sees for checks made after exec returns. Refusals are read
 * back as message texts from a FakePlatform instance.
 */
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

// Each slot with a matching _data slot is run once per row that the _data slot adds.
class TstStokayarinti : public QObject {
    Q_OBJECT
private slots:
    void amounts_data();
    void amounts();
    void boxRounding_data();
    void boxRounding();
    void whatIsTypedIsChecked_data();
    void whatIsTypedIsChecked();
    void theDiscountLineFollowsTheRates();
    void f4TakesTheVatOut();
};

namespace {
// Rates past the list's length become 0 through QList::value; vat is set before the price and
// rates are passed, and a box of 1 leaves the quantity as given.
std::unique_ptr<Tstokayarinti> editor(double price, int quantity, QList<double> rates, double vat) {
    // The 7 passed here is what amounts later finds at the end of the image Url.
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
    // Traced: 100 less 10 % is 90, less 5 % is 85.5; the discount is 14.5 per unit, times 3 is
    // 43.5; 85.5 × 1.18 = 100.89 per unit and 302.67 for three.
    QTest::newRow("10 % then 5 %") << 100.0 << 3 << QList<double>{10, 5, 0, 0} << 18.0 << 43.5 << 100.89
                                   << 302.67 << true;
    // 0.5 % still lowers 100 to 99.5, but the discount line stays hidden.
    QTest::newRow("0.5 % hidden yet applied")
        << 100.0 << 1 << QList<double>{0.5, 0, 0, 0} << 0.0 << 0.5 << 99.5 << 99.5 << false;
    // A rate of -10 leaves 50 untouched: 50 × 1.20 = 60, times 2 is 120.
    QTest::newRow("negative rate ignored")
        << 50.0 << 2 << QList<double>{-10, 0, 0, 0} << 20.0 << 0.0 << 60.0 << 120.0 << false;
    // 1 % of 10 is 0.1 per unit, 0.4 for four, and the line is still hidden at exactly 1.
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
}

void TstStokayarinti::boxRounding() {
    QFETCH(int, box);
    QFETCH(int, typed);
    QFETCH(bool, byEnter);
    QFETCH(int, result);
    Tstokayarinti w(nullptr, 1);
    w.Setkoliadet(box);
    auto& adet = child<QSpinBox>(w, "adet");
    // Before any typing the quantity starts at the box size, with 0 taken as 1.
    QCOMPARE(adet.value(), std::max(1, box));
    // Shown modally as the basket shows it; the quantity typed where the focus is.
    bool typedIntoQuantity = false;
    // The callback runs inside exec's modal loop; keys go wherever the focus is, so checking it
    // proves the dialog opens on the quantity.
    auto answered = answerNext<Tstokayarinti>([&](Tstokayarinti& editor) {
        QWidget* focus = QApplication::focusWidget();
        typedIntoQuantity = focus == &adet;
        // Ctrl+A selects the starting value so the typed digits replace it instead of being
        // appended.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, QString::number(typed));
        // Only the ParcaliTus1 button rounds up to a whole number of boxes (10 in sixes gives 12);
        // Return keeps the figure as typed.
        if (byEnter)
            QTest::keyClick(focus, Qt::Key_Return);
        else
            QTest::mouseClick(&child<QPushButton>(editor, "ParcaliTus1"), Qt::LeftButton);
    });
    QCOMPARE(w.exec(), int(QDialog::Accepted));
    // answered is set only if the callback actually ran, so a dialog that never opened cannot
    // pass.
    QVERIFY(*answered);
    QVERIFY(typedIntoQuantity);
    QCOMPARE(adet.value(), result);
}

// A figure typed into the editor is taken as typed or refused with the field's range named,
// the window left open with the text: never cut, clamped or read as another number.
void TstStokayarinti::whatIsTypedIsChecked_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<QString>("shown");   // the field's text afterwards
    const QString adet = QStringLiteral("adet");
    const QString range =
        QStringLiteral("Adet: %1 kabul edilmez. 1 ile 10000 arasında bir tam sayı giriniz.");
    QTest::newRow("in range") << 1 << adet << "25" << true << ""
                              << "25";
    QTest::newRow("the maximum") << 1 << adet << "10000" << false << ""
                                 << "10000";
    QTest::newRow("just above") << 1 << adet << "10001" << true << range.arg(10001) << "10001";
    QTest::newRow("50000 is not 5000") << 1 << adet << "50000" << true << range.arg(50000) << "50000";
    QTest::newRow("0") << 1 << adet << "0" << false << range.arg(0) << "0";
    // With a box of 6 the lower bound named in the refusal becomes 6, not 1.
    QTest::newRow("below the box quantity")
        << 6 << adet << "3" << true << "Adet: 3 kabul edilmez. 6 ile 10000 arasında bir tam sayı giriniz."
        << "3";
    // 9999 in boxes of 6 rounds up through the button to 10002 (6 × 1667), past 10000, so the
    // refusal names the rounded figure and the field keeps it.
    QTest::newRow("rounded past the maximum")
        << 6 << adet << "9999" << false
        << "Adet: 10002 kabul edilmez. 6 ile 10000 arasında bir tam sayı giriniz."
        << "10002";
    QTest::newRow("letters") << 1 << adet << "abc" << true
                             << "Adet: \"abc\" bir sayı değil. 1 ile 10000 arasında bir tam sayı giriniz."
                             << "abc";
    // An empty field gets its own wording, not the "not a number" one.
    QTest::newRow("empty") << 1 << adet << "" << true
                           << "Adet boş bırakılamaz. 1 ile 10000 arasında bir tam sayı giriniz."
                           << "";
    // Rates take a decimal comma and are shown with two decimals once left.
    QTest::newRow("a rate") << 1 << "edindirim2"
                            << "12,5" << false << ""
                            << "12,50";
    QTest::newRow("a rate above 100")
        << 1 << "edindirim1"
        << "150" << false << "İsk: 150,00 kabul edilmez. 0 ile 100 arasında bir sayı giriniz."
        << "150,00"; // a number, shown in the field's form once left

    QTest::newRow("a negative rate") << 1 << "edindirim4"
                                     << "-5" << false
                                     << "İsk4: -5,00 kabul edilmez. 0 ile 100 arasında bir sayı giriniz."
                                     << "-5,00";
    QTest::newRow("a price in letters")
        << 1 << "birimfiyat"
        << "on lira" << false << "Fiyat: \"on lira\" bir sayı değil. 0 ya da daha büyük bir sayı giriniz."
        << "on lira";
}

void TstStokayarinti::whatIsTypedIsChecked() {
    QFETCH(int, box);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, refusal);
    QFETCH(QString, shown);
    FakePlatform platform;
    const auto w = editor(100, 1, {0, 0, 0, 0}, 20);
    w->Setkoliadet(box);
    w->SaticiHaklari(true); // a representative's: the price and the rates are his to change
    QStringList told;
    bool open = false;
    QString after;
    auto answered = answerNext<Tstokayarinti>([&](Tstokayarinti& e) {
        QWidget& into = child<QWidget>(e, field.toLatin1().constData());
        // Clicking near the left edge gives the field focus; Ctrl+A then Delete clears it, so the
        // empty row really types into an empty field.
        QTest::mouseClick(&into, Qt::LeftButton, {}, QPoint(8, into.height() / 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        if (byEnter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(&child<QPushButton>(e, "ParcaliTus1"), Qt::LeftButton);
        // Messages and field text are captured inside the callback while the dialog is still up.
        told = platform.texts();
        open = e.isVisible();
        after = field == QLatin1String("adet")
                    ? child<QSpinBox>(e, "adet").text()
                    : child<kit::CurrencyEdit>(e, field.toLatin1().constData()).text();
        // A refused entry leaves the dialog open, and exec would not return; ParcaliTus2 closes
        // it, which the checks below expect as Rejected.
        if (open) QTest::mouseClick(&child<QPushButton>(e, "ParcaliTus2"), Qt::LeftButton);
    });
    const int result = w->exec();
    QVERIFY(*answered);
    // At most one message is expected, and none when the figure is accepted.
    QCOMPARE(told, refusal.isEmpty() ? QStringList{} : QStringList{refusal});
    QCOMPARE(open, !refusal.isEmpty());
    QCOMPARE(result, int(refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(after, shown);
}

// The discount line names the rates as they are once a representative changes them.
void TstStokayarinti::theDiscountLineFollowsTheRates() {
    const auto w = editor(100, 1, {25, 5, 0, 0}, 20);
    w->setIndirimYazisi(QStringLiteral("İndirim: %25+5"));
    w->SaticiHaklari(true);
    w->show();
    auto& ikinci = child<kit::CurrencyEdit>(*w, "edindirim2");
    // The label is compared after typing, without leaving the field, so it must follow each
    // keystroke.
    QTest::mouseClick(&ikinci, Qt::LeftButton);
    QTest::keyClick(&ikinci, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&ikinci, QStringLiteral("10"));
    QCOMPARE(child<QLabel>(*w, "indirimoran").text(), QStringLiteral("İndirim: %25+10"));
    QTest::keyClick(&ikinci, Qt::Key_A, Qt::ControlModifier);
    // Clearing the second rate drops its "+" term from the line rather than showing +0.
    QTest::keyClick(&ikinci, Qt::Key_Delete);
    QCOMPARE(child<QLabel>(*w, "indirimoran").text(), QStringLiteral("İndirim: %25"));
}

void TstStokayarinti::f4TakesTheVatOut() {
    const auto w = editor(120, 1, {0, 0, 0, 0}, 20);
    w->show();
    auto& birimfiyat = child<kit::CurrencyEdit>(*w, "birimfiyat");
    // Without SaticiHaklari(true) F4 leaves the price at 120.
    QTest::keyClick(&birimfiyat, Qt::Key_F4); // a dealer's price is not his to change
    QCOMPARE(birimfiyat.value(), 120.0);
    w->SaticiHaklari(true); // a sales representative's is
    QTest::keyClick(&birimfiyat, Qt::Key_F4);
    // 120 / 1.20 = 100 net, while the vat-inclusive unit amount stays 120.
    QCOMPARE(birimfiyat.value(), 100.0);
    QCOMPARE(child<kit::CurrencyEdit>(*w, "kdvdahiltutar").value(), 120.0);
    QTest::keyClick(&birimfiyat, Qt::Key_Return); // swallowed: the window stays
    // A result of 0 means the dialog was neither accepted nor rejected by the Return key.
    QCOMPARE(w->result(), 0);
    QVERIFY(w->isVisible());
}

// The macro supplies main for this test class, and the moc include below builds its slots.
KELVAR_GUI_TEST_MAIN(TstStokayarinti)
#include "tst_stokayarinti.moc"
