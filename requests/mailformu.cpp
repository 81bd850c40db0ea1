#include "requests/mailformu.h"

#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/net/NetError.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/WindowPlacement.h"
#include "server/CommaText.h"
#include "server/TMobilCariBilgisi.h"
#include "server/proxim.h"
#include "ui_mailformu.h"

#include <QCloseEvent>

namespace {
void uyar(const QString& mesaj) {
    MesajGoster(mesaj, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
}
} // namespace

Tmailform::Tmailform(QWidget* owner, ClientContext& context)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tmailform>())
    , m_context(context)
    , m_calls(nullptr) {
    ui->setupUi(this);
    m_calls = RemoteCalls::ofWindow(this, context, QStringLiteral("gifmail"), ui->altDuzen, 0);
    m_calls->addControl([this](bool acik) { ui->Button2->setEnabled(acik); });
    kit::onUserAction(ui->Button2, &QPushButton::clicked, this, &Tmailform::Button2Click);
    kit::onUserAction(ui->Button1, &QPushButton::clicked, this, &Tmailform::Button1Click);
    ui->baslik->setFocus();
}

Tmailform::~Tmailform() = default;

bool Tmailform::gonderiliyor() const {
    return m_calls->isBusy();
}

bool Tmailform::MailKontrol() {
    if (ui->baslik->text().trimmed().isEmpty()) {
        ui->baslik->selectAll();
        ui->baslik->setFocus();
        uyar(QStringLiteral("Lütfen Başlık Giriniz !"));
        return false;
    }
    if (ui->konu->toPlainText().trimmed().isEmpty()) {
        ui->konu->selectAll();
        ui->konu->setFocus();
        uyar(QStringLiteral("Lütfen Konu Giriniz !"));
        return false;
    }
    return true;
}

void Tmailform::Button2Click() {
    if (!MailKontrol()) return;
    // What is sent is taken now: edits during the send change nothing.
    const QString idsi = BilgisayarIdAl();
    const QString baslik = ui->baslik->text();
    const QString metin = ui->konu->toPlainText();
    QStringList satirlar = metin.split(QLatin1Char('\n'));
    if (metin.endsWith(QLatin1Char('\n'))) satirlar.removeLast(); // a closing line break adds no line
    const QString konu = CommaText::join(satirlar);
    m_calls->run<Sonuc>(
        [idsi, baslik, konu](TServerMethods1Client& istemci) {
            return MailGonder(istemci, idsi, baslik, konu);
        },
        [this](Sonuc sonuc, const CallOutcome& durum) {
            // Failed here: not reached (the standard message has been shown), the line broke
            // (its reason has been reported) or no longer awaited; nothing more is said.
            gonderimSonucu(durum.failed() ? Sonuc::BaglantiYok : sonuc);
            emit gonderimBitti();
        });
}

void Tmailform::gonderimSonucu(Sonuc sonuc) {
    switch (sonuc) {
    case Sonuc::Gonderildi:
        MesajGoster(QStringLiteral("Mail Gönderildi !"), kit::MsgDlgType::Information, {kit::MsgDlgBtn::OK},
                    kit::MsgDlgBtn::OK);
        break;
    case Sonuc::Hata:
        MesajGoster(QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"), kit::MsgDlgType::Error,
                    {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        break;
    case Sonuc::BaglantiYok: // BaglantiAc has said so
        break;
    }
}

Tmailform::Sonuc Tmailform::MailGonder(TServerMethods1Client& istemci, const QString& idsi,
                                       const QString& baslik, const QString& konu) {
    Sonuc sonuc = Sonuc::Hata;
    try {
        const std::unique_ptr<TMobilCariBilgisi> kart = istemci.MobilCariBilgisiGetir(0, idsi);
        if (kart) {
            // The password field goes empty: a mail has no business carrying it.
            const int cevap = istemci.MailGonserCariNormal(
                idsi, baslik, kart->CARIADI(), kart->ADRES1(), kart->ADRES2(), kart->ILCE(), kart->SEHIR(),
                kart->TEL1(), kart->FAX1(), kart->VERGIDAIRESI(), kart->VERGINO(), kart->YETKILI(),
                kart->KULLANICIADI(), QString(), kart->MAIL(), QString(), konu);
            if (cevap == 1) sonuc = Sonuc::Gonderildi;
        }
    } catch (const kit::NetError& e) {
        // A broken line or a server that stopped answering fails the call with its reason;
        // the server's own refusal is the window's failure to send.
        if (e.lineIsGone()) throw;
        sonuc = Sonuc::Hata;
    } catch (const std::exception&) {
        sonuc = Sonuc::Hata;
    }
    return sonuc;
}

void Tmailform::Button1Click() {
    if (!gonderiliyor()) close();
}

void Tmailform::closeEvent(QCloseEvent* event) {
    // The completion step still needs the window.
    if (gonderiliyor())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Tmailform::reject() {
    if (!gonderiliyor()) QDialog::reject();
}

void Tmailform::Goster(QWidget* owner, ClientContext& context) {
    Tmailform pencere(owner, context);
    kit::WindowPlacement::centre(&pencere, pencere.size(), owner);
    pencere.exec();
}
