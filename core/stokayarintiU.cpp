/*
 * Edits one basket line: the quantity in whole boxes, the unit price, up to four discount rates
 * and the totals they give. The caller fills it in with UrunBilgisi, FiyatBilgisi, Setkoliadet and
 * the caption setters, then shows it. The dialog filters key and focus events of its fields, and
 * each key release recomputes the totals through Pricing. There are two ways to accept. The OK
 * button rounds the quantity up to whole boxes and then checks it. Enter in the quantity field
 * checks the quantity as it was typed, and m_enterIleKapandi stops the focus-out rounding that
 * would otherwise follow when the window closes.
 */
#include "core/stokayarintiU.h"

#include "core/BoxQuantity.h"
#include "core/NumberEntry.h"
#include "core/utils.h"
#include "kit/ui/SvgPicture.h"
#include "kit/ui/WindowPlacement.h"
#include "server/Pricing.h"
#include "ui_stokayarintiU.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

Tstokayarinti::Tstokayarinti(QWidget* AOwner, int _stokno)
    : QDialog(AOwner)
    , stokno(_stokno)
    , ui(std::make_unique<Ui::Tstokayarinti>()) {
    ui->setupUi(this);
    QFont buyuk(QStringLiteral("Tahoma"));
    buyuk.setPixelSize(20);
    ui->adet->setFont(buyuk);
    ui->Image1->setPixmap(kit::SvgPicture::pixmap(QStringLiteral(":/kelvar/resim_yok.svg"), QSize(160, 120),
                                                  devicePixelRatioF()));
    // The picture control is raised above its siblings, the placeholder set just above among them.
    ui->AsyncResim1->raise();
    kit::WindowPlacement::centre(this, size(), parentWidget());

    connect(ui->adet, &QSpinBox::valueChanged, this, &Tstokayarinti::TutarHesapla);
    // Rounding comes before the check, so the quantity that gets checked and accepted is the one
    // shown after rounding.
    connect(ui->ParcaliTus1, &QPushButton::clicked, this, [this] {
        KutuYuvarla();
        kabulEt();
    });
    connect(ui->ParcaliTus2, &QPushButton::clicked, this, &QDialog::reject);
    // The quantity field is filtered for focus-out and Enter. The price, total and rate fields are
    // filtered so that each key release in them recomputes the totals.
    ui->adet->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui->birimfiyat), static_cast<QWidget*>(ui->indtutar),
                       static_cast<QWidget*>(ui->kdvdahiltutar), static_cast<QWidget*>(ui->geneltutar),
                       static_cast<QWidget*>(ui->edindirim1), static_cast<QWidget*>(ui->edindirim2),
                       static_cast<QWidget*>(ui->edindirim3), static_cast<QWidget*>(ui->edindirim4)})
        w->installEventFilter(this);
    ui->adet->setFocus();
}

Tstokayarinti::~Tstokayarinti() = default;

void Tstokayarinti::Setkoliadet(int Value) {
    // The step, the start value and the minimum all become the box size: a box of 6 steps the
    // field through 6, 12, 18 and so on.
    Fkoliadet = std::max(1, Value); // the rounding needs whole boxes of at least one piece
    ui->adet->setSingleStep(Fkoliadet);
    ui->adet->setValue(Fkoliadet);
    ui->adet->setMinimum(Fkoliadet);
}

void Tstokayarinti::UrunBilgisi(const QString& barkod, const QString& adi, const QString& marka,
                                const QString& finishkod, const QString& model) {
    ui->barkod->setText(barkod);
    ui->adi->setText(adi);
    ui->marka->setText(marka);
    ui->finishkod->setText(finishkod);
    ui->model->setText(model);
}

