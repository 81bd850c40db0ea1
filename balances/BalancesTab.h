#pragma once

#include "core/Screen.h"

#include <QPointer>

class Tbakiyesiparisler;

// The "Bakiyeler" tab: the open order balances window inside the tab, without its border
// and "Kapat", made new each time the tab is shown and gone when it is hidden.
class BalancesTab : public Screen {
    Q_OBJECT
public:
    explicit BalancesTab(std::shared_ptr<ClientContext> context);
    ~BalancesTab() override;

    Tbakiyesiparisler* pencere() const { return m_pencere; }

signals:
    void yuklendi(); // the window shown in the tab has loaded

protected:
    void shown() override;
    void hideEvent(QHideEvent* event) override; // sTabbakiyelerHide

private:
    QPointer<Tbakiyesiparisler> m_pencere; // benimbakiyesiparisler
};
