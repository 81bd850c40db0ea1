/*
 * Password-change request window. `Goster` fetches the customer card on the caller's RemoteCalls
 * before any window exists, then opens the modal dialog already filled from the login record and
 * the card. The send button checks the required fields in table order and stops at the first blank
 * one. It then sends a snapshot of the fourteen field texts, with the computer ID and the title,
 * to the server's mail method. Only a reply of 1 counts as success.
 */
#include "requests/kullanicikayitu.h"

#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/WindowPlacement.h"
#include "server/TMobilCariBilgisi.h"
#include "server/proxim.h"
#include "ui_kullanicikayitu.h"

#include <QPointer>

namespace {
// Used both as the window title and as the title sent with the request.
const QString kBaslik = QStringLiteral("Şifre Değiştirme İsteği");

// The required fields in the order they are checked, with their messages.
struct Zorunlu {
    // alan is a line edit's object name, looked up with findChild.
    const char* alan;
    const char* mesaj;
};
// The first entry whose field is blank is the one reported, so this order decides which message
// and focus the user gets.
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
    , m_calls(nullptr) {
    ui->setupUi(this);
    m_calls = RemoteCalls::ofWindow(this, context, QStringLiteral("gifistek"), ui->altDuzen, 0);
    // The send button is disabled while any call runs, so a second request cannot start on top of
    // the first.
    m_calls->addControl([this](bool acik) { ui->Button2->setEnabled(acik); });
    connect(m_calls, &RemoteCalls::finished, this, &Tkullanicikayit::bitti);
    // The login record is copied so the username and company fields start filled.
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
    // Looks up by object name, so every name in kZorunlular must match a line edit in the form.
    return findChild<QLineEdit*>(QString::fromLatin1(ad));
}

std::unique_ptr<TMobilCariBilgisi> Tkullanicikayit::CariBilgisiVer(TServerMethods1Client& istemci) {
    return istemci.MobilCariBilgisiGetir(0, BilgisayarIdAl());
}

void Tkullanicikayit::CariBilgisiDoldur(const TMobilCariBilgisi* kart) {
    // Without a card the address and tax fields keep what they already hold.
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

void Tkullanicikayit::CariBilgisiDoldur() {
    m_calls->run<std::unique_ptr<TMobilCariBilgisi>>(
        [](TServerMethods1Client& istemci) { return CariBilgisiVer(istemci); },
        [this](std::unique_ptr<TMobilCariBilgisi> kart, const CallOutcome& sonuc) {
            // A failed refetch leaves the fields as they were.
            if (!sonuc.failed()) CariBilgisiDoldur(kart.get());
        });
}

bool Tkullanicikayit::isLoading() const {
    return m_calls->isBusy();
}

bool Tkullanicikayit::IstekKontrol() {
    for (const Zorunlu& z : kZorunlular) {
        QLineEdit* e = alan(z.alan);
        // Trimmed, so whitespace counts as blank; for example, ilce holding " " is selected,
        // focused and reported as "İlçe Adı boş olamaz !".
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
    // The texts as typed, blanks included, taken now: edits during the send change nothing.
    const QString id = BilgisayarIdAl();
    // Indices 0–13 run firmaadi through kargoambar, and the worker passes them by position, so
    // this order must match MailGonserCari's parameters.
    const QStringList alanlar = {ui->firmaadi->text(), ui->adres1->text(),       ui->adres2->text(),
                                 ui->ilce->text(),     ui->sehir->text(),        ui->telefon->text(),
                                 ui->fax->text(),      ui->vd->text(),           ui->vn->text(),
                                 ui->yetkili->text(),  ui->kullaniciadi->text(), ui->sifre->text(),
                                 ui->mail->text(),     ui->kargoambar->text()};
    m_calls->run<int>(
        [id, alanlar](TServerMethods1Client& istemci) {
            return istemci.MailGonserCari(id, kBaslik, alanlar[0], alanlar[1], alanlar[2], alanlar[3],
                                          alanlar[4], alanlar[5], alanlar[6], alanlar[7], alanlar[8],
                                          alanlar[9], alanlar[10], alanlar[11], alanlar[12], alanlar[13]);
        },
        [](int cevap, const CallOutcome& sonuc) {
            if (sonuc.failed()) return; // reported: the standard message, or the error's text
            // Any reply other than 1 shows the error message asking the user to try again.
            if (cevap == 1)
                MesajGoster(QStringLiteral("İsteğiniz Gönderildi!"), kit::MsgDlgType::Information,
                            {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
            else
                MesajGoster(QStringLiteral("İsteğiniz Gönderilemedi !\r\nLütfen Tekrar Deneyin !"),
                            kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        });
}

void Tkullanicikayit::Button2Click() {
    if (IstekKontrol()) SifreIstegiGonder();
}

void Tkullanicikayit::Goster(RemoteCalls& yol, QWidget* owner, ClientContext& context) {
    // The window opens only after the card fetch succeeds on the caller's calls; a failed fetch
    // opens nothing.
    yol.run<std::unique_ptr<TMobilCariBilgisi>>(
        [](TServerMethods1Client& istemci) { return CariBilgisiVer(istemci); },
        [owner = QPointer<QWidget>(owner), hasOwner = owner != nullptr,
         &context](std::unique_ptr<TMobilCariBilgisi> kart, const CallOutcome& sonuc) {
            if (sonuc.failed() || (hasOwner && !owner)) return;
            // A modal window on the stack, destroyed when exec returns and the completion ends.
            Tkullanicikayit pencere(owner, context);
            pencere.CariBilgisiDoldur(kart.get());
            kit::WindowPlacement::centre(&pencere, pencere.size(), owner);
            pencere.exec();
        });
}
