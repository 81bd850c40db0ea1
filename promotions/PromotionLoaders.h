#pragma once

#include "server/TSonucBilgisi.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace kit {
class Connection;
class Dataset;
class Ticker;
} // namespace kit
class ClientContext;
class QFrame;
class QWidget;
class RemoteCalls;
class TGifResim;
class TServerMethods1Client;

// What the distributor puts around the main window after the login: the three banners,
// the news ticker, the advertisement count and the tab badges. They come in one call on the
// frame's road, in this order, on one connection (one round of attempts and one message
// when the server cannot be reached); each loader then puts its part in its place.
class PromotionLoaders {
public:
    // The frame's places for them.
    struct Yerler {
        QPointer<TGifResim> GifResim1;          // top right, any picture format (GIF animates)
        QPointer<TGifResim> RxGIFAnimator2;     // strip above the tabs, GIF, its height the picture's
        QPointer<kit::Ticker> RealTimeMarquee1; // the bottom picture ticker (a BMP)
        QPointer<QFrame> Panel5;                // the bottom panel: 40 + the picture ticker's height
        QPointer<kit::Ticker> kayanyazi;        // the news line
        // A tab's caption ("12=Sepet") by its page: ssepet, syeniler, skampanyali,
        // sTabSheetduyuru, sTabbakiyeler.
        std::function<void(const char* page, const QString& caption)> baslikYaz;
    };
    static constexpr int kPanelYuksekligi = 40;

    PromotionLoaders(std::shared_ptr<ClientContext> context, Yerler yerler);

    // A banner as fetched: empty when the server sent nothing or not exactly what it
    // announced; bos when it announced nothing at all.
    struct Banner {
        QByteArray veri;
        bool bos = false;
    };
    // What the start-up brings, fetched on a call's worker.
    struct Yuklenen {
        QString kayanYazi;
        Banner banner1, banner2, banner3;
        int reklamAdet = 0; // the advertisements counted, 0 when they cannot be
        std::unique_ptr<kit::Dataset> balonlar;
        QString balonHatasi; // the badge call's error; what came before it stands
    };
    // The news first: its error fails the whole call, and nothing after it is asked.
    static Yuklenen getir(TServerMethods1Client& istemci, const TSonucBilgisi& kopya);
    static Banner bannerVer(TServerMethods1Client& istemci, int yontem); // 1, 2, 3; never raises

    void KayanYaziAl(const QString& metin);
    void BannerREsimAl(const Banner& banner);
    void BannerREsimAlUst(const Banner& banner);
    void BannerREsimAlAlt(const Banner& banner);
    void AcilisReklamAdetAl(int adet);
    void BalonYaz(const kit::Dataset* satirlar);
    // All of them on yol; bitti gets the advertisement count (0 after a failure, and when
    // the badge call failed) once they are in place.
    void hepsi(RemoteCalls& yol, std::function<void(int adet)> bitti);
    // The tab badges alone, again (after an order or a customer change); a failure leaves
    // them as they are and says nothing: they are no action of the dealer's.
    void rozetler(RemoteCalls& yol);
    // Puts what came in place; the badge call's error is reported after the rest. The count.
    int yerlestir(const Yuklenen& yuklenen);

    // The five tab captions of one row of the badge counts, by column position: basket,
    // new parts, campaign parts, announcements (integers) and open balances (a float in
    // its shortest form).
    static QStringList balonBasliklari(const kit::Dataset& satirlar, int satir);

private:
    std::shared_ptr<ClientContext> m_context;
    Yerler m_yerler;
};
