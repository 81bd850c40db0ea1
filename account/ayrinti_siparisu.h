#pragma once

#include "core/DetailWindow.h"
#include "server/TSiparisDipAyrinti.h"

class ClientContext;
class OrderFooterPanel;

// "Sipariş Ayrıntısı": one order's lines, its details and notes, the totals the client
// computes from the lines, and "Siparişi Tekrarla" for those lines.
class Tayrinti_siparis : public DetailWindow {
    Q_OBJECT
public:
    Tayrinti_siparis(QWidget* owner, ClientContext& context);

    TSiparisDipAyrinti asagi; // the order's footer record
    // False when the lines could not be fetched (the window is then not shown).
    bool SiparisAyrintisiAl(int siparisNo);
    void SiparisDipAl(int siparisNo); // an unreachable server leaves the footer empty
    void SepetHesapla();              // the totals, then DipYaz

    // Opens the order from the previous orders: fetched, totalled, shown modally.
    static void Goster(ClientContext& context, int siparisNo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DipYaz();
    void KolonAyarla();
    void kolonlariKur();

    ClientContext& m_context;
    OrderFooterPanel* m_alt;
};
