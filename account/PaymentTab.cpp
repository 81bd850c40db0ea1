#include "account/PaymentTab.h"

#include "account/PaymentAddress.h"
#include "core/ClientContext.h"
#include "core/Deployment.h"
#include "core/utils.h"
#include "kit/sys/Platform.h"
#include "kit/ui/BrowserView.h"
#include "server/proxim.h"

#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kBaglantiHatasi = QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !");
const QString kGuvenliDegil =
    QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz");
} // namespace

PaymentTab::PaymentTab(std::shared_ptr<ClientContext> context)
    : Screen(std::move(context), QStringLiteral("Sanal Pos"), QStringLiteral("gifsanalpos")) {
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
}

void PaymentTab::shown() {
    ssShow();
}

// CariDurumAl on a connection of its own, without the standard message: no balance (no
// connection, an error, an empty answer) is reported once, below.
void PaymentTab::ssShow() {
    const int carino = context().sbilgi().CARINO();
    m_bakiye.clear();
    load<QString>(
        [carino](TServerMethods1Client& istemci) { return istemci.CariDurumVer(carino); },
        [this](QString bakiye, const CallOutcome& sonuc) { m_bakiye = sonuc.failed() ? QString() : bakiye; },
        CallFailure::Silent);
}

// After the load has ended (the busy indicator stopped): a message shown now does not sit
// beside a turning indicator.
void PaymentTab::afterLoad(bool) {
    odemeSayfasiniAc(m_bakiye);
}

void PaymentTab::odemeSayfasiniAc(const QString& bakiye) {
    if (bakiye.isEmpty()) {
        if (m_sitem) m_sitem->hide();
        MesajGoster(kBaglantiHatasi, kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        if (context().stokListesiniGoster) context().stokListesiniGoster();
        return;
    }
    const TSonucBilgisi& bilgi = context().sbilgi();
    const QString adres =
        PaymentAddress::build(Deployment::current().paymentBase, bilgi.CARINO(), bilgi.CariAdi(), bakiye);
    if (m_browsers.embedded && m_browsers.embedded()) {
        if (!m_sitem) {
            m_sitem = new kit::BrowserView(this);
            m_sitem->setObjectName(QStringLiteral("sitem"));
            layout()->addWidget(m_sitem);
        }
        m_sitem->show();
        m_sitem->navigate(QUrl(adres));
        return;
    }
    if (m_sitem) m_sitem->hide();
    const QString chrome = m_browsers.external ? m_browsers.external().trimmed() : QString();
    // A browser that does not start is no browser either.
    if (!chrome.isEmpty() &&
        kit::Platform::instance().startProgram(chrome, kit::BrowserChoice::chromeArguments(adres)))
        return;
    MesajGoster(kGuvenliDegil, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
}
