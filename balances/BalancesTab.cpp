#include "balances/BalancesTab.h"

#include "balances/bakiyesiparisleru.h"
#include "core/ClientContext.h"

#include <QHideEvent>
#include <QPushButton>
#include <QVBoxLayout>

BalancesTab::BalancesTab(std::shared_ptr<ClientContext> context)
    : Screen(std::move(context), QStringLiteral("Bakiyeler"), QStringLiteral("gifbakiyeler")) {
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
}

BalancesTab::~BalancesTab() = default;

void BalancesTab::shown() {
    delete m_pencere.data();
    m_pencere = new Tbakiyesiparisler(this, context(), context().sbilgi(), Tbakiyesiparisler::Acilis::Sekme);
    m_pencere->setWindowFlags(Qt::Widget); // inside the tab, without a border
    m_pencere->kapat()->hide();
    layout()->addWidget(m_pencere);
    connect(m_pencere, &Tbakiyesiparisler::yuklendi, this, &BalancesTab::yuklendi);
    m_pencere->show();
    m_pencere->BakiyeAlalim();
}

void BalancesTab::hideEvent(QHideEvent* event) {
    Screen::hideEvent(event);
    if (event->spontaneous()) return;
    // The window goes with the tab; showing the tab again makes a new one.
    delete m_pencere.data();
}
