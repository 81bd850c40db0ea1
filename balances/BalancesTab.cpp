#include "balances/BalancesTab.h"

#include "balances/bakiyesiparisleru.h"
#include "core/ClientContext.h"
#include "server/proxim.h"

#include <QHideEvent>
#include <QPushButton>
#include <QVBoxLayout>

BalancesTab::BalancesTab(std::shared_ptr<ClientContext> context)
    : Screen(std::move(context), QStringLiteral("Bakiyeler"), QStringLiteral("gifbakiyeler")) {
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
}

BalancesTab::~BalancesTab() = default;

// The window's first balances come on the tab's calls (its busy indicator in the search
// bar); what the window does afterwards goes on its own.
void BalancesTab::shown() {
    delete m_pencere.data();
    m_pencere = new Tbakiyesiparisler(this, context(), context().sbilgi(), Tbakiyesiparisler::Acilis::Sekme);
    m_pencere->setWindowFlags(Qt::Widget); // inside the tab, without a border
    m_pencere->kapat()->hide();
    layout()->addWidget(m_pencere);
    connect(m_pencere, &Tbakiyesiparisler::yuklendi, this, &BalancesTab::yuklendi);
    m_pencere->show();
    const int carino = context().sbilgi().CARINO();
    CallOptions o = loadOptions();
    o.plainOpen = true;
    calls().run<std::unique_ptr<kit::Dataset>>(
        [carino](TServerMethods1Client& c) { return Tbakiyesiparisler::BakiyeVer(c, carino); },
        [pencere = m_pencere](std::unique_ptr<kit::Dataset> bakiyeler, const CallOutcome& sonuc) {
            if (!sonuc.failed() && pencere) pencere->BakiyeYukle(std::move(bakiyeler));
        },
        o);
}

void BalancesTab::hideEvent(QHideEvent* event) {
    Screen::hideEvent(event);
    if (event->spontaneous()) return;
    // The window goes with the tab; showing the tab again makes a new one.
    delete m_pencere.data();
}
