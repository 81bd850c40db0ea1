/*
 * Builds the grid columns of the three part lists from shared tables: kDefinitions gives each
 * field's default caption, weight and kind, each window's Entry array gives the order, the role
 * and the overrides, and kFlags, kDepots and the DURUM case supply the pictures of icon columns.
 * of() picks the window's entries and column() merges each with its definition. A field with no
 * definition row, or an icon column with no picture source, throws logic_error while the list is
 * built, so a new field needs a definition and, if it shows pictures, a picture source too.
 */
#include "core/ProductColumns.h"

#include "core/StockStateIcons.h"

#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;

// A part field as the lists show it unless they say otherwise.
struct Definition {
    const char* field;
    const char* caption;
    int tag;
    Kind kind = Kind::Text;
    bool centred = false;
};

// The third value is the weight, which Entry::weighted overrides; kind defaults to Text and only
// INDIRIMYAZI is centred. definition() returns the first row whose field matches exactly.
constexpr Definition kDefinitions[] = {
    {"DURUM", "Durum", 1, Kind::IconByValue},
    {"TOLVARDURUM", "Depo1", 1, Kind::IconByValue},
    {"KESMIRDURUM", "Depo2", 1, Kind::IconByValue},
    {"ZEMTARSTOKDURUM", "Depo3", 1, Kind::IconByValue},
    {"FIRDALDURUM", "Depo4", 1, Kind::IconByValue},
    {"OEM1", "Oem1", 2},
    {"OEM2", "Oem2", 2},
    {"OEM3", "Oem3", 2},
    {"BARKOD", "Barkod", 2},
    {"ADI", "Açıklama", 3},
    {"OEM4", "Oem4", 2},
    {"STOK_STOKNO", "", 1},
    {"FINISHKOD", "Finish Kod", 2},
    {"URETICIKODU", "Üretici Kod", 2},
    {"RESIM", "Resim", 1, Kind::IconByValue},
    {"BARKOD_BARKODNO", "", 1},
    {"DIGERADI", "Diğer Adı", 3},
    {"DPKOD", "", 2},
    {"OEMNO", "Oem No", 2},
    {"BIRIM", "Birim", 1},
    {"MARKA", "Marka", 2},
    {"MODEL", "Model", 2},
    {"ANAGRUP", "Ana Grup", 2},
    {"OZELKOD", "Özel Kod", 2},
    {"KALAN", "", 1},
    {"PKOD", "", 1},
    {"KDV", "", 1},
    {"ALINANSIPARIS", "", 1},
    {"VERILENSIPARIS", "", 1},
    {"LISTEFIYAT1", "Liste Fiyatı", 2},
    {"KAMPFIYAT", "Kampanyalı Fiyat", 2},
    {"ESKIFIYAT", "Liste Fiyatı", 2},
    {"FIYAT", "Liste Fiyatı", 2},
    {"Y", "Yeni", 1, Kind::IconByValue},
    {"K", "Kampanyalı", 1, Kind::IconByValue},
    {"INDIRIM", "İndirim Oran", 1},
    {"INDIRIMYAZI", "İndirim Oran", 2, Kind::Text, true},
    {"NETFIYAT", "Net Fiyatı", 2},
    {"KDVDAHIL", "KDV Dahil Fiyat", 2},
    {"FIYATBILGISI", "Fiyat Bilgisi", 2, Kind::Custom},
};

// A yes/no column: its picture for 1; 0 has none.
struct Flag {
    const char* field;
    const char* icon;
    const char* yes;
    const char* no;
};
// Matched by field in pictures(): value 1 gets the named icon from StockStateIcons::simge with the
// yes text as its tip, and value 0 is listed, with the no text and an empty icon, only when the
// entry asks with listingZero.
constexpr Flag kFlags[] = {
    {"Y", "tab_yeniler", "Evet", "Hayır"},
    {"K", "tab_kampanyali", "Evet", "Hayır"},
    {"RESIM", "resim", "Var", "Yok"},
};

// A depot's state column: its critical-level text, as that depot writes it.
struct Depot {
    const char* field;
    const char* critical;
};
// The critical text goes to StockStateIcons::DepoSimgeleri to build that depot's pictures, so each
// depot field carries its own wording.
constexpr Depot kDepots[] = {
    {"TOLVARDURUM", "KRİTİK SEVİYE"},
    {"KESMIRDURUM", "KRİTİK SEVİYE"},
    {"ZEMTARSTOKDURUM", "KRİTİK SEVİYE"},
    {"FIRDALDURUM", "KRİTİK"},
};

