#include "balances/bakiyedegistiru.h"

#include "kit/data/Dataset.h"
#include "kit/data/NumberFormat.h"
#include "ui_bakiyedegistiru.h"

#include <QKeyEvent>
#include <QLineEdit>

Tbakiyedegistir::Tbakiyedegistir(QWidget* owner, const kit::Dataset& satir, int musteriTipi)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tbakiyedegistir>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    const auto metin = [&](const char* alan) { return satir.text(QString::fromLatin1(alan)); };
    const auto sayi = [&](const char* alan) {
        return kit::NumberFormat::general(satir.value(QString::fromLatin1(alan)).toDouble());
    };
    ui->barkod->setText(metin("BARKOD"));
    ui->adi->setText(metin("ACIKLAMA"));
    ui->finishkod->setText(metin("FINISHKOD"));
    ui->marka->setText(metin("MARKA"));
    ui->model->setText(metin("MODEL"));
    ui->alinansiparis->setText(sayi("MIKTAR"));
    ui->teslimedilen->setText(sayi("TESLIMEDILEN"));
    ui->elimizde->setText(metin("ELDEKI"));
    ui->elimizde->setVisible(musteriTipi != 0);
    ui->eskibakiye->setText(sayi("KALAN"));
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    ui->adet->installEventFilter(this);
    ui->adet->setFocus();
}

Tbakiyedegistir::~Tbakiyedegistir() = default;

std::optional<int> Tbakiyedegistir::gecerliBakiye(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 1000) return std::nullopt;
    return value;
}

int Tbakiyedegistir::yeniBakiye() const {
    return ui->adet->value();
}

// Enter takes the quantity as typed when it is a whole number within the field's range;
// anything else keeps the window open (the buttons' range, the same way).
bool Tbakiyedegistir::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->adet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const auto bakiye = gecerliBakiye(ui->adet->cleanText())) {
                ui->adet->setValue(*bakiye);
                accept();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
