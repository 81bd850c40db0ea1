#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace Ui {
class SepetSekmesi;
class TForm1;
} // namespace Ui
namespace kit {
class DataGrid;
}
class BasketLines;
class TONAYSIP;

// The "Sepet" tab: the server's basket in a grid, the selection of the lines to send with
// its totals, line changes and deletions, and the Excel export.
class BasketTab : public QObject {
    Q_OBJECT
public:
    BasketTab(Ui::TForm1& main, BasketLines& sepet, QWidget* page);
    ~BasketTab() override;

    Ui::SepetSekmesi* form() const { return ui.get(); }
    kit::DataGrid* grid() const;

    void ssepetShow();
    void SepetToplamlari();
    // The overdue-balance warning on a thread of its own, into `lbluyarbakiye`; no message
    // when it cannot be fetched.
    void CariBakiyeUyariBak();
    void Button4Click(); // "Hepsini Seç"
    void Button5Click(); // "Seçimleri Kaldır"
    void Deitir1Click(); // double-click or "Satır Değiştir": toggle on "Seç", else change the line
    void SatrSil1Click();
    void HepsiniSil1Click();
    void Button2Click(); // "Excel Kaydet"
    void Button1Click(); // "Gönder": the confirmation, then the order
    bool SiparisGonder(int kargoFirma, int kargoTuru, const QString& mesaj, int teslim);
    // Where a test answers the confirmation window; by default it is shown modally.
    std::function<int(TONAYSIP&)> onayGoster;
    void SecimKaydet(int sirano, int secim);
    void SepetKolonAyarla();

signals:
    void yuklendi(); // the show's load and its completion have run

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hepsiniIsaretle(int secim);
    bool odaktakiSatir(); // sepet on the focused row's line; false when none
    void kolonlariKur();

    std::unique_ptr<Ui::SepetSekmesi> ui;
    Ui::TForm1& m_main;
    BasketLines& m_sepet;
};
