/*
 * Shows one order: its lines in veri, the footer record in asagi, and both the totals and the
 * footer in an OrderFooterPanel. Goster fetches the lines and the footer on the caller's
 * RemoteCalls. It then loads the lines, copies the footer, totals the lines and runs the window
 * modally. That order matters, because SepetHesapla totals veri and then DipYaz shows asagi. An
 * event filter on the grid spreads the column widths again on every resize.
 */
#include "account/ayrinti_siparisu.h"

#include "core/ClientContext.h"
#include "core/OrderFooterPanel.h"
#include "core/OrderLineColumns.h"
#include "core/OrderTotals.h"
#include "core/QuickOrderWindow.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/WindowPlacement.h"
#include "server/proxim.h"

#include <QEvent>
#include <QPushButton>

Tayrinti_siparis::Tayrinti_siparis(QWidget* owner, ClientContext& context)
    : DetailWindow(owner, QStringLiteral("Sipariş Ayrıntısı"))
    , m_context(context)
    , m_alt(new OrderFooterPanel(this)) {
    setBottomWidget(m_alt);
    auto* tekrarla = new QPushButton(QStringLiteral("Siparişi Tekrarla"), this);
    tekrarla->setObjectName(QStringLiteral("SiparisiTekrarla"));
    tekrarla->setAutoDefault(false);
    tekrarla->setMinimumSize(130, 34);
    addBottomLeft(tekrarla);
    kit::onUserAction(tekrarla, &QPushButton::clicked, this,
                      [this] { QuickOrderWindow::SiparisiTekrarla(this, m_context, veri); });
    kolonlariKur();
    // The filter is installed after the columns exist, since each resize re-weights them.
    grid()->installEventFilter(this);
}

void Tayrinti_siparis::kolonlariKur() {
    grid()->setColumns(OrderLineColumns::of(OrderLineColumns::Window::OrderDetail));
    showOrderLineSummaries();
    grid()->setRowSelect(true);
}

Tayrinti_siparis::Siparis Tayrinti_siparis::SiparisAyrintisiAl(TServerMethods1Client& istemci, int carino,
                                                               int siparisNo) {
    Siparis s;
    s.satirlar = istemci.SiparisAyrintisi2(carino, siparisNo);
    s.dip = istemci.SiparisAytintisiDip(0, siparisNo);
    return s;
}

void Tayrinti_siparis::SiparisDipAl(const Siparis& siparis) {
    // A null footer leaves asagi as it was, so the panel shows its initial values.
    if (siparis.dip) asagi.Kopyala(*siparis.dip);
}

void Tayrinti_siparis::SepetHesapla() {
    // The totals come from the lines in veri, not from the server's footer.
    m_alt->setTotals(OrderTotals::of(veri));
    DipYaz();
}

void Tayrinti_siparis::DipYaz() {
    m_alt->setFooter(asagi, true);
    // The owner's screen, less a margin, centred on the owner.
    const QRect alan = kit::WindowPlacement::area(parentWidget());
    // Example: an area of 1366×768 gives 1266×618, and one of 450×400 is held to the 400×300
    // minimum.
    centreOn(parentWidget(), QSize(std::max(400, alan.width() - 100), std::max(300, alan.height() - 150)));
}

void Tayrinti_siparis::KolonAyarla() {
    grid()->applyWeightedWidths(grid()->width());
}

bool Tayrinti_siparis::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid() && event->type() == QEvent::Resize) KolonAyarla(); // cxGrid2Resize
    // The resize is only observed: the event always continues to the base filter.
    return DetailWindow::eventFilter(watched, event);
}

void Tayrinti_siparis::Goster(RemoteCalls& yol, ClientContext& context, int siparisNo) {
    const int carino = context.sbilgi().CARINO();
    yol.run<Siparis>(
        [carino, siparisNo](TServerMethods1Client& c) { return SiparisAyrintisiAl(c, carino, siparisNo); },
        [&context](Siparis siparis, const CallOutcome& sonuc) {
            // The window is built on the stack, and exec blocks until it closes.
            if (sonuc.failed()) return; // no lines to total: no window
            Tayrinti_siparis pencere(context.window(), context);
            VeriYukle(pencere.veri, std::move(siparis.satirlar));
            pencere.SiparisDipAl(siparis);
            pencere.SepetHesapla();
            pencere.exec();
        });
}
