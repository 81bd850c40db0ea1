/*
 * Fills the main window's promotional places after login. `hepsi` runs `getir` on a RemoteCalls
 * worker, fetching everything through one client. Its completion passes the result to `yerlestir`,
 * which hands each part to its own loader and returns the advertisement count to `bitti`.
 * `rozetler` repeats only the badge query, silently. Every place in Yerler is a QPointer, and each
 * loader returns early when its widget is gone.
 */
#include "promotions/PromotionLoaders.h"

#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/gifresim.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/data/NumberFormat.h"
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

PromotionLoaders::Banner PromotionLoaders::bannerVer(TServerMethods1Client& istemci, int yontem) {
    Banner b;
    try {
        qint64 boy = 0;
        // yontem 1 and 2 pick their own server methods; any other value calls the third.
        const QByteArray akis = yontem == 1   ? istemci.BannerResimVer(boy)
                                : yontem == 2 ? istemci.BannerResimVer2(boy)
                                              : istemci.BannerResimVer3(boy);
        // bos records that the server announced a size of zero, which is different from data that
        // failed to load.
        b.bos = boy == 0;
        b.veri = AkisYukle(akis, boy);
    } catch (const std::exception&) {
        // No banner, no message.
    }
    return b;
}

PromotionLoaders::Yuklenen PromotionLoaders::getir(TServerMethods1Client& istemci,
                                                   const TSonucBilgisi& kopya) {
    Yuklenen y;
    // This call sits outside any try: if it throws, getir stops and the whole call fails before
    // any banner is asked for.
    y.kayanYazi = istemci.KayanYaziGetir();
    y.banner1 = bannerVer(istemci, 1);
    y.banner2 = bannerVer(istemci, 2);
    y.banner3 = bannerVer(istemci, 3);
    try {
        y.reklamAdet = istemci.AcilisReklamAdet();
    } catch (const std::exception&) {
        y.reklamAdet = -1; // no advertisements this time, and no badge for them
    }
    try {
        // The badge call's error is kept as text so the parts fetched earlier can still be placed.
        y.balonlar = istemci.BalonGetir(&kopya);
    } catch (const std::exception& e) {
        y.balonHatasi = QString::fromUtf8(e.what());
    }
    return y;
}

void PromotionLoaders::hepsi(RemoteCalls& yol, std::function<void(int)> bitti) {
    CallOptions o;
    o.kind = QStringLiteral("baslangic");
    // The login record is copied when the call starts, so the worker never reads the shared
    // context.
    yol.run<Yuklenen>([kopya = m_context->kopya()](TServerMethods1Client& c) { return getir(c, kopya); },
                      [this, bitti = std::move(bitti)](Yuklenen y, const CallOutcome& sonuc) {
                          // A failed call places nothing and reports 0 to bitti.
                          const int adet = sonuc.failed() ? 0 : yerlestir(y);
                          if (bitti) bitti(adet);
                      },
                      o);
}

void PromotionLoaders::rozetler(RemoteCalls& yol) {
    CallOptions o;
    o.kind = QStringLiteral("rozetler");
    o.failure = CallFailure::Silent;
    yol.run<TServerMethods1Client::Table>(
        [kopya = m_context->kopya()](TServerMethods1Client& c) { return c.BalonGetir(&kopya); },
        [this](TServerMethods1Client::Table satirlar, const CallOutcome& sonuc) {
            // A failed refresh leaves the current badges as they are.
            if (!sonuc.failed()) BalonYaz(satirlar.get());
        },
        o);
}

int PromotionLoaders::yerlestir(const Yuklenen& y) {
    KayanYaziAl(y.kayanYazi);
    BannerREsimAl(y.banner1);
    BannerREsimAlUst(y.banner2);
    BannerREsimAlAlt(y.banner3);
    // Written before the badges, so a successful BalonYaz then overwrites the sTabSheetduyuru
    // caption with the badge table's own count.
    AcilisReklamAdetAl(y.reklamAdet);
    if (!y.balonHatasi.isEmpty()) {
        // The badge call failed: reported, and the advertisements not shown.
        HataRaporu(y.balonHatasi);
        return 0;
    }
    BalonYaz(y.balonlar.get());
    // An uncounted -1 becomes 0, so bitti never gets a negative count.
    return std::max(0, y.reklamAdet);
}

