#pragma once

#include "kit/data/Dataset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TONAYSIP;
}
class ClientContext;
class QButtonGroup;

// "Sipariş Onay": who orders for which account and for what amount, with the delivery
// state, cargo type and cargo firm to choose and a message. Accepted, it leaves the chosen
// ids in td, kt and KN.
class TONAYSIP : public QDialog {
    Q_OBJECT
public:
    // Ac: fills the window, asking the server for the delivery states and cargo types; a
    // server error there is raised to the caller.
    TONAYSIP(QWidget* AOwner, ClientContext& context, const QString& mesaj, const QString& _toplam);
    ~TONAYSIP() override;

    int td = 0;
    int kt = 0;
    int KN = 0;
    QString aciklama() const; // the message typed for the order
    kit::Dataset kargo;

    void boxkargoClick();
    void kargocomboChange();
    void Button1Click();

private:
    void SecenekleriYukle();
    void KargolarYukle(int tur);

    std::unique_ptr<Ui::TONAYSIP> ui;
    ClientContext& m_context;
    QString toplam;
    QButtonGroup* m_teslim;
    QButtonGroup* m_kargoTuru;
};
