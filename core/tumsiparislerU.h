#pragma once

#include "core/DetailWindow.h"

class ClientContext;

// "Sipariş Hareketleri": the customer's order lines across all orders, of one part or of
// every part (stock number 0), with what is delivered and what is still open. Loaded before
// it is shown; a connection or server error is raised to the caller and no window shows.
class Ttumsiparisler : public DetailWindow {
    Q_OBJECT
public:
    Ttumsiparisler(QWidget* owner, ClientContext& context, int stokno);

    const int stokno;
    void Getir();  // the lines, over a plain open (no retries)
    void Goster(); // sized to the screen

    // From the stock list (the focused part) and the previous orders (0): loads, shows
    // modally, and frees the window.
    static void TumSiparisleriGoster(ClientContext& context, int stokno);

private:
    void kolonlariKur();

    ClientContext& m_context;
};