void Tstokayarinti::FiyatBilgisi(double fiyat, const std::array<double, 4>& oranlar) {
    kit::CurrencyEdit* edits[] = {ui->edindirim1, ui->edindirim2, ui->edindirim3, ui->edindirim4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setValue(oranlar[i]);
    ui->birimfiyat->setValue(fiyat);
}

void Tstokayarinti::setFiyatEtiketi(const QString& text) {
    ui->Label2->setText(text);
}

namespace {
QString oranYazisi(const std::array<double, 4>& o) {
    return Pricing::discountText({o[0], o[1], o[2], o[3]});
}
} // namespace

void Tstokayarinti::setIndirimYazisi(const QString& text) {
    ui->indirimoran->setText(text);
    // This compares against the rates the edits hold now, so FiyatBilgisi must be called before
    // this for the prefix to be found.
    const QString oranlar = oranYazisi(indirimler());
    // When the text ends with the current rates' text, only the words before it are kept, so a
    // later change of rates can rebuild the line. Any other text leaves a null prefix, and then
    // the line is never rewritten.
    m_indirimOnEki = text.endsWith(oranlar) ? text.chopped(oranlar.size()) : QString();
}

void Tstokayarinti::indirimYazisiYenile() {
    if (m_indirimOnEki.isNull()) return; // a line that does not name its rates
    ui->indirimoran->setText(m_indirimOnEki + oranYazisi(indirimler()));
}

void Tstokayarinti::SaticiHaklari(bool oranPaneli) {
    ui->birimfiyat->setReadOnly(false);
    for (kit::CurrencyEdit* oran : {ui->edindirim1, ui->edindirim2, ui->edindirim3, ui->edindirim4})
        oran->setReadOnly(false);
    // Both the price and the rates become editable; only the visibility of the rates panel depends
    // on the argument.
    ui->GridPanel2->setVisible(oranPaneli);
}

void Tstokayarinti::setAdet(int adet) {
    ui->adet->setValue(adet);
}

QString Tstokayarinti::adetYazisi() const {
    return ui->adet->text();
}

double Tstokayarinti::birimFiyat() const {
    return ui->birimfiyat->value();
}

std::array<double, 4> Tstokayarinti::indirimler() const {
    return {ui->edindirim1->value(), ui->edindirim2->value(), ui->edindirim3->value(),
            ui->edindirim4->value()};
}

TIndirimSonucu Tstokayarinti::IndirimHesapla(double brut, const double (&oranlar)[4], int adet) {
    const Pricing::Cascade c = Pricing::cascade(brut, {oranlar[0], oranlar[1], oranlar[2], oranlar[3]}, adet);
    return {c.indirimTutari, c.netTutar, c.netBirimFiyat};
}

bool Tstokayarinti::IndirimVarmi() const {
    // The four rates are added up. A total of 1 or less counts as no discount, so the discount
    // line and amount stay hidden.
    return ui->edindirim1->value() + ui->edindirim2->value() + ui->edindirim3->value() +
               ui->edindirim4->value() >
           1;
}

void Tstokayarinti::TutarHesapla() {
    const int adet = ui->adet->value();
    const Pricing::Discounts oranlar{ui->edindirim1->value(), ui->edindirim2->value(),
                                     ui->edindirim3->value(), ui->edindirim4->value()};
    // The gross amount is the unit price times the quantity: 12 pieces at 10 give 120. The cascade
    // works out the discount amount from that gross amount.
    const double brut = ui->birimfiyat->value() * adet;
    ui->indtutar->setValue(Pricing::cascade(brut, oranlar, adet).indirimTutari);
    // The VAT-inclusive unit price and the line total come from a separate Pricing::line call,
    // which uses kdvoran.
    const Pricing::Line satir = Pricing::line(adet, ui->birimfiyat->value(), kdvoran, oranlar);
    ui->kdvdahiltutar->setValue(satir.kdvDahilBirim);
    ui->geneltutar->setValue(satir.genelTutar);
}

void Tstokayarinti::KdvCikar() {
    // Divides by 1.2 whatever kdvoran holds: a price of 120 becomes 100.
    ui->birimfiyat->setValue(ui->birimfiyat->value() / 1.2);
}

void Tstokayarinti::KutuYuvarla() {
    // Only a whole number up to the maximum is rounded, in sight; anything else is left as
    // typed for the check to refuse (as is a rounding past the maximum).
    const std::optional<double> adet = NumberEntry::read(ui->adet->cleanText());
    // A text that is not a number, a fraction, a value below 1 or a value above the field's
    // maximum skips the rounding, so kabulEt refuses the text as typed.
    if (!adet || *adet != std::trunc(*adet) || *adet < 1 || *adet > ui->adet->maximum()) return;
    ui->adet->setValue(BoxQuantity::roundUp(int(*adet), Fkoliadet));
}

void Tstokayarinti::kabulEt() {
    struct Alan {
        QWidget* kutu;
        NumberEntry::Reading okunan;
    };
    // The quantity is always checked, within the spin box's own minimum and maximum. The price
    // must be at least 0, and each rate must lie between 0 and 100; a rate is named by its caption
    // in the message.
    QList<Alan> alanlar{{ui->adet, NumberEntry::whole(QStringLiteral("Adet"), ui->adet->cleanText(),
                                                      ui->adet->minimum(), ui->adet->maximum())}};
    // The price and the rates are checked where the user may change them.
    if (!ui->birimfiyat->isReadOnly())
        alanlar.append(
            {ui->birimfiyat, NumberEntry::decimal(QStringLiteral("Fiyat"), ui->birimfiyat->text(), 0)});
    const std::pair<kit::CurrencyEdit*, QLabel*> oranlar[] = {{ui->edindirim1, ui->Label4},
                                                              {ui->edindirim2, ui->Label5},
                                                              {ui->edindirim3, ui->Label6},
                                                              {ui->edindirim4, ui->Label7}};
    for (const auto& [oran, etiket] : oranlar)
        if (!oran->isReadOnly())
            alanlar.append({oran, NumberEntry::decimal(etiket->text(), oran->text(), 0, 100)});
    // At the first field that fails, the user is warned, the field gets the focus with its text
    // selected, and the dialog stays open. Later fields are not checked.
    for (const Alan& a : alanlar) {
        if (a.okunan.ok()) continue;
        MesajGoster(a.okunan.refusal, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        a.kutu->setFocus();
        if (auto* satir = qobject_cast<QLineEdit*>(a.kutu)) satir->selectAll();
        if (auto* sayac = qobject_cast<QAbstractSpinBox*>(a.kutu)) sayac->selectAll();
        return;
    }
    // The quantity read back by the caller in one plain form ("1.000" typed reads 1000).
    ui->adet->setValue(int(*alanlar.first().okunan.value));
    accept();
}

void Tstokayarinti::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The discount widgets follow IndirimVarmi each time the dialog is shown, and the totals are
    // computed before the user types anything.
    const bool indirim = IndirimVarmi();
    ui->indirimoran->setVisible(indirim);
    ui->indtutar->setVisible(indirim);
    TutarHesapla();
    // The address is the shared picture base followed by the stock number. setUrl ignores an equal
    // address, so showing the dialog again does not fetch the picture again.
    ui->AsyncResim1->setUrl(ResimAdresi + QString::number(stokno));
}

bool Tstokayarinti::event(QEvent* event) {
    const bool result = QDialog::event(event);
    // The base class handles the event first. Then the quantity text is selected each time the
    // window becomes active, so typing replaces it.
    if (event->type() == QEvent::WindowActivate) ui->adet->selectAll();
    return result;
}

bool Tstokayarinti::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->adet) {
        // Leaving the field rounds up to whole boxes, except while an Enter press is closing the
        // window.
        if (event->type() == QEvent::FocusOut && !m_enterIleKapandi) KutuYuvarla();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // At once, with the quantity as typed: closing moves the focus out of the
                // field, and that must not round it to whole boxes. A refusal keeps the
                // window open, and the rounding with it.
                m_enterIleKapandi = true;
                kabulEt();
                // The flag stays set only if the dialog was accepted. After a refusal, a later
                // focus-out rounds again.
                m_enterIleKapandi = result() == QDialog::Accepted;
                // The Enter press is consumed, so the dialog's own Enter handling does not also
                // act on it.
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && watched == ui->birimfiyat) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the price field is swallowed and does not close the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    // Any key release in a filtered field recomputes the totals and rewrites the discount line.
    // Only F4 is consumed.
    if (event->type() == QEvent::KeyRelease) {
        // F4 takes the VAT out of a price the user may set (a sales representative's); a
        // dealer's price is the server's and stays as it is.
        const bool f4 = static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4;
        if (f4 && !ui->birimfiyat->isReadOnly()) KdvCikar();
        TutarHesapla();
        indirimYazisiYenile();
        return f4;
    }
    return QDialog::eventFilter(watched, event);
}
