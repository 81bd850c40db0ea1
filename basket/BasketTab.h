#pragma once

#include "core/Screen.h"

#include <memory>
#include <optional>

namespace Ui {
class SepetSekmesi;
}
namespace kit {
class Dataset;
}
class TServerMethods1Client;

// The "Sepet" tab: the server's basket in a grid, the selection of the lines to send with
// its totals, line changes and deletions, the Excel export and the order.
class BasketTab : public Screen {
    Q_OBJECT
public:
    explicit BasketTab(std::shared_ptr<ClientContext> context, QWidget* parent = nullptr);
    ~BasketTab() override;

    kit::DataGrid* grid() const;
    kit::Dataset& sepet() const; // the basket lines the grid shows (the basket service's)

    void ssepetShow(); // the basket and the overdue-balance warning, loaded
    void SepetToplamlari();
    // On the load's worker: the overdue-balance warning for `lbluyarbakiye`; empty when it
    // cannot be fetched.
    static QString CariBakiyeUyariBak(TServerMethods1Client& istemci, int carino);
    void Button4Click();      // "Hepsini Seç"
    void Button5Click();      // "Seçimleri Kaldır"
    void HizliSiparisClick(); // "Hızlı Sipariş": the quick order window, then the basket again
    void Deitir1Click();      // double-click or "Satır Değiştir": toggle on "Seç", else change the line
    void SatrSil1Click();
    void HepsiniSil1Click();
    void Button2Click(); // "Excel Kaydet"
    void Button1Click(); // "Gönder": the confirmation, then the order
    // onayliTutar: the grand total the dealer confirmed; the server saves only that order.
    void SiparisGonder(int kargoFirma, int kargoTuru, const QString& mesaj, int teslim,
                       std::optional<double> onayliTutar = {});
    void SecimKaydet(const QList<std::pair<int, int>>& secimler); // (SIRANO, SEC) of each line
    void SepetKolonAyarla();

signals:
    void yuklendi(); // the show's load and its completion have run

protected:
    void shown() override;
    void afterLoad(bool failed) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sepetDegisti(); // the count, totals and out-of-date notice after the basket changed
    void hepsiniIsaretle(int secim);
    bool odaktakiSatir(); // sepet on the focused row's line; false when none
    void kolonlariKur();

    std::unique_ptr<Ui::SepetSekmesi> ui;
};
