#pragma once

#include <QDialog>
#include <memory>
#include <optional>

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

    int yeniBakiye() const; // the accepted quantity
    // Text typed as the new quantity: a whole number from 1 to 1000, or nothing.
    static std::optional<int> gecerliBakiye(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // adetKeyDown

private:
    std::unique_ptr<Ui::Tbakiyedegistir> ui;
};
