#include "app/WindowOpeners.h"

#include "balances/bakiyesiparisleru.h"
#include "core/ClientContext.h"

void WindowOpeners::install(ClientContext& context) {
    context.bakiyeleriGoster = [&context](QWidget* owner, const TSonucBilgisi& bilgi,
                                          ClientContext::BakiyeAcilis acilis) {
        Tbakiyesiparisler::Ac(owner, context, bilgi, acilis);
    };
}
