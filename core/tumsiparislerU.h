#pragma once

#include "core/DetailWindow.h"

class ClientContext;
class RemoteCalls;

// "Sipariş Hareketleri": the customer's order lines across all orders, of one part or of
// every part (stock number 0), with what is delivered and what is still open. Fetched on the
// opener's road before it is shown; a connection or server error is reported with its text
// and no window shows.
class Ttumsiparisler : public DetailWindow {
    Q_OBJECT
public:
    Ttumsiparisler(QWidget* owner, ClientContext& context, int stokno);

    const int stokno;
    void Getir(std::unique_ptr<kit::Dataset> paket); // the fetched lines into the grid
    void Goster();                                   // sized to the screen

    // From the stock list (the focused part) and the previous orders (0): the lines fetched
    // on the opener's calls (a plain open: no retries), then the window shown modally.
    static void TumSiparisleriGoster(RemoteCalls& yol, ClientContext& context, int stokno);

private:
    void kolonlariKur();

    ClientContext& m_context;
};
