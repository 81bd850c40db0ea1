/*
 * A dialog that shows the focused balance line's figures and reads a new whole quantity from its
 * adet field. B2Click in the balances window opens it modally and reads yeniBakiye only after
 * Accepted. Pressing Enter in the field and clicking Button1 both go through degistir, which
 * either stores the number and accepts, or warns and keeps the dialog open.
 */
#include "balances/bakiyedegistiru.h"

#include "core/NumberEntry.h"
#include "core/utils.h"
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
    // sayi shows the field's numeric value formatted by NumberFormat::general; metin shows the
    // field's text as it is.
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
    // For customer type 0 the Elimizde field is hidden, although its text is still set.
    ui->elimizde->setVisible(musteriTipi != 0);
    ui->eskibakiye->setText(sayi("KALAN"));
    connect(ui->Button1, &QPushButton::clicked, this, &Tbakiyedegistir::degistir);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The filter catches Enter in the field, so confirming always goes through degistir's checks.
    ui->adet->installEventFilter(this);
    ui->adet->setFocus();
}

Tbakiyedegistir::~Tbakiyedegistir() = default;

void Tbakiyedegistir::degistir() {
    // The range comes from the field's own minimum and maximum, so changing the form's limits
    // changes what is accepted; cleanText is the typed number without the spin box's prefix or
    // suffix.
    const NumberEntry::Reading okunan = NumberEntry::whole(
        QStringLiteral("Yeni bakiye"), ui->adet->cleanText(), ui->adet->minimum(), ui->adet->maximum());
    if (!okunan.ok()) {
        MesajGoster(okunan.refusal, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        // Focus and selection go back to the field, so the user can retype straight away.
        ui->adet->setFocus();
        ui->adet->selectAll();
        return;
    }
    // The field's minimum and maximum are ints, so an accepted value always fits the cast.
    m_yeniBakiye = int(*okunan.value);
    accept();
}

bool Tbakiyedegistir::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->adet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            degistir();
            // Returning true consumes the key, so it does not also reach the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
