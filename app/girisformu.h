#pragma once

#include "kit/sys/MessageRequest.h"

#include <QDialog>
#include <atomic>
#include <memory>

namespace kit {
class Connection;
}
namespace Ui {
class Tgirisform;
}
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
    // until it answers, or until vazgec is set (then empty).
    static QString DisIpAl(const std::atomic_bool* vazgec = nullptr);
    static QString AyarDosyasi(); // "ayar.ini" in the settings folder

    void Button1Click();
    void Button2Click();
    const QString& idsi() const { return m_idsi; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AyarOku();
    void AyarYaz();
    bool adiKeyDown();   // true when the key was handled
    bool sifreKeyDown(); // true when the key was handled
    void Devamet(const QString& ip);
    void GirisKarari(bool hesapAlindi);
    bool GirisBilgisiAl();
    void GirisHatali(const QString& mesaj, kit::MsgDlgType tip);
    enum class Secim { Secildi, Vazgecildi, Acilamadi };
    Secim MusteriSecimi();
    void KayitIstegi();
    void Mesgul(bool mesgul);

    std::unique_ptr<Ui::Tgirisform> ui;
    kit::Connection& bagim;
    TSonucBilgisi& Bilgim;
    QString m_idsi;
    // Set by "Vazgeç": a public-address lookup still retrying on a worker gives up.
    std::shared_ptr<std::atomic_bool> m_vazgec = std::make_shared<std::atomic_bool>(false);
};
