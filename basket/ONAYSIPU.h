#pragma once

#include "kit/data/Dataset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TONAYSIP;
}
namespace kit {
class BusyIndicator;
}
class ClientContext;
class QButtonGroup;
class RemoteCalls;
class TServerMethods1Client;

// "Sipariş Onay": who orders for which account and for what amount, with the delivery
// state, cargo type and cargo firm to choose and a message. Accepted, it leaves the chosen
// ids in td, kt and KN.
class TONAYSIP : public QDialog {
    Q_OBJECT
public:
    // The delivery states and cargo types the window offers, fetched by its opener before
    // it shows (a server error there leaves the window unshown).
    struct Secenekler {
        std::unique_ptr<kit::Dataset> teslimler;
        std::unique_ptr<kit::Dataset> turler;
    };
    static Secenekler SecenekleriVer(TServerMethods1Client& istemci); // on a call's worker

    // Ac: fills the window with the choices.
    TONAYSIP(QWidget* AOwner, ClientContext& context, const QString& mesaj, const QString& _toplam,
             const Secenekler& secenekler);
    ~TONAYSIP() override;

    int td = 0;
    int kt = 0;
    int KN = 0;
    QString aciklama() const; // the message typed for the order
    kit::Dataset kargo;

    void boxkargoClick();
    void kargocomboChange();
    void Button1Click();

    kit::BusyIndicator* busyIndicator() const;
    bool isLoading() const;

signals:
    void kargolarYuklendi(); // a cargo type's firms have loaded (or failed to)

private:
    void SecenekleriYukle(const Secenekler& secenekler);
    void KargolarYukle(int tur); // on the window's calls; "Evet" waits for them
    void kargolariYaz();         // the firms of `kargo` into the combo

    std::unique_ptr<Ui::TONAYSIP> ui;
    ClientContext& m_context;
    QString toplam;
    QButtonGroup* m_teslim;
    QButtonGroup* m_kargoTuru;
    RemoteCalls* m_calls;
};
