#pragma once

#include "core/Screen.h"
#include "kit/ui/BrowserChoice.h"

namespace kit {
class BrowserView;
}

// "Sanal Pos": on every show the customer's balance from the server, then the card-payment
// page for it: in the embedded browser filling the tab, else in an installed Chrome or
// Chromium, else the dealer is told that no payment can be taken here. Without a balance
// the dealer is told so and sent back to the stock list.
class PaymentTab : public Screen {
    Q_OBJECT
public:
    explicit PaymentTab(std::shared_ptr<ClientContext> context);

    void ssShow();
    // The balance text arrived (empty: none); the page opens where it can.
    void odemeSayfasiniAc(const QString& bakiye);

    kit::BrowserView* sitem() const { return m_sitem; } // null until the embedded view is first used
    void setBrowserChoice(kit::BrowserChoice choice) { m_browsers = std::move(choice); }

protected:
    void shown() override;
    void afterLoad(bool failed) override;

private:
    kit::BrowserView* m_sitem = nullptr;
    QString m_bakiye;    // the last load's balance text, empty when there was none
    CallOutcome m_sonuc; // how the last load ended
    kit::BrowserChoice m_browsers = kit::BrowserChoice::system();
};
