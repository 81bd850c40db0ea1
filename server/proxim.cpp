/*
 * Implements the remote-method client as thin wrappers over one request path. invokeWith names the
 * method "TServerMethods1." plus its name and appends each argument through the add overloads in
 * order. It then sends the request on the shared connection with any extra HTTP headers and wraps
 * the answer in a WireReader. The table, integer, record and stream helpers each read one typed
 * result and finish the reader, so most public methods are a single line naming the remote method
 * and passing its parameters. Only the SiparisKaydet overload that takes an Onay adds headers.
 */
#include "server/proxim.h"

#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"
#include "server/CommaText.h"

namespace {
// The overloads' parameter types pick the wire encoding: an int goes as an integer, a double as a
// double and a QString as a string, each through its own WireWriter call.
void add(kit::WireWriter& w, int v) {
    w.addInt(v);
}
void add(kit::WireWriter& w, double v) {
    w.addDouble(v);
}
void add(kit::WireWriter& w, const QString& v) {
    w.addString(v);
}
// Every record parameter reaches the request as a pointer, which matches this template rather than
// the value overloads; R is deduced from the pointer, and the pointer itself is handed to
// addRecord.
template <class R>
void add(kit::WireWriter& w, const R* v) {
    w.addRecord(v);
}
} // namespace

// Only a reference to the connection is kept, so the connection must outlive the client;
// connection() hands back the same object.
TServerMethods1Client::TServerMethods1Client(kit::Connection& connection)
    : m_connection(connection) {}

template <class... Args>
std::unique_ptr<kit::WireReader> TServerMethods1Client::invokeWith(const kit::HttpChannel::Headers& headers,
                                                                   const char* method, const Args&... args) {
    // The remote name is the fixed prefix plus the method name; "EnVer", for example, goes out as
    // "TServerMethods1.EnVer". The spelling must match the server's, odd casing included.
    kit::WireWriter request =
        kit::WireWriter::request(QStringLiteral("TServerMethods1.") + QLatin1String(method));
    (add(request, args), ...);
    // The finished request and the extra headers go out on the shared connection. The reader
    // returned reads the answer's "result" part within the connection's limits.
    return std::make_unique<kit::WireReader>(m_connection.call(request.finish(), headers), "result",
                                             m_connection.limits());
}

template <class... Args>
std::unique_ptr<kit::WireReader> TServerMethods1Client::invoke(const char* method, const Args&... args) {
    // Most calls send no extra headers; only the Onay overload of SiparisKaydet calls invokeWith
    // directly.
    return invokeWith({}, method, args...);
}

template <class... Args>
TServerMethods1Client::Table TServerMethods1Client::table(const char* method, const Args&... args) {
    auto reply = invoke(method, args...);
    // Each helper reads its single value first and only then calls finish, keeping the value in a
    // local so it can be returned after the reader is done.
    Table result = reply->table();
    reply->finish();
    return result;
}

template <class... Args>
int TServerMethods1Client::integer(const char* method, const Args&... args) {
    auto reply = invoke(method, args...);
    const int result = reply->int32();
    reply->finish();
    return result;
}

template <class R, class... Args>
std::unique_ptr<R> TServerMethods1Client::record(const char* method, const Args&... args) {
    auto reply = invoke(method, args...);
    auto result = std::make_unique<R>();
    // The reader fills the fresh R in place and reports whether the answer held a record at all.
    // When it did not, the partly built R is dropped, and the caller gets null instead of a
    // default-filled object.
    const bool present = reply->record(*result);
    reply->finish();
    if (!present) result.reset();
    return result;
}

template <class... Args>
QByteArray TServerMethods1Client::stream(qint64& size, const char* method, const Args&... args) {
    auto reply = invoke(method, args...);
    // The length comes before the bytes in the answer, so it is read first; it is written to the
    // caller's size even if reading the stream then throws.
    size = reply->int64();
    QByteArray result = reply->stream();
    reply->finish();
    return result;
}

// Login

std::unique_ptr<TSonucBilgisi> TServerMethods1Client::BuyukGetir(const QString& idsi) {
    return record<TSonucBilgisi>("BuyukGetir", idsi);
}

// Catalogue

TServerMethods1Client::Table TServerMethods1Client::StokAraGetirKelvar(const QString& kod,
                                                                       const TSonucBilgisi* bilgi) {
    // The login record is passed as a pointer and reaches the wire through the record overload,
    // after the code.
    return table("StokAraGetirKelvar", kod, bilgi);
}

