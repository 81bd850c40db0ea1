#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Tbakiyedegistir;
}
namespace kit {
class Dataset;
}

// "Bakiye Değiştir": a balance line's figures and its new open quantity, 1 to 1000.
class Tbakiyedegistir : public QDialog {
    Q_OBJECT
public:
    // Filled from the balance line at the dataset's cursor; "Elimizde" shows no value for a
    // login record of customer type 0.
    Tbakiyedegistir(QWidget* owner, const kit::Dataset& satir, int musteriTipi);
    ~Tbakiyedegistir() override;

    int yeniBakiye() const { return m_yeniBakiye; } // the accepted quantity

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // adetKeyDown

private:
    // Enter and "Değiştir": the quantity as typed when it is a whole number in the field's
    // range; otherwise the user is told the range and the window stays open with the text.
    void degistir();

    std::unique_ptr<Ui::Tbakiyedegistir> ui;
    int m_yeniBakiye = 0;
};
