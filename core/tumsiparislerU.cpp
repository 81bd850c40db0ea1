/*
 * Lists a customer's order lines in a grid window. The constructor sets up the columns for the
 * window type and the customer type. TumSiparisleriGoster fetches the lines through RemoteCalls.
 * Only when the call succeeds does its result callback build the window, load the lines into it,
 * size it to the screen and run it modally.
 */
#include "core/tumsiparislerU.h"

#include "core/ClientContext.h"
#include "core/CustomerTypeSwitches.h"
#include "core/OrderLineColumns.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

Ttumsiparisler::Ttumsiparisler(QWidget* owner, ClientContext& context, int stokno_)
    : DetailWindow(owner, QStringLiteral("Sipariş Hareketleri"))
    , stokno(stokno_)
    , m_context(context) {
    kolonlariKur();
}

void Ttumsiparisler::kolonlariKur() {
    QList<kit::GridColumn> kolonlar = OrderLineColumns::of(OrderLineColumns::Window::AllOrders);
    CustomerTypeSwitches::apply(kolonlar, CustomerTypeSwitches::Grid::TumSiparisler,
                                m_context.sbilgi().MusteriTipi());
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    showOrderLineSummaries();
    g.setRowHeight(40);
    g.setHeaderHeight(40);
    g.setColumnAutoWidth(true);
}

void Ttumsiparisler::Getir(std::unique_ptr<kit::Dataset> paket) {
    VeriYukle(veri, std::move(paket));
}

void Ttumsiparisler::Goster() {
    fitToScreen();
}

void Ttumsiparisler::TumSiparisleriGoster(RemoteCalls& yol, ClientContext& context, int stokno) {
    const int carino = context.sbilgi().CARINO();
    CallOptions secenek;
    secenek.plainOpen = true; // no retries: an error ends the opening
    // The stock number and the customer number are captured by value for the remote call. The
    // context is captured by reference, so it must outlive the call.
    yol.run<std::unique_ptr<kit::Dataset>>(
        [carino, stokno](TServerMethods1Client& c) { return c.TumSiparislerVer(carino, stokno); },
        [&context, stokno](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            // A failed call returns here before any window is built.
            if (sonuc.failed()) return;
            // The window lives on the stack of the callback and is destroyed once exec returns.
            Ttumsiparisler pencere(context.window(), context, stokno);
            pencere.Getir(std::move(paket));
            pencere.Goster();
            pencere.exec();
        },
        secenek);
}
