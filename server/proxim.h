#pragma once

#include "kit/net/HttpChannel.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kit {
class Connection;
class Dataset;
class WireReader;
class WireWriter;
} // namespace kit

// The typed client of the application server's remote methods: one method per remote
// method, parameters in declaration order, out-parameters by reference. Each call runs on
// the open connection the client was made on ("TServerMethods1." + method name).
//
// Ownership is by value: a record parameter is copied into the request and left as it
// was (null sends a missing object); tables, records and streams that come back belong to
// the caller and outlive the client. A null record reply comes back as a null pointer.
// Failures throw kit::NetError (the server's own text for its errors).
class TServerMethods1Client {
public:
    explicit TServerMethods1Client(kit::Connection& connection);
    kit::Connection& connection() const { return m_connection; } // to open it again after a broken call

    using Table = std::unique_ptr<kit::Dataset>;

    // Login
    std::unique_ptr<TSonucBilgisi> BuyukGetir(const QString& idsi);

    // Catalogue
    Table StokAraGetirKelvar(const QString& kod, const TSonucBilgisi* bilgi);
    int EnVer(int stokno);
    Table YenilerVer2(int carino);
    Table KampanyaliVer2(int cario, int satici);
    Table StokHareketVer(int carino, int stokno);

    // Basket and ordering
    Table SepetVer2(int carino);
    int SepetEkle2(const TSonucBilgisi* bilgim, int carino, int stokno, const QString& barkod,
                   const QString& stokadi, double miktar, double kdv, double fiyat, double ind1, int verenid,
                   int k, double ind2, double ind3, double ind4);
    int SepetGuncelle2(const TSonucBilgisi* bilgim, int carino, int stokno, const QString& barkod,
                       const QString& stokadi, double miktar, double kdv, double fiyat, double ind1,
                       int verenid, int _sepetsirano, double ind2, double ind3, double ind4);
    int SepetSatirSil(const TSonucBilgisi* bilgi, int satirno, const QString& aciklamam);
    int SepetHepsiniSil(const TSonucBilgisi* bilgi);
    void SepetSecimGuncelle(int sirano, int secim);
    Table KargolarVer(int gn);
    Table KargoVer();
    Table TeslimVer();
    bool SiparisKaydet(const TSonucBilgisi* BB, int _carino, int _teslim, int _kargo,
                       const QString& _aciklama, int _verenid, int _kargoyeni);
    // What the dealer confirmed, sent beside SiparisKaydet's parameters (protocol.md): the
    // order's key, the same on every resend of it, and the grand total he was shown.
    struct Onay {
        QString anahtar;
        std::optional<double> tutar;
    };
    bool SiparisKaydet(const TSonucBilgisi* BB, int _carino, int _teslim, int _kargo,
                       const QString& _aciklama, int _verenid, int _kargoyeni, const Onay& onay);

    // Account and order history
    Table OncekiSiparisler(int carino);
    Table SiparisAyrintisi2(int carino, int idnosu);
    std::unique_ptr<TSiparisDipAyrinti> SiparisAytintisiDip(int carino, int siranosu);
    Table CariEkstreVer(int carino);
    Table FaturaGetir(int carino, int idnosu);
    Table FaturaAltGetir(int idnosu);
    Table Tahsilat(int idnosu);
    int SanalposSiranoVer(int idnosu);
    QByteArray SAnalPosPdfVer(int sirano, qint64& boy);
    QString CariDurumVer(int carino);
    QString CariVadeGunGecmismiBul(int carino);
    Table TumSiparislerVer(int carino, int stokno);

    // Announcements and promotions
    std::unique_ptr<TAcilisEkranlariki> AcilisEkranlarVer2();
    QString KayanYaziGetir();
    QByteArray BannerResimVer(qint64& size);
    QByteArray BannerResimVer2(qint64& size);
    QByteArray BannerResimVer3(qint64& size);
    Table BalonGetir(const TSonucBilgisi* bil);
    int AcilisReklamAdet();
    std::unique_ptr<TAcilisEkran> AcilisREklamVer(int sira);

    // Sales representative console
    Table CariAra(const TSonucBilgisi* bil, const QString& aranan);
    Table CariSepetVer(const TSonucBilgisi* bil, int n);
    int SepetSayisi(const TSonucBilgisi* bil);
    std::unique_ptr<TTusSonuclari> TusSonuclariVer(const TSonucBilgisi* bil);
    QByteArray RaporGetir(int raporno, int bolum, int idno, int carino, const QString& saticiadi,
                          double tarih1, double tarih2, qint64& size);
    Table RaporAlinanSiparisler(const TSonucBilgisi* bilgi, double tarih1, double tarih2);
    Table RaporEnCokSatilanStoklar(const TSonucBilgisi* bilgi, double tarih1, double tarih2);

    // Open order balances
    Table BakiyelerVer2(int carino);
    int BakiyeDuzenle(const TSonucBilgisi* k, int stokno, int sepetsirano, int siparissirano, double Adet,
                      double Bakiye, const QString& barkod);
    int BakiyeDegistir(const TSonucBilgisi* k, int stokno, int sepetsirano, int siparissirano, double Adet,
                       double Bakiye, const QString& barkod);
    int BakiyeFiyatDegistir(const TSonucBilgisi* k, int stokno, int sepetsirano, int siparissirano,
                            double Adet, double Bakiye, const QString& barkod, double fiyat, double ind);

    // Requests and mail
    int MailGonserCari(const QString& idsi, const QString& baslik, const QString& firmaadi,
                       const QString& adres1, const QString& adres2, const QString& ilce,
                       const QString& sehir, const QString& telefon, const QString& fax, const QString& vd,
                       const QString& vn, const QString& yetkili, const QString& kullaniciadi,
                       const QString& sifre, const QString& mail, const QString& kargoambar);
    int MailGonserCariNormal(const QString& idsi, const QString& baslik, const QString& firmaadi,
                             const QString& adres1, const QString& adres2, const QString& ilce,
                             const QString& sehir, const QString& telefon, const QString& fax,
                             const QString& vd, const QString& vn, const QString& yetkili,
                             const QString& kullaniciadi, const QString& sifre, const QString& mail,
                             const QString& kargoambar, const QString& konu);
    std::unique_ptr<TMobilCariBilgisi> MobilCariBilgisiGetir(int sirano, const QString& _idsi);

    // Methods of our own (protocol.md): the parts of a list of codes, each code's rows after
    // its place in the list (SATIR), with the customer's prices and the box quantity.
    Table StokKodlariEslestir(const QStringList& kodlar, const TSonucBilgisi* bilgi);

private:
    template <class... Args>
    std::unique_ptr<kit::WireReader> invoke(const char* method, const Args&... args);
    template <class... Args>
    std::unique_ptr<kit::WireReader> invokeWith(const kit::HttpChannel::Headers& headers, const char* method,
                                                const Args&... args);
    template <class... Args>
    Table table(const char* method, const Args&... args);
    template <class... Args>
    int integer(const char* method, const Args&... args);
    template <class R, class... Args>
    std::unique_ptr<R> record(const char* method, const Args&... args);
    template <class... Args>
    QByteArray stream(qint64& size, const char* method, const Args&... args);

    kit::Connection& m_connection;
};
