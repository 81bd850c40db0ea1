#pragma once

#include "server/TSonucBilgisi.h"

#include <QDialog>
#include <memory>

namespace Ui {
class Tkullanicikayit;
}
class ClientContext;
class QLineEdit;
class RemoteCalls;
class TMobilCariBilgisi;
class TServerMethods1Client;

// "Şifre Değiştirme İsteği": a logged-in dealer asks the distributor for new credentials.
// The firm's fields come prefilled from the server; the required ones are checked in order
// before the request goes; the server keeps it until an administrator applies it. Calls
// run on the window's own road (a connection each, its busy indicator, Esc stops waiting);
// the window stays open after a send.
class Tkullanicikayit : public QDialog {
    Q_OBJECT
public:
    // Ac without the prefill: the identifier line, the user and firm names of the login record.
    Tkullanicikayit(QWidget* owner, ClientContext& context);
    ~Tkullanicikayit() override;

    // The firm's card (on a call's worker) and its fields into the window.
    static std::unique_ptr<TMobilCariBilgisi> CariBilgisiVer(TServerMethods1Client& istemci);
    void CariBilgisiDoldur(const TMobilCariBilgisi* kart);
    // The card fetched on the window's calls. Without a connection the fields stay as they
    // are (the failure has been shown); an error of the call is reported with its text.
    void CariBilgisiDoldur();
    bool IstekKontrol(); // the required fields in order; a warning and the focus on the first empty
    void SifreIstegiGonder();
    void Button2Click(); // "Gönder"
    bool isLoading() const;

    // N4Click: the card fetched on the opener's calls, then the window prefilled and modal;
    // a prefill that fails is reported and the window does not open.
    static void Goster(RemoteCalls& yol, QWidget* owner, ClientContext& context);

signals:
    void bitti(); // a call of the window has ended

public:
private:
    QLineEdit* alan(const char* ad) const;

    std::unique_ptr<Ui::Tkullanicikayit> ui;
    RemoteCalls* m_calls;
    TSonucBilgisi Bilgim;
};
