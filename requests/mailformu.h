#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Tmailform;
}
class ClientContext;
class RemoteCalls;
class TServerMethods1Client;

// "Mail Gönder": a dealer's mail to the distributor. The server sends it with the firm's
// card, which the window fetches by the workstation just before sending. A send runs on the
// window's calls over a new connection of its own, one for every send; meanwhile "Gönder" is
// off, the busy indicator turns (Esc stops waiting) and the window does not close. The mail
// never carries the dealer's password.
class Tmailform : public QDialog {
    Q_OBJECT
public:
    Tmailform(QWidget* owner, ClientContext& context);
    ~Tmailform() override;

    enum class Sonuc { Gonderildi, Hata, BaglantiYok };

    bool MailKontrol();  // the title and the text; a warning and the focus on the first missing
    void Button2Click(); // "Gönder"
    void Button1Click(); // "Kapat": not while a send runs
    bool gonderiliyor() const;

    // The send on a call's worker: the firm's card, then the mail. Sent only when the server
    // says so (1); any error or other answer is a failure.
    static Sonuc MailGonder(TServerMethods1Client& istemci, const QString& idsi, const QString& baslik,
                            const QString& konu);

    // M1Click: the window for the context's owner, modal, freed when it closes.
    static void Goster(QWidget* owner, ClientContext& context);

signals:
    void gonderimBitti(); // a send's completion step has run

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void gonderimSonucu(Sonuc sonuc);

    std::unique_ptr<Ui::Tmailform> ui;
    ClientContext& m_context;
    RemoteCalls* m_calls;
};
