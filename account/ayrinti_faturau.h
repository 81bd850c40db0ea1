#pragma once

#include "core/DetailWindow.h"

#include <memory>

namespace Ui {
class Tayrinti_fatura;
}
class ClientContext;
class RemoteCalls;
class TServerMethods1Client;

// "Evrak Ayrıntısı": an invoice's lines, its header (date, kind, representative, number,
// payment term) and the totals the server computed.
class Tayrinti_fatura : public DetailWindow {
    Q_OBJECT
public:
    Tayrinti_fatura(QWidget* owner, ClientContext& context);
    ~Tayrinti_fatura() override;

    kit::Dataset alt; // the totals: TOPLAM, TOPLAMINDIRIM, MATRAH, KDVTUTAR, KDVDAHIL

    // The lines and the totals of an invoice, fetched on its opener's calls.
    struct Fatura {
        std::unique_ptr<kit::Dataset> satirlar;
        std::unique_ptr<kit::Dataset> alt;
    };
    static Fatura FaturaVer(TServerMethods1Client& istemci, int carino, int belgeNo); // on a worker
    // The fetched invoice into the window; false when the totals came back empty.
    bool FaturaAl(Fatura fatura);
    void EnIyile(); // column widths, the lower panel, the size

    // FaturaGoster: the window for an invoice, fetched on yol, modal; nothing when it could
    // not be fetched (the failure has been reported) or its totals did not load.
    static void Goster(RemoteCalls& yol, ClientContext& context, int belgeNo);

private:
    void kolonlariKur();
    void FaturaDipYaz();

    ClientContext& m_context;
    std::unique_ptr<Ui::Tayrinti_fatura> ui;
};