// Hidden columns are not offered in the column menu either.
enum class Role { Shown, Offered, Hidden };

// A column of one list: its field, its role and what the list changes of the field's
// definition.
struct Entry {
    const char* field;
    Role role;
    const char* caption = nullptr; // null: the definition's
    int tag = -1;                  // negative: the definition's
    bool wrapped = false;          // long texts wrap in the row's height
    bool zeroListed = false;       // a yes/no column lists 0 too (no picture, its text as the tip)

    // Each modifier returns a changed copy, so chains such as shown("DURUM").titled("Merkez") stay
    // constexpr inside the tables.
    constexpr Entry titled(const char* text) const {
        Entry e = *this;
        e.caption = text;
        return e;
    }
    constexpr Entry weighted(int weight) const {
        Entry e = *this;
        e.tag = weight;
        return e;
    }
    constexpr Entry wrapping() const {
        Entry e = *this;
        e.wrapped = true;
        return e;
    }
    constexpr Entry listingZero() const {
        Entry e = *this;
        e.zeroListed = true;
        return e;
    }
};

// A builder's entry keeps the definition's caption and weight, with no wrapping and no zero
// listing; column() passes the role on as two switches, shown for Shown only and offered for
// everything but Hidden.
constexpr Entry shown(const char* field) {
    return {field, Role::Shown};
}
constexpr Entry offered(const char* field) {
    return {field, Role::Offered};
}
constexpr Entry hidden(const char* field) {
    return {field, Role::Hidden};
}

// The states of the centre and of each depot first; the codes and the name wrap in the
// tall rows; the price information stands for the price columns on a narrow window.
constexpr Entry kStock[] = {
    shown("DURUM").titled("Merkez"),
    shown("TOLVARDURUM"),
    shown("KESMIRDURUM"),
    shown("ZEMTARSTOKDURUM"),
    shown("FIRDALDURUM"),
    offered("OEM1").wrapping(),
    offered("OEM2").wrapping(),
    offered("OEM3").wrapping(),
    shown("BARKOD").wrapping(),
    shown("ADI").wrapping(),
    offered("OEM4"),
    hidden("STOK_STOKNO"),
    offered("FINISHKOD"),
    offered("URETICIKODU"),
    shown("RESIM"),
    hidden("BARKOD_BARKODNO"),
    offered("DIGERADI"),
    hidden("DPKOD"),
    offered("OEMNO"),
    offered("BIRIM"),
    shown("MARKA"),
    shown("MODEL"),
    offered("ANAGRUP"),
    shown("OZELKOD"),
    hidden("KALAN"),
    hidden("PKOD"),
    offered("KDV"),
    hidden("ALINANSIPARIS"),
    hidden("VERILENSIPARIS"),
    offered("LISTEFIYAT1"),
    offered("KAMPFIYAT"),
    offered("FIYAT"),
    shown("Y").listingZero(),
    shown("K"),
    shown("INDIRIMYAZI"),
    offered("NETFIYAT"),
    shown("KDVDAHIL").weighted(3),
    shown("FIYATBILGISI"),
};

// "Indirim Oran" with a plain I, as the window definition has it.
constexpr Entry kNew[] = {
    offered("OEM1"),
    offered("OEM2"),
    offered("OEM3"),
    shown("BARKOD"),
    shown("ADI"),
    offered("OEM4"),
    hidden("STOK_STOKNO"),
    shown("FINISHKOD"),
    offered("URETICIKODU"),
    hidden("BARKOD_BARKODNO"),
    offered("DIGERADI"),
    hidden("DPKOD"),
    offered("OEMNO"),
    shown("BIRIM"),
    shown("MARKA"),
    shown("MODEL"),
    offered("ANAGRUP"),
    offered("OZELKOD"),
    hidden("KALAN"),
    hidden("PKOD"),
    offered("KDV"),
    hidden("ALINANSIPARIS"),
    hidden("VERILENSIPARIS"),
    offered("FIYAT").titled("Liste Fiyatı2"),
    shown("K").listingZero(),
    shown("LISTEFIYAT1"),
    shown("KAMPFIYAT").titled("Kampanyalı Fiyatı"),
    shown("INDIRIMYAZI").titled("Indirim Oran"),
    hidden("INDIRIM"),
    shown("NETFIYAT"),
    shown("KDVDAHIL"),
};

