#pragma once

#include "core/DetailWindow.h"

class ClientContext;
class QPushButton;
class RemoteCalls;
class TServerMethods1Client;

// "Evrak Ayrıntı": the rows of a collection or payment and, when it was paid through the
// card terminal, "PDF Al" for the terminal's receipt.
class Tayrinti_tahsilat : public DetailWindow {
    Q_OBJECT
public:
    Tayrinti_tahsilat(QWidget* owner, ClientContext& context);

    int sirano = 0; // the card receipt's number; 0 or less: none

    // The rows and the receipt number, fetched on the opener's calls.
    struct Tahsilat {
        std::unique_ptr<kit::Dataset> satirlar;
        int sirano = 0;
    };
    static Tahsilat TahsilatVer(TServerMethods1Client& istemci, int belgeNo); // on a worker
    void TahsilatAl(Tahsilat tahsilat);                                       // into the window
    void EnIyile();
    QPushButton* belgeyaz() const { return m_belgeyaz; } // "PDF Al"

    // The receipt as <Documents>/sanalposodeme<sirano>.pdf, opened in the viewer; only a
    // complete download is saved and opened. On the window's calls (a plain open).
    void belgeyazClick();

    // TahsilatGoster: the window for a collection, fetched on yol, modal; nothing when it
    // could not be fetched (the failure has been reported).
    static void Goster(RemoteCalls& yol, ClientContext& context, int belgeNo);

signals:
    void belgeBitti(); // "PDF Al" has ended, with or without a file

private:
    ClientContext& m_context;
    QPushButton* m_belgeyaz;
};
