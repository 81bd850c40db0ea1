#pragma once

#include "kit/data/Dataset.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class RemoteCalls;
class TServerMethods1Client;
class TSonucBilgisi;

// The basket service: the dataset `sepet` with the server's basket for the whole run, and
// the way from a product row or a basket line to a line in that basket (the box quantity,
// the line editor, the line sent and the basket reloaded). Every step runs on the calls of
// the window that asked (its busy indicator, its failure report) and works from the row's
// values as they were when it was opened: a list or a basket reloaded meanwhile changes
// nothing of what is sent.
class BasketLines {
public:
    // kayit: the login record as it now is (whose basket, who gives the lines); pencere: the
    // window the line editor opens over.
    BasketLines(std::function<const TSonucBilgisi&()> kayit, std::function<QWidget*()> pencere);

    kit::Dataset sepet;

    enum class Kaynak { Stok, Yeniler, Kampanyali };

    // New lines from a row of the stock, new or campaign list; the caller has placed the
    // dataset's cursor on the row.
    void StokSatirAc(RemoteCalls& yol, const kit::Dataset& stok, int stokno);
    void YeniSatirAc(RemoteCalls& yol, const kit::Dataset& yeniler, int stokno);
    void KampanyaliSatirAc(RemoteCalls& yol, const kit::Dataset& kampstok, int stokno);
    // The current `sepet` line, for a change of quantity and price.
    void SepetSatirDuzenle(RemoteCalls& yol, int sirano);
    // A product row opened from any list: its basket line when it has one, else a new line.
    void SatirAc(RemoteCalls& yol, const kit::Dataset& kaynak, int stokno, Kaynak tur);
    // The server's basket into `sepet` on yol; bitti (when given) hears whether it went in.
    void SepetGetir(RemoteCalls& yol, std::function<void(bool yuklendi)> bitti = {});

    // On a call's worker: the part's box quantity, 1 when the server cannot tell it (a line
    // that broke fails the call).
    static int KoliAdediVer(TServerMethods1Client& istemci, int stokno);

    // A basket as fetched, with its place among all the basket fetches of the run.
    struct Paket {
        std::unique_ptr<kit::Dataset> satirlar;
        quint64 sira = 0;
    };
    // On a call's worker: the customer's basket (SepetVer2), numbered as it arrived.
    static Paket SepetVer(TServerMethods1Client& istemci, int carino);
    // A fetched basket goes into `sepet` unless one fetched after it went in already (an
    // older reply never overwrites a newer basket). True when it went in.
    bool Yukle(Paket paket);

    // The basket fetched again after a change that went through, or why it could not be:
    // a failed reload does not undo the change, so it is told apart from it.
    struct Yenilenen {
        Paket paket;
        QString hata;
    };
    static Yenilenen SepetYenile(TServerMethods1Client& istemci, int carino); // on a call's worker
    // The reloaded basket into `sepet`, or the reload's failure in the error report (and the
    // basket marked as possibly out of date). True when it went in.
    bool Yukle(Yenilenen yenilenen);

    // Whether `sepet` may differ from the server's basket: a change went through or a load
    // failed after it was last loaded. The next basket that goes in clears it.
    bool eskiOlabilir() const { return m_eskiOlabilir; }
    void eskidi();
    // degisti runs after every basket that goes in and every eskidi(), while sahibi lives.
    void izle(QObject* sahibi, std::function<void()> degisti);

    // A product row's values as the line editor and SepetEkle2 use them.
    struct Urun {
        int stokno = 0;
        QString barkod, adi, marka, finishkod, model, indirimYazi;
        double kdv = 0;
        double fiyat = 0;
        std::array<double, 4> oranlar{};
        QVariant k; // the campaign flag; null or invalid when the row has none
        static Urun of(const kit::Dataset& kaynak, int stokno);
    };
    // A basket line's values as the line editor and SepetGuncelle2 use them.
    struct Satir {
        int sirano = 0;
        int stokno = 0;
        QString barkod, stokadi, marka, finishkod, model;
        double kdv = 0;
        double birimfiyat = 0;
        double miktar = 0;
        std::array<double, 4> oranlar{};
        static Satir of(const kit::Dataset& sepet); // the current record
    };

private:
    void urunAc(RemoteCalls& yol, const Urun& urun, Kaynak tur);
    void YeniSatirAc(RemoteCalls& yol, const Urun& urun, Kaynak acilis, int koli);
    void SatirDuzenle(RemoteCalls& yol, const Satir& satir, int koli);
    void SepeteEkle(RemoteCalls& yol, const Urun& urun, double miktar, double fiyat,
                    const std::array<double, 4>& oranlar);
    void SepetSatirGuncelle(RemoteCalls& yol, const Satir& satir, double miktar, double fiyat);

    void bildir();
    static void reddedildi(const QString& mesaj); // a change the server did not make

    struct Izleyen {
        QPointer<QObject> sahibi;
        std::function<void()> degisti;
    };
    std::vector<Izleyen> m_izleyenler;
    bool m_eskiOlabilir = false;
    std::function<const TSonucBilgisi&()> m_kayit;
    std::function<QWidget*()> m_pencere;
    quint64 m_sira = 0; // the newest fetch that went in
    static std::atomic<quint64> s_sira;
};