// The price before the campaign and the campaign's (FIYAT here).
constexpr Entry kCampaign[] = {
    offered("OEM1"),
    offered("OEM2"),
    offered("OEM3"),
    shown("BARKOD"),
    shown("ADI"),
    offered("OEM4"),
    hidden("STOK_STOKNO"),
    shown("RESIM").listingZero(),
    shown("FINISHKOD"),
    offered("URETICIKODU"),
    hidden("BARKOD_BARKODNO"),
    offered("DIGERADI"),
    hidden("DPKOD"),
    offered("OEMNO"),
    shown("BIRIM"),
    shown("MARKA"),
    shown("MODEL"),
    offered("ANAGRUP"),
    offered("OZELKOD"),
    hidden("KALAN"),
    hidden("PKOD"),
    offered("KDV"),
    hidden("ALINANSIPARIS"),
    hidden("VERILENSIPARIS"),
    shown("ESKIFIYAT"),
    shown("FIYAT").titled("Kampanyalı Fiyatı"),
    shown("Y").listingZero(),
    shown("K"),
    hidden("INDIRIM"),
    shown("INDIRIMYAZI"),
    shown("NETFIYAT"),
    shown("KDVDAHIL"),
    shown("DURUM"),
};

// Linear search by exact, case-sensitive name; an unknown field is a programming error and throws
// logic_error before any column of the list is returned.
const Definition& definition(const char* field) {
    for (const Definition& d : kDefinitions)
        if (std::strcmp(d.field, field) == 0) return d;
    throw std::logic_error(std::string("no part field ") + field);
}

// DURUM and the four depot fields get the stock-state pictures; the yes/no fields build their own
// list. Example: shown("Y").listingZero() yields {0, "Hayır", no icon} then {1, "Evet", the
// tab_yeniler icon}, while shown("K") yields only the entry for 1.
QList<GridColumn::IconValue> pictures(const Entry& e) {
    if (std::strcmp(e.field, "DURUM") == 0) return StockStateIcons::DurumSimgeleri();
    for (const Depot& d : kDepots)
        if (std::strcmp(d.field, e.field) == 0)
            return StockStateIcons::DepoSimgeleri(QString::fromUtf8(d.critical));
    for (const Flag& f : kFlags) {
        if (std::strcmp(f.field, e.field) != 0) continue;
        QList<GridColumn::IconValue> icons;
        if (e.zeroListed) icons.append({0, QString::fromUtf8(f.no), QIcon()});
        icons.append({1, QString::fromUtf8(f.yes), StockStateIcons::simge(f.icon)});
        return icons;
    }
    throw std::logic_error(std::string("no pictures for ") + e.field);
}

// The entry's caption and a non-negative tag override the definition, and wrapping turns any kind
// into WrappedText. Example: shown("KDVDAHIL").weighted(3) in kStock keeps the caption "KDV Dahil
// Fiyat" but gets weight 3 instead of 2.
GridColumn column(const Entry& e) {
    const Definition& d = definition(e.field);
    GridColumn c =
        GridColumn::of(e.field, e.caption ? e.caption : d.caption, e.tag >= 0 ? e.tag : d.tag,
                       e.role == Role::Shown, e.role != Role::Hidden, e.wrapped ? Kind::WrappedText : d.kind);
    if (d.centred) c.alignment = Qt::AlignCenter;
    // Pictures are attached after the kind is settled, so a wrapped column never calls pictures(),
    // and any field left as IconByValue needs a Flag, a Depot or the DURUM case, or pictures()
    // throws.
    if (c.kind == Kind::IconByValue) c.icons = pictures(e);
    return c;
}

// Maps the window to its table; the empty span after the switch is reached only by a value outside
// the three cases and gives a list with no columns.
std::span<const Entry> entries(ProductColumns::Window window) {
    switch (window) {
    case ProductColumns::Window::Stock:
        return kStock;
    case ProductColumns::Window::New:
        return kNew;
    case ProductColumns::Window::Campaign:
        return kCampaign;
    }
    return {};
}
} // namespace

// Columns come out in the table's order, one per entry, hidden ones included with both switches
// off.
QList<GridColumn> ProductColumns::of(Window window) {
    QList<GridColumn> out;
    for (const Entry& e : entries(window))
        out.append(column(e));
    return out;
}
