/*
 * Maps a customer type to what the client shows. Types 1 and 2 count as sales reps. columns()
 * lists the per-grid column overrides, and apply() writes them onto matching grid columns. Fields
 * without an override keep their settings.
 */
#include "core/CustomerTypeSwitches.h"

#include "kit/ui/GridColumn.h"

bool CustomerTypeSwitches::isSalesRep(int musteriTipi) {
    // Only types 1 and 2; every other value, including 0 and negatives, is false.
    return musteriTipi == 1 || musteriTipi == 2;
}

bool CustomerTypeSwitches::showsMusteriTus(int musteriTipi) {
    return isSalesRep(musteriTipi);
}

bool CustomerTypeSwitches::showsRaporlar(int musteriTipi) {
    return isSalesRep(musteriTipi);
}

bool CustomerTypeSwitches::showsKampanyaliTab(int musteriTipi) {
    return musteriTipi != 4;
}

QList<CustomerTypeSwitches::Column> CustomerTypeSwitches::columns(Grid grid, int musteriTipi) {
    // A shown column is also customisable; a hidden one is neither, so the user cannot bring it
    // back.
    const auto shown = [](const char* field) { return Column{QString::fromLatin1(field), true, true}; };
    const auto hidden = [](const char* field) { return Column{QString::fromLatin1(field), false, false}; };
    if (grid == Grid::TumSiparisler) {
        if (isSalesRep(musteriTipi)) return {shown("ELDEKI")};
        if (musteriTipi == 3) return {hidden("DURUM")};
        return {};
    }
    if (isSalesRep(musteriTipi)) {
        // A sales rep's basket grid shows only KALAN; the stock and new-parts grids also show the
        // two order columns.
        if (grid == Grid::Sepet) return {shown("KALAN")};
        return {shown("KALAN"), shown("ALINANSIPARIS"), shown("VERILENSIPARIS")};
    }
    if (musteriTipi == 3 && grid == Grid::Sepet) return {hidden("DURUM")};
    if (musteriTipi == 4) {
        // Example: type 4 on the stock grid gets KAMPFIYAT and K hidden and locked.
        if (grid == Grid::Stok) return {hidden("KAMPFIYAT"), hidden("K")};
        if (grid == Grid::Yeniler) return {hidden("K"), hidden("KAMPFIYAT")};
    }
    return {};
}

void CustomerTypeSwitches::apply(QList<kit::GridColumn>& columns, Grid grid, int musteriTipi) {
    // Each override goes to every column with that field. Fields missing from the grid are
    // ignored.
    for (const Column& change : CustomerTypeSwitches::columns(grid, musteriTipi)) {
        for (kit::GridColumn& c : columns) {
            if (c.field == change.field) {
                c.visible = change.visible;
                c.customisable = change.customisable;
            }
        }
    }
}
