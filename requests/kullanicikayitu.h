#pragma once

#include "server/TSonucBilgisi.h"

#include <QDialog>
#include <memory>

namespace Ui {
class Tkullanicikayit;
}
namespace kit {
class Connection;
}
class ClientContext;
class QLineEdit;

// "Şifre Değiştirme İsteği": a logged-in dealer asks the distributor for new credentials.
// The firm's fields come prefilled from the server; the required ones are checked in order
// before the request goes; the server keeps it until an administrator applies it. Calls
// run in the foreground on the window's own connection; the window stays open after a send.
class Tkullanicikayit : public QDialog {
    Q_OBJECT
public:
    // Ac without the prefill: the identifier line, the user and firm names of the login record.
    Tkullanicikayit(QWidget* owner, ClientContext& context);
    ~Tkullanicikayit() override;

    // The firm's card from the server. Without a connection the fields stay as they are (the
    // failure has been shown); an error of the call throws.
    void CariBilgisiDoldur();
    bool IstekKontrol(); // the required fields in order; a warning and the focus on the first empty
    void SifreIstegiGonder();
    void Button2Click(); // "Gönder"

    // N4Click: prefilled, then modal; a prefill that raises reaches the error report and the
    // window does not open.
    static void Goster(QWidget* owner, ClientContext& context);

private:
    QLineEdit* alan(const char* ad) const;

    std::unique_ptr<Ui::Tkullanicikayit> ui;
    std::unique_ptr<kit::Connection> con;
    TSonucBilgisi Bilgim;
};
