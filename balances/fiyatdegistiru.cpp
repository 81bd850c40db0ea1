#include "balances/fiyatdegistiru.h"

#include "kit/data/NumberFormat.h"
#include "ui_fiyatdegistiru.h"

#include <QEvent>

namespace {
const QString kParaBicimi = QStringLiteral(",0.00 TL;-,0.00 TL");
} // namespace

Tfiyatdegistir::Tfiyatdegistir(QWidget* owner, double fiyat, double iskonto)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tfiyatdegistir>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    ui->_fiyat->setDisplayFormat(kParaBicimi);
    ui->_iskonto->setDisplayFormat(kParaBicimi);
    ui->_iskonto->setMaximum(100);
    ui->_fiyat->setValue(fiyat);
    ui->_iskonto->setValue(iskonto);
    ui->_fiyat->installEventFilter(this);
    ui->_iskonto->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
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
    const double net = iskonto > 0 ? fiyat - iskonto * fiyat / 100 : fiyat;
    return {kit::NumberFormat::format(net, u"#,###,##00.00"),
            kit::NumberFormat::format(net * 1.2, u"#,###,##00.00")};
}

void Tfiyatdegistir::netYaz() {
    const Net n = NetHesapla(fiyat(), iskonto());
    ui->LBLNET->setText(n.net);
    ui->LABELKDV->setText(n.kdvDahil);
}

bool Tfiyatdegistir::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == ui->_fiyat || watched == ui->_iskonto) && event->type() == QEvent::KeyRelease) netYaz();
    return QDialog::eventFilter(watched, event);
}