void PromotionLoaders::KayanYaziAl(const QString& metin) {
    kit::Ticker* t = m_yerler.kayanyazi;
    if (!t) return;
    // The ticker is stopped and cleared before new text goes in; blank or whitespace-only text
    // leaves it running empty.
    t->stop();
    t->clear();
    if (!metin.trimmed().isEmpty()) t->setHtml(metin);
    t->start();
}

void PromotionLoaders::BannerREsimAl(const Banner& banner) {
    // Empty data leaves the banner that is already shown untouched.
    if (banner.veri.isEmpty()) return;
    TGifResim* r = m_yerler.GifResim1;
    if (!r) return;
    // Hidden and disabled while loading, so a picture that fails to load leaves the top-right
    // place hidden.
    r->setAnimate(false);
    r->hide();
    r->setEnabled(false);
    if (!r->LoadFromData(banner.veri)) return;
    r->setAnimate(true);
    r->show();
    r->setEnabled(true);
}

void PromotionLoaders::BannerREsimAlUst(const Banner& banner) {
    TGifResim* r = m_yerler.RxGIFAnimator2;
    if (!r) return;
    if (banner.bos) {
        // An announced-empty banner collapses the strip to zero height.
        r->Clear();
        r->setFixedHeight(0);
        return;
    }
    if (banner.veri.isEmpty() || !r->LoadFromData(banner.veri)) return;
    // The strip's height follows the loaded picture.
    r->setFixedHeight(r->sizeHint().height());
    r->setAnimate(true);
    r->show();
}

void PromotionLoaders::BannerREsimAlAlt(const Banner& banner) {
    QImage resim;
    // Only data longer than 10 bytes is decoded, and only as BMP.
    if (banner.veri.size() > kEnAzBitmap) resim = QImage::fromData(banner.veri, "BMP");
    // With nothing announced the panel still gets its 40-pixel base height.
    if (banner.bos && m_yerler.Panel5) m_yerler.Panel5->setFixedHeight(kPanelYuksekligi);
    kit::Ticker* t = m_yerler.RealTimeMarquee1;
    if (resim.isNull() || !t || !m_yerler.Panel5) return;
    t->setPixmap(QPixmap::fromImage(resim));
    t->setFixedHeight(resim.height());
    t->show();
    t->start();
    // For example, a 60-pixel-high picture makes the panel 100 pixels high.
    m_yerler.Panel5->setFixedHeight(resim.height() + kPanelYuksekligi);
}

void PromotionLoaders::AcilisReklamAdetAl(int adet) {
    if (adet < 0) return; // it could not be counted
    if (m_yerler.baslikYaz) m_yerler.baslikYaz("sTabSheetduyuru", QStringLiteral("%1=Duyurular").arg(adet));
}

QStringList PromotionLoaders::balonBasliklari(const kit::Dataset& satirlar, int satir) {
    // Columns 0–3 are read as 32-bit integers for this row, so a row of 3, 12, 7, 2 gives
    // "3=Sepet", "12=Yeni Stoklar", "7=Kampanyalı" and "2=Duyurular".
    const auto tam = [&](int kolon) { return QString::number(satirlar.field(kolon).int32At(satir)); };
    return {tam(0) + QStringLiteral("=Sepet"), tam(1) + QStringLiteral("=Yeni Stoklar"),
            tam(2) + QStringLiteral("=Kampanyalı"), tam(3) + QStringLiteral("=Duyurular"),
            kit::NumberFormat::general(satirlar.field(4).doubleAt(satir)) + QStringLiteral("=Bakiyeler")};
}

void PromotionLoaders::BalonYaz(const kit::Dataset* satirlar) {
    // A missing table, fewer than five columns or no caption callback changes no tab.
    if (!satirlar || satirlar->fieldCount() < 5 || !m_yerler.baslikYaz) return;
    static const char* const sayfalar[] = {"ssepet", "syeniler", "skampanyali", "sTabSheetduyuru",
                                           "sTabbakiyeler"};
    // Every row writes all five captions, so with several rows the last row's values are the ones
    // left.
    for (int r = 0; r < satirlar->recordCount(); ++r) {
        const QStringList basliklar = balonBasliklari(*satirlar, r);
        for (int i = 0; i < 5; ++i)
            m_yerler.baslikYaz(sayfalar[i], basliklar[i]);
    }
}
