#include "requests/kullanicikayitu.h"

#include "core/ClientContext.h"
#include "core/ScopedCall.h"
#include "core/utils.h"
#include "kit/net/Connection.h"
#include "kit/tasks/UserAction.h"
#include "server/TMobilCariBilgisi.h"
#include "ui_kullanicikayitu.h"

namespace {
const QString kBaslik = QStringLiteral("Şifre Değiştirme İsteği");

// The required fields in the order they are checked, with their messages.
struct Zorunlu {
    const char* alan;
    const char* mesaj;
};
const Zorunlu kZorunlular[] = {
    {"firmaadi", "Firma Adı boş olamaz !"},
    {"adres1", "Adres boş olamaz !"},
    {"ilce", "İlçe Adı boş olamaz !"},
    {"sehir", "Şehir Adı boş olamaz !"},
    {"telefon", "Telefon  boş olamaz !"},
    {"yetkili", "Yetkili  boş olamaz !"},
    {"kullaniciadi", "Kullanıcı  boş olamaz !"},
    {"sifre", "Şifre  boş olamaz !"},
    {"mail", "Mail  boş olamaz !"},
};
} // namespace

Tkullanicikayit::Tkullanicikayit(QWidget* owner, ClientContext& context)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tkullanicikayit>())
    , con(context.connection()) {
    ui->setupUi(this);
    Bilgim.Kopyala(context.sbilgi());
    ui->lblid->setText(QStringLiteral("Bilgisayar ID: ") + BilgisayarIdAl());
    ui->kullaniciadi->setText(Bilgim.ADI());
    ui->firmaadi->setText(Bilgim.CariAdi());
    kit::onUserAction(ui->Button2, &QPushButton::clicked, this, &Tkullanicikayit::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::reject);
    setWindowTitle(kBaslik);
}

Tkullanicikayit::~Tkullanicikayit() = default;

QLineEdit* Tkullanicikayit::alan(const char* ad) const {
    return findChild<QLineEdit*>(QString::fromLatin1(ad));
}

void Tkullanicikayit::CariBilgisiDoldur() {
    ScopedCall call(*con, 1);
    if (!call) return;
    const std::unique_ptr<TMobilCariBilgisi> kart = call->MobilCariBilgisiGetir(0, BilgisayarIdAl());
    if (!kart) return;
    ui->adres1->setText(kart->ADRES1());
    ui->adres2->setText(kart->ADRES2());
    ui->ilce->setText(kart->ILCE());
    ui->sehir->setText(kart->SEHIR());
    ui->telefon->setText(kart->TEL1());
    ui->fax->setText(kart->FAX1());
    ui->vd->setText(kart->VERGIDAIRESI());
    ui->vn->setText(kart->VERGINO());
}

bool Tkullanicikayit::IstekKontrol() {
    for (const Zorunlu& z : kZorunlular) {
        QLineEdit* e = alan(z.alan);
        if (!e->text().trimmed().isEmpty()) continue;
        e->selectAll();
        e->setFocus();
        MesajGoster(QString::fromUtf8(z.mesaj), kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK},
                    kit::MsgDlgBtn::OK);
        return false;
    }
    return true;
}

void Tkullanicikayit::SifreIstegiGonder() {
    int cevap = 0;
    {
        ScopedCall call(*con, 1);
        if (!call) return;
        // The texts as typed, blanks included.
        cevap = call->MailGonserCari(BilgisayarIdAl(), kBaslik, ui->firmaadi->text(), ui->adres1->text(),
                                     ui->adres2->text(), ui->ilce->text(), ui->sehir->text(),
                                     ui->telefon->text(), ui->fax->text(), ui->vd->text(), ui->vn->text(),
                                     ui->yetkili->text(), ui->kullaniciadi->text(), ui->sifre->text(),
                                     ui->mail->text(), ui->kargoambar->text());
    }
    if (cevap == 1)
        MesajGoster(QStringLiteral("İsteğiniz Gönderildi!"), kit::MsgDlgType::Information,
                    {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
    else
        MesajGoster(QStringLiteral("İsteğiniz Gönderilemedi !\r\nLütfen Tekrar Deneyin !"),
                    kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
}

void Tkullanicikayit::Button2Click() {
    if (IstekKontrol()) SifreIstegiGonder();
}

void Tkullanicikayit::Goster(QWidget* owner, ClientContext& context) {
    Tkullanicikayit pencere(owner, context);
    pencere.CariBilgisiDoldur();
    if (owner) pencere.move(owner->geometry().center() - pencere.rect().center());
    pencere.exec();
}
