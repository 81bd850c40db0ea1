/*
 * Sets the context's bakiyeleriGoster to open Tbakiyesiparisler with the given caller, owner,
 * record and mode, passing the same context along.
 */
#include "app/WindowOpeners.h"

#include "balances/bakiyesiparisleru.h"
#include "core/ClientContext.h"

void WindowOpeners::install(ClientContext& context) {
    context.bakiyeleriGoster = [&context](RemoteCalls& yol, QWidget* owner, const TSonucBilgisi& bilgi,
                                          ClientContext::BakiyeAcilis acilis) {
        Tbakiyesiparisler::Ac(yol, owner, context, bilgi, acilis);
    };
}
