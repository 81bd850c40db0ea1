#pragma once

#include "core/BasketLines.h"
#include "core/CustomerTypeSwitches.h"
#include "core/ProductColumns.h"
#include "core/Screen.h"
#include "kit/data/Dataset.h"

// A tab that lists parts with the customer's prices without a search, loaded again on
// every show: the new parts and the campaign parts. A double-click opens the part's line
// in the line editor, a new line or the basket line that already holds the part.
class ProductListTab : public Screen {
    Q_OBJECT
public:
    ~ProductListTab() override;

    kit::Dataset liste;
    kit::DataGrid* grid() const { return m_grid; }

    void Goster();      // the tab's show: the load
    void SatirAc();     // the focused row to the line editor
    void KolonAyarla(); // weighted widths on a wide screen (1153 pixels on), else best fit

signals:
    void yuklendi(); // a load and its completion have run

protected:
    ProductListTab(std::shared_ptr<ClientContext> context, const QString& title, const QString& busyName,
                   BasketLines::Kaynak kaynak, bool resizeWhileLoading);
    // The list's columns with the customer-type switches of its grid.
    void kolonlariKur(ProductColumns::Window pencere, CustomerTypeSwitches::Grid switches);
    // The remote call of the load, with the values it needs taken now (it runs on a worker).
    virtual Fetch<std::unique_ptr<kit::Dataset>> getir() const = 0;

    void shown() override;
    void afterLoad(bool failed) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    kit::DataGrid* m_grid;
    const BasketLines::Kaynak m_kaynak;
    const bool m_resizeWhileLoading;
};
