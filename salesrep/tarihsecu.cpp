/*
 * Builds the one- or two-date dialog from its form; both pickers start at the platform clock's
 * time, and tarih1 and tarih2 read them back once "Seç" has accepted.
 */
#include "salesrep/tarihsecu.h"

#include "kit/sys/Platform.h"
#include "kit/ui/WindowPlacement.h"
#include "ui_tarihsecu.h"

Ttarihsec::Ttarihsec(QWidget* owner, bool ikiTarih)
    : QDialog(owner, Qt::Tool)
    , ui(std::make_unique<Ui::Ttarihsec>()) {
    ui->setupUi(this);
    const QDateTime simdi = kit::Platform::instance().now();
    ui->DateTimePicker1->setDateTime(simdi);
    ui->DateTimePicker2->setDateTime(simdi);
    ui->Label2->setVisible(ikiTarih);
    ui->DateTimePicker2->setVisible(ikiTarih);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Sized after the second picker and its label are hidden or shown, so centring works on the
    // dialog's final size.
    adjustSize();
    kit::WindowPlacement::centre(this, size(), owner);
}

Ttarihsec::~Ttarihsec() = default;

QDateTime Ttarihsec::tarih1() const {
    return ui->DateTimePicker1->dateTime();
}

QDateTime Ttarihsec::tarih2() const {
    return ui->DateTimePicker2->dateTime();
}
