#pragma once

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
class TGifResim;

// What the distributor puts around the main window after the login: the three banners,
// the news ticker, the advertisement count and the tab badges. Each loader runs on the
// start-up task (a worker) with a connection of its own opened with the retries and the
// standard message; every control it changes is changed on the GUI thread.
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

    void KayanYaziAl();
    void BannerREsimAl();
    void BannerREsimAlUst();
    void BannerREsimAlAlt();
    int AcilisReklamAdetAl(); // the advertisements counted, 0 when they cannot be
    void BalonYaz();
    // All of them in this order; the advertisement count as the result. An error of the
    // news or the badge call goes to the caller and the loaders after it do not run.
    int hepsi();

    // The five tab captions of one row of the badge counts, by column position: basket,
    // new parts, campaign parts, announcements (integers) and open balances (a float in
    // its shortest form).
    static QStringList balonBasliklari(const kit::Dataset& satirlar, int satir);

private:
    std::unique_ptr<kit::Connection> ac() const; // opened, or null after the message
    // The banner of `yontem` (1, 2, 3): empty when the server sent nothing or not exactly
    // what it announced; bos is set when it announced nothing at all.
    QByteArray banner(int yontem, bool& bos) const;

    std::shared_ptr<ClientContext> m_context;
    Yerler m_yerler;
};
