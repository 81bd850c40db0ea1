#pragma once

#include "kit/ui/GridColumn.h"

#include <QIcon>
#include <QList>

// The stock-state icons every product and basket grid shows, and the firm's other icons.
class StockStateIcons {
public:
    // The central stock state by value (0 to 5), as in the stock grid's "Merkez" and the
    // basket's "Durum".
    static QList<kit::GridColumn::IconValue> DurumSimgeleri();
    // A warehouse's state by text: "VAR", "YOK" and the critical-level text of that warehouse.
    static QList<kit::GridColumn::IconValue> DepoSimgeleri(const QString& kritik);
    static QIcon simge(const char* name); // ":/kelvar/<name>.svg"
};
