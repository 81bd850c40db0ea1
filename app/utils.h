#pragma once

#include "kit/sys/MessageRequest.h"

#include <QString>

namespace kit {
class Dataset;
}

// Workstation identity.
QString BilgisayarIdAl();  // disk serial, else first adapter address; no spaces; shared serials mapped
QString DiskSeriNoAl();    // first physical disk's serial, upper case; throws kit::IdentityError
QString MacAdresiAl();     // "AA-BB-CC-DD-EE-FF" of the first adapter that is not all zeros, or empty
QString BilgisayarAdiAl(); // the computer name, empty on failure
QString KullaniciAdiAl();  // the user's login name, empty on failure
QString YerelIpAl();       // first IPv4 address of the own host name, "127.0.0.1" on failure

// Per-user folders.
QString AyarKlasoru();     // settings folder ".../kelvarotomotiv", created (one level) when missing
QString BelgelerKlasoru(); // Documents, no trailing separator

// Dialogs. Each may be called from any thread; the call is carried to the GUI thread and
// the caller waits for the answer.
int MesajGoster(const QString& mesaj, kit::MsgDlgType tip, kit::MsgDlgButtons butonlar, kit::MsgDlgBtn odak);
void MesajKutusu(const QString& mesaj); // plain message box (e.g. the error text of a failed attempt)
void UyariKutusu(const QString& mesaj); // error beep, then the standard warning box
void HataRaporu(const QString& mesaj);  // the default report of an uncaught error

// Datasets.
void OndalikBicimVer(kit::Dataset& veri); // "#,###,##0.00" on every plain float field
bool VeriVarmi(const kit::Dataset& veri);
bool SecimVarmi(kit::Dataset& veri); // cursor left on the first selected record, or at the end

QString UrlKodla(const QString& url);
double IkiHaneYuvarla(double deger);
