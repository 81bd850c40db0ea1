#pragma once

#include <QDialog>
#include <array>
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

    int stokno;
    double kdvoran = 0;

    int koliadet() const { return Fkoliadet; }
    void Setkoliadet(int Value); // a box quantity below 1 counts as 1

    // Filling the editor: the part, its price and discount rates, the captions of the price
    // and discount lines, and what a sales representative may change (the price and the
    // rates; the rates panel shown or not).
    void UrunBilgisi(const QString& barkod, const QString& adi, const QString& marka,
                     const QString& finishkod, const QString& model);
    void FiyatBilgisi(double fiyat, const std::array<double, 4>& oranlar);
    void setFiyatEtiketi(const QString& text); // "Kampanyalı Fiyat:" in place of the plain price caption
    // The discount line, its words followed by the rates as the list wrote them ("İndirim:
    // %25+5"); once the rates are changed here it shows them as they now are.
    void setIndirimYazisi(const QString& text);
    void SaticiHaklari(bool oranPaneli);
    void setAdet(int adet);
    // What the user accepted.
    QString adetYazisi() const; // the quantity as typed, once it has passed the check
    double birimFiyat() const;
    std::array<double, 4> indirimler() const;

    static TIndirimSonucu IndirimHesapla(double brut, const double (&oranlar)[4], int adet);
    bool IndirimVarmi() const;
    void TutarHesapla();
    void KdvCikar();
    void KutuYuvarla(); // up to the next whole box, when that stays in the field's range

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool event(QEvent* event) override;         // FormActivate
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enter and "Sipariş ekle": the quantity, and the price and rates a representative may
    // change, as typed and within their ranges; otherwise the user is told what the field
    // takes and the window stays open with the text.
    void kabulEt();
    void indirimYazisiYenile();

    std::unique_ptr<Ui::Tstokayarinti> ui;
    QString m_indirimOnEki; // the discount line's words; null when it carries no rates
    int Fkoliadet = 1;
    bool m_enterIleKapandi =
        false; // Enter in the quantity closed the window: no box rounding as the focus leaves
};
