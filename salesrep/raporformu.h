#pragma once

#include "kit/data/Dataset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class Traporform;
}
namespace kit {
class BusyIndicator;
class DataGrid;
} // namespace kit
class ClientContext;
class RemoteCalls;

// "Raporlar": the sales of a date range as the server reports them for the login record:
// the orders received, grouped by sales representative with their sums, and the stocks
// sold. "Göster" loads the report of the tab in front.
class Traporform : public QDialog {
    Q_OBJECT
public:
    Traporform(QWidget* owner, ClientContext& context);
    ~Traporform() override;

    kit::Dataset siparis; // the orders report
    kit::Dataset stok;    // the stocks report
    kit::DataGrid* siparisGrid() const;
    kit::DataGrid* stokGrid() const;

    void Button1Click();       // "Göster"
    void SiparisRaporuGetir(); // on the window's calls, with a report's time-out
    void StokRaporuGetir();
    kit::BusyIndicator* busyIndicator() const;
    bool isLoading() const;

signals:
    void raporBitti(); // a report has loaded (or failed to)

public:
    // R1Click: the window for the main window's login record, modal.
    static void Goster(QWidget* owner, ClientContext& context);

private:
    void kolonlariKur();
    std::pair<double, double> tarihler() const; // the pickers' dates, without their times

    std::unique_ptr<Ui::Traporform> ui;
    ClientContext& m_context;
    RemoteCalls* m_calls;
};