int TServerMethods1Client::EnVer(int stokno) {
    return integer("EnVer", stokno);
}

TServerMethods1Client::Table TServerMethods1Client::YenilerVer2(int carino) {
    return table("YenilerVer2", carino);
}

TServerMethods1Client::Table TServerMethods1Client::KampanyaliVer2(int cario, int satici) {
    return table("KampanyaliVer2", cario, satici);
}

TServerMethods1Client::Table TServerMethods1Client::StokHareketVer(int carino, int stokno) {
    return table("StokHareketVer", carino, stokno);
}

// Basket and ordering

TServerMethods1Client::Table TServerMethods1Client::SepetVer2(int carino) {
    return table("SepetVer2", carino);
}

int TServerMethods1Client::SepetEkle2(const TSonucBilgisi* bilgim, int carino, int stokno,
                                      const QString& barkod, const QString& stokadi, double miktar,
                                      double kdv, double fiyat, double ind1, int verenid, int k, double ind2,
                                      double ind3, double ind4) {
    // The public parameter types, not a caller's literals, pick the encodings: a caller passing 0
    // for miktar or fiyat still sends a double, and k goes as an int between verenid and ind2.
    return integer("SepetEkle2", bilgim, carino, stokno, barkod, stokadi, miktar, kdv, fiyat, ind1, verenid,
                   k, ind2, ind3, ind4);
}

int TServerMethods1Client::SepetGuncelle2(const TSonucBilgisi* bilgim, int carino, int stokno,
                                          const QString& barkod, const QString& stokadi, double miktar,
                                          double kdv, double fiyat, double ind1, int verenid,
                                          int _sepetsirano, double ind2, double ind3, double ind4) {
    // The same order and types as SepetEkle2, except that _sepetsirano stands where k does.
    return integer("SepetGuncelle2", bilgim, carino, stokno, barkod, stokadi, miktar, kdv, fiyat, ind1,
                   verenid, _sepetsirano, ind2, ind3, ind4);
}

int TServerMethods1Client::SepetSatirSil(const TSonucBilgisi* bilgi, int satirno, const QString& aciklamam) {
    return integer("SepetSatirSil", bilgi, satirno, aciklamam);
}

int TServerMethods1Client::SepetHepsiniSil(const TSonucBilgisi* bilgi) {
    return integer("SepetHepsiniSil", bilgi);
}

void TServerMethods1Client::SepetSecimGuncelle(int sirano, int secim) {
    // No value is read, but the reply is still finished before the temporary reader is destroyed
    // at the end of the statement.
    invoke("SepetSecimGuncelle", sirano, secim)->finish();
}

TServerMethods1Client::Table TServerMethods1Client::KargolarVer(int gn) {
    return table("KargolarVer", gn);
}

TServerMethods1Client::Table TServerMethods1Client::KargoVer() {
    return table("KargoVer");
}

TServerMethods1Client::Table TServerMethods1Client::TeslimVer() {
    return table("TeslimVer");
}

bool TServerMethods1Client::SiparisKaydet(const TSonucBilgisi* BB, int _carino, int _teslim, int _kargo,
                                          const QString& _aciklama, int _verenid, int _kargoyeni) {
    // The result is read as a boolean, unlike the integers the basket calls return.
    auto reply = invoke("SiparisKaydet", BB, _carino, _teslim, _kargo, _aciklama, _verenid, _kargoyeni);
    const bool result = reply->boolean();
    reply->finish();
    return result;
}

bool TServerMethods1Client::SiparisKaydet(const TSonucBilgisi* BB, int _carino, int _teslim, int _kargo,
                                          const QString& _aciklama, int _verenid, int _kargoyeni,
                                          const Onay& onay) {
    // The order key header is always sent, converted by toStdString. The total goes only when
    // tutar holds a value, written with two fixed decimals and a point: 432 becomes "432.00" and
    // 1234.5 becomes "1234.50".
    kit::HttpChannel::Headers headers = {{"Kelvar-Order-Key", onay.anahtar.toStdString()}};
    if (onay.tutar)
        headers.emplace_back("Kelvar-Order-Total", QString::number(*onay.tutar, 'f', 2).toStdString());
    // The parameters and their order are those of the overload above; only the headers differ.
    auto reply =
        invokeWith(headers, "SiparisKaydet", BB, _carino, _teslim, _kargo, _aciklama, _verenid, _kargoyeni);
    const bool result = reply->boolean();
    reply->finish();
    return result;
}

