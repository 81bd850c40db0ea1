#include "account/PaymentTab.h"

#include "account/PaymentAddress.h"
#include "core/ClientContext.h"
#include "core/Deployment.h"
#include "core/utils.h"
#include "kit/sys/Platform.h"
#include "kit/ui/BrowserView.h"
#include "kit/ui/BusyIndicator.h"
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
    m_sonuc = CallOutcome();
    load<QString>([carino](TServerMethods1Client& istemci) { return istemci.CariDurumVer(carino); },
                  [this](QString bakiye, const CallOutcome& sonuc) {
                      m_sonuc = sonuc;
                      m_bakiye = sonuc.failed() ? QString() : bakiye;
                  },
                  CallFailure::Silent);
}

// After the load has ended (the busy indicator stopped): a message shown now does not sit
// beside a turning indicator. Stopped waiting: nothing to say.
void PaymentTab::afterLoad(bool) {
    if (m_sonuc.result == CallOutcome::Result::Cancelled) return;
    odemeSayfasiniAc(m_bakiye);
}

void PaymentTab::odemeSayfasiniAc(const QString& bakiye) {
    if (bakiye.isEmpty()) {
        if (m_sitem) m_sitem->hide();
        // The server's own refusal in its words; no balance otherwise (no connection, a
        // broken line, an empty answer) in the tab's.
        const QString mesaj = m_sonuc.refused ? m_sonuc.error : kBaglantiHatasi;
        MesajGoster(mesaj, kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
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
            // The page (and, the first time, the browser engine) takes a while: the busy
            // indicator turns until it has loaded, and a click on it stops the loading.
            connect(m_sitem, &kit::BrowserView::loading, this, [this](bool yukleniyor) {
                if (isLoading()) return; // the balance's call holds the indicator
                busyIndicator()->setVisible(yukleniyor);
                if (yukleniyor)
                    busyIndicator()->start();
                else
                    busyIndicator()->stop();
            });
            connect(busyIndicator(), &kit::BusyIndicator::cancelRequested, m_sitem, &kit::BrowserView::stop);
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
