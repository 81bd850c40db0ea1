#pragma once

#include "kit/sys/MessageRequest.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace kit {
class Connection;
class Dataset;
} // namespace kit

// Workstation identity.
QString BilgisayarIdAl();  // disk serial, else first adapter address; no spaces; shared serials mapped
QString DiskSeriNoAl();    // first physical disk's serial, upper case; throws kit::IdentityError
QString MacAdresiAl();     // "AA-BB-CC-DD-EE-FF" of the first adapter that is not all zeros, or empty
QString BilgisayarAdiAl(); // the computer name, empty on failure
QString KullaniciAdiAl();  // the user's login name, empty on failure
QString YerelIpAl();       // first IPv4 address of the own host name, "127.0.0.1" on failure

// Server addresses, set once by the login window: the application server's host name and
// the base address of the product pictures.
extern QString SunucuAdi;
extern QString ResimAdresi;
// Per-user folders.
QString YerelVeriKlasoru(); // the local (not roaming) application-data folder, no trailing separator
QString AyarKlasoru();      // settings folder ".../kelvarotomotiv", created (with its parents) when missing
QString BelgelerKlasoru();  // Documents, no trailing separator

// Dialogs. Each may be called from any thread; the call is carried to the GUI thread and
// the caller waits for the answer.
int MesajGoster(const QString& mesaj, kit::MsgDlgType tip, kit::MsgDlgButtons butonlar, kit::MsgDlgBtn odak);
void UyariKutusu(const QString& mesaj); // error beep, then the standard warning box
void HataRaporu(const QString& mesaj);  // the default report of an uncaught error

// Datasets.
void OndalikBicimVer(kit::Dataset& veri); // "#,###,##0.00" on every plain float field
bool VeriVarmi(const kit::Dataset& veri);
bool SecimVarmi(kit::Dataset& veri); // cursor left on the first selected record, or at the end

// Remote calls.
inline const QString kBaglantiKurulamiyor = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
inline constexpr int kBaglantiDenemesi = 11;
inline constexpr int kBaglantiAraligiMs = 500;
// Closes, then up to 11 attempts 500 ms apart; after each failure the watch's failedAttempt
// (when set) says whether to go on ("Vazgeç" gives up the rest); with uyar = 1 the standard
// failure message when all fail. True when open. Runs on a worker; the client's call object
// (RemoteCall) is what asks the person, in its window.
bool BaglantiAc(kit::Connection& baglanti, int uyar);
// Who waits for the attempts: givenUp ends them (set by the call's cancel, and set here when
// the person gives up; no standard message then); failedAttempt, when set, is asked after
// each failed attempt (RemoteCall shows the attempt's box on the window's behalf).
struct ConnectWatch {
    std::atomic_bool* givenUp = nullptr;
    std::function<bool(int attempt, const QString& error)> failedAttempt;
};
bool BaglantiAc(kit::Connection& baglanti, int uyar, const ConnectWatch& watch);
// A table result into a dataset: controls disabled, two-decimal format on float fields.
void VeriYukle(kit::Dataset& hedef, std::unique_ptr<kit::Dataset> paket);
// A stream result read in 1024-byte blocks; empty unless exactly the announced size came.
QByteArray AkisYukle(const QByteArray& akis, qint64 boy);

QString UrlKodla(const QString& url);
// Hexadecimal digit pairs into bytes, the odd last digit as a byte of its own; either case.
// Throws std::invalid_argument on a character that is not a hexadecimal digit.
QByteArray HexCoz(const QString& hex);
double IkiHaneYuvarla(double deger);
