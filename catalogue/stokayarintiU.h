#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Tstokayarinti;
}

// The result of the discount cascade on a gross amount.
struct TIndirimSonucu {
    double IndirimTutari = 0; // gross less net, not rounded
    double NetTutar = 0;      // rounded to two decimals
    double NetBirimFiyat = 0; // net amount per piece, rounded
};

// The stock line editor, "Sepete Ekle": how many pieces of one part go into the basket,
// in whole boxes, with the price, discounts, VAT-inclusive unit price and line total.
// Its caller fills it, shows it and reads the values after OK; it calls no server.
class Tstokayarinti : public QDialog {
    Q_OBJECT
public:
    Tstokayarinti(QWidget* AOwner, int _stokno); // Ac
    ~Tstokayarinti() override;

    Ui::Tstokayarinti* form() const { return ui.get(); }
    int stokno;
    double kdvoran = 0;

    int koliadet() const { return Fkoliadet; }
    void Setkoliadet(int Value); // a box quantity below 1 counts as 1

    static TIndirimSonucu IndirimHesapla(double brut, const double (&oranlar)[4], int adet);
    bool IndirimVarmi() const;
    void TutarHesapla();
    void KdvCikar();
    void KutuYuvarla(); // up to the next whole box

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool event(QEvent* event) override;         // FormActivate
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::Tstokayarinti> ui;
    int Fkoliadet = 1;
};
