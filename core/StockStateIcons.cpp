/*
 * Builds the lists that grid columns use to show stock states, where each value gets a caption and
 * an icon loaded from the :/kelvar resources.
 */
#include "core/StockStateIcons.h"

QIcon StockStateIcons::simge(const char* name) {
    // For example, simge("durum_var") loads :/kelvar/durum_var.svg.
    return QIcon(QStringLiteral(":/kelvar/%1.svg").arg(QLatin1String(name)));
}

QList<kit::GridColumn::IconValue> StockStateIcons::DurumSimgeleri() {
    return {{0, QStringLiteral("Yok"), simge("durum_yok")},
            {1, QStringLiteral("Var"), simge("durum_var")},
            {2, QStringLiteral("Telefon Açınız"), simge("durum_telefon")},
            {3, QStringLiteral("Yolda"), simge("durum_yolda")},
            {4, QStringLiteral("Özel Sipariş"), simge("durum_ozel")},
            {5, QStringLiteral("Tedarik Sürecinde"), simge("durum_tedarik")}};
}

QList<kit::GridColumn::IconValue> StockStateIcons::DepoSimgeleri(const QString& kritik) {
    // kritik serves as both value and caption and differs per warehouse, so this list is built on
    // each call.
    return {{QStringLiteral("VAR"), QStringLiteral("VAR"), simge("durum_var")},
            {QStringLiteral("YOK"), QStringLiteral("YOK"), simge("durum_yok")},
            {kritik, kritik, simge("durum_kritik")}};
}
