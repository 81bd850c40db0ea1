#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class Tfiyatdegistir;
}

// "Fiyat Değiştir": a balance line's unit price and first discount rate, with the net price
// and the VAT-inclusive price they give.
class Tfiyatdegistir : public QDialog {
    Q_OBJECT
public:
    Tfiyatdegistir(QWidget* owner, double fiyat, double iskonto);
    ~Tfiyatdegistir() override;

    double fiyat() const;   // as typed; 0 when it says no number
    double iskonto() const; // likewise

    // The net price (a discount of 0 or less takes nothing off) and 1.2 times it, both as
    // "#,###,##00.00".
    struct Net {
        QString net;
        QString kdvDahil;
    };
    static Net NetHesapla(double fiyat, double iskonto);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // _fiyatKeyUp, _iskontoKeyUp

private:
    void netYaz();
    // "Değiştir": a price of 0 or more and a rate from 0 to 100 as typed; otherwise the user
    // is told what the field takes and the window stays open with the text.
    void degistir();

    std::unique_ptr<Ui::Tfiyatdegistir> ui;
};
