#pragma once

#include "core/GridScreen.h"
#include "kit/data/Dataset.h"

// "Önceki Siparişler": the customer's orders, loaded on every show; an order opens in the
// order detail, the popup leads to the open balances and to every order line.
class OrdersTab : public GridScreen {
    Q_OBJECT
public:
    explicit OrdersTab(std::shared_ptr<ClientContext> context);

    kit::Dataset ONCEKILER;

    void soncekiShow();
    void S1Click();                   // "Siparişi İncele", double-click
    void SipariBakiyeleriniz1Click(); // "Sipariş Bakiyeleriniz"
    void T1Click();                   // "Tüm Siparişler"
    void SiparisiTekrarla1Click();    // "Siparişi Tekrarla": the order's lines into the basket

signals:
    void yuklendi();

protected:
    void shown() override;
    void afterLoad(bool failed) override;

private:
    void kolonlariKur();
};