// Account and order history

TServerMethods1Client::Table TServerMethods1Client::OncekiSiparisler(int carino) {
    return table("OncekiSiparisler", carino);
}

TServerMethods1Client::Table TServerMethods1Client::SiparisAyrintisi2(int carino, int idnosu) {
    return table("SiparisAyrintisi2", carino, idnosu);
}

std::unique_ptr<TSiparisDipAyrinti> TServerMethods1Client::SiparisAytintisiDip(int carino, int siranosu) {
    // The remote name's spelling is the server's and must stay as written for the call to reach
    // its method.
    return record<TSiparisDipAyrinti>("SiparisAytintisiDip", carino, siranosu);
}

TServerMethods1Client::Table TServerMethods1Client::CariEkstreVer(int carino) {
    return table("CariEkstreVer", carino);
}

TServerMethods1Client::Table TServerMethods1Client::FaturaGetir(int carino, int idnosu) {
    return table("FaturaGetir", carino, idnosu);
}

TServerMethods1Client::Table TServerMethods1Client::FaturaAltGetir(int idnosu) {
    return table("FaturaAltGetir", idnosu);
}

TServerMethods1Client::Table TServerMethods1Client::Tahsilat(int idnosu) {
    return table("Tahsilat", idnosu);
}

int TServerMethods1Client::SanalposSiranoVer(int idnosu) {
    return integer("SanalposSiranoVer", idnosu);
}

QByteArray TServerMethods1Client::SAnalPosPdfVer(int sirano, qint64& boy) {
    // The public method takes the length last, while the stream helper takes it first; only sirano
    // goes on the wire.
    return stream(boy, "SAnalPosPdfVer", sirano);
}

QString TServerMethods1Client::CariDurumVer(int carino) {
    // Text replies have no helper: the string is read and then the reply is finished, in the same
    // order as the other helpers.
    auto reply = invoke("CariDurumVer", carino);
    QString result = reply->text();
    reply->finish();
    return result;
}

QString TServerMethods1Client::CariVadeGunGecmismiBul(int carino) {
    auto reply = invoke("CariVadeGunGecmismiBul", carino);
    QString result = reply->text();
    reply->finish();
    return result;
}

TServerMethods1Client::Table TServerMethods1Client::TumSiparislerVer(int carino, int stokno) {
    return table("TumSiparislerVer", carino, stokno);
}

// Announcements and promotions

std::unique_ptr<TAcilisEkranlariki> TServerMethods1Client::AcilisEkranlarVer2() {
    return record<TAcilisEkranlariki>("AcilisEkranlarVer2");
}

QString TServerMethods1Client::KayanYaziGetir() {
    auto reply = invoke("KayanYaziGetir");
    QString result = reply->text();
    reply->finish();
    return result;
}

QByteArray TServerMethods1Client::BannerResimVer(qint64& size) {
    // The three banner calls differ only in the remote name; each sets size from the answer's
    // length.
    return stream(size, "BannerResimVer");
}

QByteArray TServerMethods1Client::BannerResimVer2(qint64& size) {
    return stream(size, "BannerResimVer2");
}

QByteArray TServerMethods1Client::BannerResimVer3(qint64& size) {
    return stream(size, "BannerResimVer3");
}

TServerMethods1Client::Table TServerMethods1Client::BalonGetir(const TSonucBilgisi* bil) {
    return table("BalonGetir", bil);
}

int TServerMethods1Client::AcilisReklamAdet() {
    return integer("AcilisReklamAdet");
}

std::unique_ptr<TAcilisEkran> TServerMethods1Client::AcilisREklamVer(int sira) {
    return record<TAcilisEkran>("AcilisREklamVer", sira);
}

// Sales representative console

TServerMethods1Client::Table TServerMethods1Client::CariAra(const TSonucBilgisi* bil, const QString& aranan) {
    return table("CariAra", bil, aranan);
}

TServerMethods1Client::Table TServerMethods1Client::CariSepetVer(const TSonucBilgisi* bil, int n) {
    return table("CariSepetVer", bil, n);
}

int TServerMethods1Client::SepetSayisi(const TSonucBilgisi* bil) {
    return integer("SepetSayisi", bil);
}

std::unique_ptr<TTusSonuclari> TServerMethods1Client::TusSonuclariVer(const TSonucBilgisi* bil) {
    return record<TTusSonuclari>("TusSonuclariVer", bil);
}

