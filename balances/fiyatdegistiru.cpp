/*
 * Edits a unit price and a discount rate and keeps two labels showing the net price and 1.2 times
 * it while the user types. The constructor fills both fields and watches their key releases, so
 * each release runs netYaz, which passes the fields' values to the static NetHesapla. Button1 runs
 * degistir, which reads both texts through NumberEntry and accepts the dialog only when both read.
 * The caller then takes the values from fiyat() and iskonto().
 */
#include "balances/fiyatdegistiru.h"

#include "core/NumberEntry.h"
#include "core/utils.h"
#include "kit/data/NumberFormat.h"
#include "ui_fiyatdegistiru.h"

#include <QEvent>

namespace {
const QString kParaBicimi = QStringLiteral(",0.00 TL;-,0.00 TL");
// A rate is a percentage, written the way the rest of the program writes rates ("%10,00").
const QString kOranBicimi = QStringLiteral("%,0.00;-%,0.00");
// Upper bound for the discount rate in degistir; the price has a lower bound of 0 and no upper
// bound.
constexpr double kEnBuyukOran = 100;
} // namespace

Tfiyatdegistir::Tfiyatdegistir(QWidget* owner, double fiyat, double iskonto)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tfiyatdegistir>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    ui->_fiyat->setDisplayFormat(kParaBicimi);
    ui->_iskonto->setDisplayFormat(kOranBicimi);
    ui->_fiyat->setValue(fiyat);
    ui->_iskonto->setValue(iskonto);
    // Without these filters, eventFilter would never see the fields' keys and the labels would
    // keep the values from opening.
    ui->_fiyat->installEventFilter(this);
    ui->_iskonto->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &Tfiyatdegistir::degistir);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Computed once now, so the labels never show their design text.
    netYaz();
}

Tfiyatdegistir::~Tfiyatdegistir() = default;

double Tfiyatdegistir::fiyat() const {
    return ui->_fiyat->value();
}

double Tfiyatdegistir::iskonto() const {
    return ui->_iskonto->value();
}

Tfiyatdegistir::Net Tfiyatdegistir::NetHesapla(double fiyat, double iskonto) {
    // Example: price 200 and rate 10 give 200 - 10 * 200 / 100 = 180 net and 216 for the second
    // label; a rate of -5 or 0 leaves 200.
    const double net = iskonto > 0 ? fiyat - iskonto * fiyat / 100 : fiyat;
    return {kit::NumberFormat::format(net, u"#,###,##00.00"),
            kit::NumberFormat::format(net * 1.2, u"#,###,##00.00")};
}

void Tfiyatdegistir::degistir() {
    const std::pair<kit::CurrencyEdit*, NumberEntry::Reading> alanlar[] = {
        {ui->_fiyat, NumberEntry::decimal(QStringLiteral("Fiyat"), ui->_fiyat->text(), 0)},
        {ui->_iskonto,
         NumberEntry::decimal(QStringLiteral("İndirim oranı"), ui->_iskonto->text(), 0, kEnBuyukOran)},
    };
    for (const auto& [alan, okunan] : alanlar) {
        // The price is read first, so when both texts are bad only the price is reported and
        // focused.
        if (okunan.ok()) continue;
        MesajGoster(okunan.refusal, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        alan->setFocus();
        // The whole bad text is selected so the next keystroke replaces it.
        alan->selectAll();
        return;
    }
    accept();
}

void Tfiyatdegistir::netYaz() {
    const Net n = NetHesapla(fiyat(), iskonto());
    ui->LBLNET->setText(n.net);
    ui->LABELKDV->setText(n.kdvDahil);
}

bool Tfiyatdegistir::eventFilter(QObject* watched, QEvent* event) {
    // Only key releases in the two fields trigger a recount. The base filter's answer is returned,
    // so these events still reach the fields.
    if ((watched == ui->_fiyat || watched == ui->_iskonto) && event->type() == QEvent::KeyRelease) netYaz();
    return QDialog::eventFilter(watched, event);
}
