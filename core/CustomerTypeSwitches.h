#pragma once

#include <QList>
#include <QString>

namespace kit {
struct GridColumn;
}

// What the customer type of the login changes in the main window, in one place. The window
// definitions hold the columns in their starting state (the sales representatives' quantity
// columns hidden and not offered for customisation, the rest shown); each grid applies
// columns() for its own name when it is built, and the main window the rest at login.
class CustomerTypeSwitches {
public:
    enum class Grid { Stok, Sepet, Yeniler, Kampanyali, TumSiparisler };
    struct Column {
        QString field;
        bool visible;
        bool customisable; // offered in the grid's column customisation list
        bool operator==(const Column&) const = default;
    };

    static QList<Column> columns(Grid grid, int musteriTipi);
    // The same changes made to a grid's column definitions.
    static void apply(QList<kit::GridColumn>& columns, Grid grid, int musteriTipi);
    static bool isSalesRep(int musteriTipi);         // types 1 and 2 act for a chosen dealer
    static bool showsMusteriTus(int musteriTipi);    // "Başka Cari Seç"
    static bool showsRaporlar(int musteriTipi);      // menu item "Raporlar"
    static bool showsKampanyaliTab(int musteriTipi); // tab "Kampanyalı Stoklar"
};
