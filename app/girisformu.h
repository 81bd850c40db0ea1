#pragma once

#include "kit/sys/MessageRequest.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>

namespace kit {
class Connection;
}
namespace Ui {
class Tgirisform;
}
class ClientContext;
class RemoteCalls;
class TSonucBilgisi;

// The login window: remembered credentials, the public address, the account record of this
// workstation from the server, and the check of the typed name and password against it.
// Accepted when the login succeeded; every other way out ends the program.
class Tgirisform : public QDialog {
    Q_OBJECT
public:
    Tgirisform(kit::Connection& bagim, TSonucBilgisi& Bilgim, QWidget* parent = nullptr);
    ~Tgirisform() override;

    // The public address of this workstation from the echo service; retried every second
    // until it answers, or until vazgec is set (then empty). On a worker.
    static QString DisIpAl(const std::atomic_bool* vazgec = nullptr,
                           const std::function<void(int deneme)>& olmadi = {});
    static QString AyarDosyasi(); // "ayar.ini" in the settings folder

    void Button1Click();
    void Button2Click();
    const QString& idsi() const { return m_idsi; }
    // Esc or a click on the busy indicator while the login waits: back to rest, nothing
    // said; Esc at rest closes the window.
    void beklemeyiBirak();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AyarOku();
    void AyarYaz();
    bool adiKeyDown();   // true when the key was handled
    bool sifreKeyDown(); // true when the key was handled
    void Devamet(const QString& ip);
    void GirisKarari(bool hesapAlindi);
    void GirisBilgisiAl(); // on the window's calls; GirisKarari with the answer
    // The public address on a worker, the status line counting the failed tries; bulundu with
    // it, unless the person stopped waiting (then at rest).
    void AdresSor(std::function<void(const QString&)> bulundu);
    void GirisHatali(const QString& mesaj, kit::MsgDlgType tip);
    void Dinlen(); // at rest: "Giriş" enabled, the busy indicator and the status line gone
    enum class Secim { Secildi, Vazgecildi, Acilamadi };
    void MusteriSecimi(std::function<void(Secim)> secildi);
    void KayitIstegi();
    void Mesgul(bool mesgul);
    void durumYaz(const QString& durum); // the status line under the buttons

    std::unique_ptr<Ui::Tgirisform> ui;
    kit::Connection& bagim;
    TSonucBilgisi& Bilgim;
    QString m_idsi;
    // Set when the person stops waiting, by "Vazgeç" and when the window goes: the public
    // address lookups of that "Giriş" give up (one flag a "Giriş").
    std::shared_ptr<std::atomic_bool> m_bekleme;
    RemoteCalls* m_calls;
    std::unique_ptr<ClientContext> m_baglam; // the customer selection's, for a representative
};