QByteArray TServerMethods1Client::RaporGetir(int raporno, int bolum, int idno, int carino,
                                             const QString& saticiadi, double tarih1, double tarih2,
                                             qint64& size) {
    // size is not sent. Seven parameters go to the server, and size only receives the length read
    // back before the report's bytes; the dates travel as doubles.
    return stream(size, "RaporGetir", raporno, bolum, idno, carino, saticiadi, tarih1, tarih2);
}

TServerMethods1Client::Table TServerMethods1Client::RaporAlinanSiparisler(const TSonucBilgisi* bilgi,
                                                                          double tarih1, double tarih2) {
    return table("RaporAlinanSiparisler", bilgi, tarih1, tarih2);
}

TServerMethods1Client::Table TServerMethods1Client::RaporEnCokSatilanStoklar(const TSonucBilgisi* bilgi,
                                                                             double tarih1, double tarih2) {
    return table("RaporEnCokSatilanStoklar", bilgi, tarih1, tarih2);
}

// Open order balances

TServerMethods1Client::Table TServerMethods1Client::BakiyelerVer2(int carino) {
    return table("BakiyelerVer2", carino);
}

int TServerMethods1Client::BakiyeDuzenle(const TSonucBilgisi* k, int stokno, int sepetsirano,
                                         int siparissirano, double Adet, double Bakiye,
                                         const QString& barkod) {
    // BakiyeDuzenle and BakiyeDegistir send the same seven parameters in the same order and differ
    // only in the remote name.
    return integer("BakiyeDuzenle", k, stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod);
}

int TServerMethods1Client::BakiyeDegistir(const TSonucBilgisi* k, int stokno, int sepetsirano,
                                          int siparissirano, double Adet, double Bakiye,
                                          const QString& barkod) {
    return integer("BakiyeDegistir", k, stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod);
}

int TServerMethods1Client::BakiyeFiyatDegistir(const TSonucBilgisi* k, int stokno, int sepetsirano,
                                               int siparissirano, double Adet, double Bakiye,
                                               const QString& barkod, double fiyat, double ind) {
    // Adds the price and the discount rate after the barcode, nine parameters in all.
    return integer("BakiyeFiyatDegistir", k, stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod, fiyat,
                   ind);
}

// Requests and mail

int TServerMethods1Client::MailGonserCari(const QString& idsi, const QString& baslik, const QString& firmaadi,
                                          const QString& adres1, const QString& adres2, const QString& ilce,
                                          const QString& sehir, const QString& telefon, const QString& fax,
                                          const QString& vd, const QString& vn, const QString& yetkili,
                                          const QString& kullaniciadi, const QString& sifre,
                                          const QString& mail, const QString& kargoambar) {
    // Sixteen strings go out in the listed order; since they travel by position, reordering them
    // changes what each one means to the server.
    return integer("MailGonserCari", idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd,
                   vn, yetkili, kullaniciadi, sifre, mail, kargoambar);
}

int TServerMethods1Client::MailGonserCariNormal(const QString& idsi, const QString& baslik,
                                                const QString& firmaadi, const QString& adres1,
                                                const QString& adres2, const QString& ilce,
                                                const QString& sehir, const QString& telefon,
                                                const QString& fax, const QString& vd, const QString& vn,
                                                const QString& yetkili, const QString& kullaniciadi,
                                                const QString& sifre, const QString& mail,
                                                const QString& kargoambar, const QString& konu) {
    // The same sixteen strings as MailGonserCari, then konu as the seventeenth.
    return integer("MailGonserCariNormal", idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax,
                   vd, vn, yetkili, kullaniciadi, sifre, mail, kargoambar, konu);
}

std::unique_ptr<TMobilCariBilgisi> TServerMethods1Client::MobilCariBilgisiGetir(int sirano,
                                                                                const QString& _idsi) {
    return record<TMobilCariBilgisi>("MobilCariBilgisiGetir", sirano, _idsi);
}

// Methods of our own

TServerMethods1Client::Table TServerMethods1Client::StokKodlariEslestir(const QStringList& kodlar,
                                                                        const TSonucBilgisi* bilgi) {
    // The code list is joined by CommaText into one string and sent as a single parameter ahead of
    // the login record, so the server receives two parameters however many codes there are.
    return table("StokKodlariEslestir", CommaText::join(kodlar), bilgi);
}
