#include "promotions/PromotionLoaders.h"

#include "core/ClientContext.h"
#include "core/gifresim.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/data/NumberFormat.h"
#include "kit/net/Connection.h"
#include "kit/tasks/GuiThread.h"
#include "kit/ui/Ticker.h"
#include "server/proxim.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>

namespace {
constexpr int kEnAzBitmap = 10; // bytes: anything shorter is no picture
} // namespace

PromotionLoaders::PromotionLoaders(std::shared_ptr<ClientContext> context, Yerler yerler)
    : m_context(std::move(context))
    , m_yerler(std::move(yerler)) {}

std::unique_ptr<kit::Connection> PromotionLoaders::ac() const {
    auto kopya = m_context->connection();
    if (!BaglantiAc(*kopya, 1)) return nullptr;
    return kopya;
}

int PromotionLoaders::hepsi() {
    KayanYaziAl();
    BannerREsimAl();
    BannerREsimAlUst();
    BannerREsimAlAlt();
    const int adet = AcilisReklamAdetAl();
    BalonYaz();
    return adet;
}

void PromotionLoaders::KayanYaziAl() {
    const auto kopya = ac();
    if (!kopya) return;
    const QString metin = TServerMethods1Client(*kopya).KayanYaziGetir();
    kopya->close();
    kit::GuiThread::invoke([&] {
        kit::Ticker* t = m_yerler.kayanyazi;
        if (!t) return;
        t->stop();
        t->clear();
        if (!metin.trimmed().isEmpty()) t->setHtml(metin);
        t->start();
    });
}

QByteArray PromotionLoaders::banner(int yontem, bool& bos) const {
    bos = false;
    const auto kopya = ac();
    if (!kopya) return {};
    QByteArray veri;
    try {
        TServerMethods1Client istemci(*kopya);
        qint64 boy = 0;
        const QByteArray akis = yontem == 1   ? istemci.BannerResimVer(boy)
                                : yontem == 2 ? istemci.BannerResimVer2(boy)
                                              : istemci.BannerResimVer3(boy);
        bos = boy == 0;
        veri = AkisYukle(akis, boy);
    } catch (const std::exception&) {
        // No banner, no message.
    }
    kopya->close();
    return veri;
}

void PromotionLoaders::BannerREsimAl() {
    bool bos = false;
    const QByteArray veri = banner(1, bos);
    if (veri.isEmpty()) return;
    kit::GuiThread::invoke([&] {
        TGifResim* r = m_yerler.GifResim1;
        if (!r) return;
        r->setAnimate(false);
        r->hide();
        r->setEnabled(false);
        if (!r->LoadFromData(veri)) return;
        r->setAnimate(true);
        r->show();
        r->setEnabled(true);
    });
}

void PromotionLoaders::BannerREsimAlUst() {
    bool bos = false;
    const QByteArray veri = banner(2, bos);
    kit::GuiThread::invoke([&] {
        TGifResim* r = m_yerler.RxGIFAnimator2;
        if (!r) return;
        if (bos) {
            r->Clear();
            r->setFixedHeight(0);
            return;
        }
        if (veri.isEmpty() || !r->LoadFromData(veri)) return;
        r->setFixedHeight(r->sizeHint().height());
        r->setAnimate(true);
        r->show();
    });
}

void PromotionLoaders::BannerREsimAlAlt() {
    bool bos = false;
    const QByteArray veri = banner(3, bos);
    QImage resim;
    if (veri.size() > kEnAzBitmap) resim = QImage::fromData(veri, "BMP");
    kit::GuiThread::invoke([&] {
        if (bos && m_yerler.Panel5) m_yerler.Panel5->setFixedHeight(kPanelYuksekligi);
        kit::Ticker* t = m_yerler.RealTimeMarquee1;
        if (resim.isNull() || !t || !m_yerler.Panel5) return;
        t->setPixmap(QPixmap::fromImage(resim));
        t->setFixedHeight(resim.height());
        t->show();
        t->start();
        m_yerler.Panel5->setFixedHeight(resim.height() + kPanelYuksekligi);
    });
}

int PromotionLoaders::AcilisReklamAdetAl() {
    const auto kopya = ac();
    if (!kopya) return 0;
    int adet = 0;
    try {
        adet = TServerMethods1Client(*kopya).AcilisReklamAdet();
        kit::GuiThread::invoke([&] {
            if (m_yerler.baslikYaz)
                m_yerler.baslikYaz("sTabSheetduyuru", QStringLiteral("%1=Duyurular").arg(adet));
        });
        kopya->close();
    } catch (const std::exception&) {
        adet = 0; // no advertisements this time
    }
    return adet;
}

QStringList PromotionLoaders::balonBasliklari(const kit::Dataset& satirlar, int satir) {
    const auto tam = [&](int kolon) { return QString::number(satirlar.field(kolon).int32At(satir)); };
    return {tam(0) + QStringLiteral("=Sepet"), tam(1) + QStringLiteral("=Yeni Stoklar"),
            tam(2) + QStringLiteral("=Kampanyalı"), tam(3) + QStringLiteral("=Duyurular"),
            kit::NumberFormat::general(satirlar.field(4).doubleAt(satir)) + QStringLiteral("=Bakiyeler")};
}

void PromotionLoaders::BalonYaz() {
    const TSonucBilgisi kopya = m_context->kopya();
    const auto baglanti = ac();
    if (!baglanti) return;
    const auto satirlar = TServerMethods1Client(*baglanti).BalonGetir(&kopya);
    baglanti->close();
    if (!satirlar || satirlar->fieldCount() < 5) return;
    static const char* const sayfalar[] = {"ssepet", "syeniler", "skampanyali", "sTabSheetduyuru",
                                           "sTabbakiyeler"};
    for (int r = 0; r < satirlar->recordCount(); ++r) {
        const QStringList basliklar = balonBasliklari(*satirlar, r);
        kit::GuiThread::invoke([&] {
            if (!m_yerler.baslikYaz) return;
            for (int i = 0; i < 5; ++i)
                m_yerler.baslikYaz(sayfalar[i], basliklar[i]);
        });
    }
}
