/*
 * Fills one dispatcher with every remote method by calling each method family's own registration
 * in turn. It keeps no state of its own: each family adds its named handlers straight into the
 * dispatcher it is given.
 */
#include "appserver/methods/MethodCatalogue.h"

#include "appserver/methods/AccountMethods.h"
#include "appserver/methods/BalanceMethods.h"
#include "appserver/methods/BasketMethods.h"
#include "appserver/methods/CatalogueMethods.h"
#include "appserver/methods/HistoryMethods.h"
#include "appserver/methods/PromotionMethods.h"
#include "appserver/methods/QuickOrderMethods.h"
#include "appserver/methods/SalesRepMethods.h"

void MethodCatalogue::registerAll(Dispatcher& methods) {
    AccountMethods::registerAll(methods);
    CatalogueMethods::registerAll(methods);
    BasketMethods::registerAll(methods);
    HistoryMethods::registerAll(methods);
    PromotionMethods::registerAll(methods);
    SalesRepMethods::registerAll(methods);
    BalanceMethods::registerAll(methods);
    QuickOrderMethods::registerAll(methods);
}
