#pragma once

#include "kit/data/Dataset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TONAYSIP;
}
namespace kit {
class Connection;
}
class QButtonGroup;
class TSonucBilgisi;

// "Sipariş Onay": who orders for which account and for what amount, with the delivery
// state, cargo type and cargo firm to choose and a message. Accepted, it leaves the chosen
// ids in td, kt and KN.
class TONAYSIP : public QDialog {
    Q_OBJECT
public:
    // Ac: fills the window, asking the server for the delivery states and cargo types.
    TONAYSIP(QWidget* AOwner, kit::Connection& _c, const QString& mesaj, TSonucBilgisi& _sbilgi,
             const QString& _toplam);
    ~TONAYSIP() override;

    Ui::TONAYSIP* form() const { return ui.get(); }
    int td = 0;
    int kt = 0;
    int KN = 0;
    kit::Dataset kargo;

    void boxkargoClick();
    void kargocomboChange();
    void Button1Click();

private:
    void SecenekleriYukle();
    void KargolarYukle(int tur);

    std::unique_ptr<Ui::TONAYSIP> ui;
    kit::Connection& bagc;
    TSonucBilgisi& sbilgi;
    QString toplam;
    QButtonGroup* m_teslim;
    QButtonGroup* m_kargoTuru;
};
