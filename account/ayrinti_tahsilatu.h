#pragma once

#include "core/DetailWindow.h"

class ClientContext;
class QPushButton;

// "Evrak Ayrıntı": the rows of a collection or payment and, when it was paid through the
// card terminal, "PDF Al" for the terminal's receipt.
class Tayrinti_tahsilat : public DetailWindow {
    Q_OBJECT
public:
    Tayrinti_tahsilat(QWidget* owner, ClientContext& context);

    int sirano = 0; // the card receipt's number; 0 or less: none

    // The rows and the receipt number; false when the server could not be reached (the
    // failure has been reported and the window opens empty).
    bool TahsilatAl(int belgeNo);
    void EnIyile();
    QPushButton* belgeyaz() const { return m_belgeyaz; } // "PDF Al"

    // The receipt as <Documents>/sanalposodeme<sirano>.pdf, opened in the viewer; only a
    // complete download is saved and opened.
    void belgeyazClick();

    // TahsilatGoster: the window for a collection, modal.
    static void Goster(ClientContext& context, int belgeNo);

private:
    ClientContext& m_context;
    QPushButton* m_belgeyaz;
};
