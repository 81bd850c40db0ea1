#pragma once

#include "core/DetailWindow.h"

#include <memory>

namespace Ui {
class Tayrinti_fatura;
}
class ClientContext;

// "Evrak Ayrıntısı": an invoice's lines, its header (date, kind, representative, number,
// payment term) and the totals the server computed.
class Tayrinti_fatura : public DetailWindow {
    Q_OBJECT
public:
    Tayrinti_fatura(QWidget* owner, ClientContext& context);
    ~Tayrinti_fatura() override;

    kit::Dataset alt; // the totals: TOPLAM, TOPLAMINDIRIM, MATRAH, KDVTUTAR, KDVDAHIL

    // The lines and the totals of the invoice; false when they could not be fetched (the
    // failure has been reported) or the totals came back empty.
    bool FaturaAl(int belgeNo);
    void EnIyile(); // column widths, the lower panel, the size

    // FaturaGoster: the window for an invoice, modal; nothing when its totals did not load.
    static void Goster(ClientContext& context, int belgeNo);

private:
    void kolonlariKur();
    void FaturaDipYaz();

    ClientContext& m_context;
    std::unique_ptr<Ui::Tayrinti_fatura> ui;
};
