#pragma once

#include "core/DetailWindow.h"
#include "server/TSiparisDipAyrinti.h"

class ClientContext;
class OrderFooterPanel;
class RemoteCalls;
class TServerMethods1Client;

// "Sipariş Ayrıntısı": one order's lines, its details and notes, the totals the client
// computes from the lines, and "Siparişi Tekrarla" for those lines.
class Tayrinti_siparis : public DetailWindow {
    Q_OBJECT
public:
    Tayrinti_siparis(QWidget* owner, ClientContext& context);

    TSiparisDipAyrinti asagi; // the order's footer record
    // What the window shows of an order, fetched on its opener's calls: the lines and the
    // footer (the server's footer call takes 0 for the customer).
    struct Siparis {
        std::unique_ptr<kit::Dataset> satirlar;
        std::unique_ptr<TSiparisDipAyrinti> dip;
    };
    static Siparis SiparisAyrintisiAl(TServerMethods1Client& istemci, int carino,
                                      int siparisNo); // on a worker
    void SiparisDipAl(const Siparis& siparis);        // the lines and the footer into the window
    void SepetHesapla();                              // the totals, then DipYaz

    // Opens the order from the previous orders: fetched on yol, totalled, shown modally;
    // nothing when it could not be fetched (the failure has been reported).
    static void Goster(RemoteCalls& yol, ClientContext& context, int siparisNo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DipYaz();
    void KolonAyarla();
    void kolonlariKur();

    ClientContext& m_context;
    OrderFooterPanel* m_alt;
};
