/*
 * Builds the order-line grid columns for four windows from two tables. kDefinitions gives each
 * field's default caption, tag, kind and centring once. Each window's Entry array lists the fields
 * it uses, in column order, with a role and any overrides. of() walks the window's entries, and
 * column() merges each one with its definition into a kit::GridColumn, deriving the visible and
 * customisable flags from the role. An entry whose field is absent from kDefinitions throws
 * std::logic_error when that window's columns are built.
 */
#include "core/OrderLineColumns.h"

#include "core/StockStateIcons.h"

#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;

// A line field as the windows show it unless they say otherwise.
struct Definition {
    // Matched by strcmp against each entry's field; definition() takes the first match.
    const char* field;
    // An empty caption stays empty unless an entry supplies its own text.
    const char* caption;
    // Passed as the tag argument of GridColumn::of unless the entry gives a non-negative one.
    int tag;
    Kind kind = Kind::Text;
    // Applied as Qt::AlignCenter unless the entry draws the field as a label.
    bool centred = false;
};

// The order of this table does not affect the columns; each window's entry array alone sets their
// order.
constexpr Definition kDefinitions[] = {
    {"SEC", "Seç", 1, Kind::CheckBox},
    {"VERILISTARIHI", "Sipariş Tarihi", 1},
    {"SIRANO", "", 1},
    {"SIPARISNO", "Sipariş No", 1},
    {"CARINO", "", 1},
    {"TARIH", "Tarih", 1},
    {"AKTAR", "", 1},
    {"STOKNO", "", 1},
    {"BARKOD", "Barkod", 2},
    {"FINISHKOD", "FinishKod", 2},
    {"OEMNO", "OEMNo", 2},
    {"STOKADI", "Stok Açıklama", 3},
    {"MIKTAR", "Miktar", 1},
    {"BIRIMFIYAT", "Birim Fiyat", 1},
    {"ILKFIYAT", "İlk Fiyat", 1},
    {"TUTAR", "Tutar", 1},
    {"INDIRIMYAZI", "İn.Oranı%", 2, Kind::Text, true},
    // "İn.Oranı%" is the discount the line got, all its rates ("25+5"); the first rate alone
    // reads 0 when the discount came through another, so it is named as the first.
    {"INDIRIMORANI1", "İn.Oranı1%", 1},
    {"INDIRIMORANI2", "", 1},
    {"INDIRIMORANI3", "", 1},
    {"INDIRIMORANI4", "", 1},
    {"INDIRIMTUTAR", "İndirim Tutar", 1},
    {"NETBIRIMFIYAT", "Net Fiyat", 1},
    {"KDV", "", 1},
    {"VERGITUTARI", "Vergi Tutarı", 1},
    {"NETTUTAR", "Net Tutar", 1},
    {"KUR", "Kur", 1},
    {"KURTL", "", 1},
    {"VERENIDNO", "", 1},
    {"SAAT", "Saat", 1},
    {"TESLIMID", "", 1},
    {"KARGOID", "", 1},
    {"ACIKLAMA", "Açıklama", 1},
    {"IDNO", "", 1},
    {"VERENSIRANO", "", 1},
    {"VEREN", "Veren", 1},
    {"CARIKOD", "Cari Kod", 1},
    {"CARIADI", "Cari Adı", 1},
    {"OEM1", "", 1},
    {"OEM2", "", 1},
    {"OEM3", "", 1},
    {"OEM4", "", 1},
    {"STOK_STOKNO", "", 1},
    {"URETICIKODU", "", 1},
    {"DIGERADI", "", 1},
    {"DPKOD", "", 1},
    {"MARKA", "Marka", 1},
    {"MODEL", "Model", 1},
    {"ANAGRUP", "Ana Grup", 1},
    {"OZELKOD", "Özel Kod", 1},
    {"PKOD", "", 1},
    {"TESLIM", "", 1},
    {"KARGO", "", 1},
    {"TESLIMEDILEN", "Teslim Edilen", 1},
    {"KALAN", "Kalan Bakiye", 1},
    {"STOKHAR_NO", "", 1},
    {"ELDEKI", "Eldeki", 1},
    {"DURUM", "Durum", 1, Kind::IconByValue},
    {"ALINANSIPARIS", "", 1},
    {"VERILENSIPARIS", "", 1},
};

// Offered: hidden, and offered in the column menu. Fixed (shown) and hidden columns are
// not offered.
enum class Role { Shown, Fixed, Offered, Hidden };

// A column of one window: its field, its role and what the window changes of the field's
// definition.
struct Entry {
    // Must name a field of kDefinitions.
    const char* field;
    // Shown and Fixed give a visible column; Shown and Offered give a customisable one.
    Role role;
    const char* caption = nullptr; // null: the definition's
    int tag = -1;                  // negative: the definition's
    bool label = false;            // drawn as a centred label (the definition's alignment dropped)
    bool centred = false;          // centred in its cell

    // Each modifier returns a changed copy, so they chain inside the constexpr tables, for example
    // hidden("KALAN").titled("Kalan").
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
    constexpr Entry asLabel() const {
        Entry e = *this;
        e.label = true;
        return e;
    }
    constexpr Entry inCentre() const {
        Entry e = *this;
        e.centred = true;
        return e;
    }
};

// The four builders differ only in role; any overrides come from chaining the modifiers.
constexpr Entry shown(const char* field) {
    return {field, Role::Shown};
}
constexpr Entry fixed(const char* field) {
    return {field, Role::Fixed};
}
constexpr Entry offered(const char* field) {
    return {field, Role::Offered};
}
constexpr Entry hidden(const char* field) {
    return {field, Role::Hidden};
}

// The basket's keys weigh nothing; its discount and open-quantity captions are its own.
constexpr Entry kBasket[] = {
    fixed("SEC"),
    shown("VERILISTARIHI"),
    hidden("SIRANO").weighted(0),
    offered("SIPARISNO").weighted(0),
    hidden("CARINO").weighted(0),
    offered("TARIH"),
    hidden("AKTAR").weighted(0),
    hidden("STOKNO").weighted(0),
    shown("BARKOD"),
    shown("FINISHKOD"),
    shown("OEMNO"),
    shown("STOKADI"),
    shown("MIKTAR"),
    shown("BIRIMFIYAT"),
    shown("TUTAR"),
    shown("INDIRIMYAZI").titled("İndirim Oran"),
    hidden("INDIRIMORANI1").titled("İndirim Oranı %"),
    hidden("INDIRIMORANI2"),
    hidden("INDIRIMORANI3"),
    hidden("INDIRIMTUTAR"),
    shown("NETBIRIMFIYAT"),
    shown("KDV"),
    shown("VERGITUTARI"),
    shown("NETTUTAR"),
    offered("KUR"),
    hidden("KURTL"),
    hidden("VERENIDNO"),
    offered("SAAT"),
    hidden("TESLIMID"),
    hidden("KARGOID"),
    offered("ACIKLAMA"),
    hidden("IDNO"),
    hidden("VERENSIRANO"),
    shown("VEREN"),
    hidden("CARIKOD"),
    hidden("CARIADI"),
    offered("OEM1"),
    offered("OEM2"),
    offered("OEM3"),
    offered("OEM4"),
    hidden("STOK_STOKNO"),
    hidden("URETICIKODU"),
    offered("DIGERADI"),
    offered("DPKOD"),
    offered("MARKA"),
    offered("MODEL"),
    offered("ANAGRUP"),
    offered("OZELKOD"),
    offered("PKOD"),
    shown("DURUM"),
    hidden("KALAN").titled("Kalan"),
    offered("INDIRIMORANI4").weighted(0),
};

// Has no SEC check box. INDIRIMYAZI is drawn as a centred label and DURUM is centred in its cell,
// both applied in column().
constexpr Entry kBalances[] = {
    shown("VERILISTARIHI"),
    hidden("SIRANO").weighted(0),
    hidden("SIPARISNO").weighted(0),
    offered("TARIH"),
    hidden("AKTAR").weighted(0),
    hidden("STOKNO").weighted(0),
    shown("BARKOD"),
    shown("FINISHKOD"),
    shown("OEMNO"),
    shown("STOKADI"),
    shown("MIKTAR"),
    shown("BIRIMFIYAT"),
    hidden("ILKFIYAT"),
    shown("TUTAR"),
    shown("INDIRIMYAZI").asLabel(),
    offered("INDIRIMORANI1"),
    offered("INDIRIMORANI2"),
    offered("INDIRIMORANI3"),
    offered("INDIRIMORANI4"),
    hidden("INDIRIMTUTAR"),
    shown("NETBIRIMFIYAT"),
    shown("KDV"),
    shown("VERGITUTARI"),
    shown("NETTUTAR"),
    offered("KUR"),
    hidden("KURTL"),
    hidden("VERENIDNO"),
    offered("SAAT"),
    hidden("TESLIMID"),
    hidden("KARGOID"),
    offered("ACIKLAMA"),
    hidden("IDNO"),
    hidden("VERENSIRANO"),
    shown("VEREN"),
    hidden("CARIKOD"),
    hidden("CARIADI"),
    offered("OEM1"),
    offered("OEM3"),
    offered("OEM2"),
    offered("OEM4"),
    hidden("STOK_STOKNO"),
    hidden("URETICIKODU"),
    offered("DIGERADI"),
    offered("DPKOD"),
    offered("MARKA"),
    offered("MODEL"),
    offered("ANAGRUP"),
    offered("OZELKOD"),
    offered("PKOD"),
    hidden("TESLIM").weighted(0),
    hidden("KARGO").weighted(0),
    shown("TESLIMEDILEN"),
    shown("KALAN"),
    hidden("STOKHAR_NO").weighted(0),
    hidden("ELDEKI"),
    shown("DURUM").inCentre(),
    hidden("ALINANSIPARIS"),
    hidden("VERILENSIPARIS"),
};

// What is shown first, then every other field offered.
constexpr Entry kOrderDetail[] = {
    shown("VERILISTARIHI"),
    shown("BARKOD"),
    shown("FINISHKOD"),
    shown("OEMNO"),
    shown("STOKADI"),
    shown("MIKTAR"),
    shown("BIRIMFIYAT"),
    shown("TUTAR"),
    shown("INDIRIMYAZI"),
    shown("NETBIRIMFIYAT"),
    shown("KDV"),
    shown("VERGITUTARI"),
    shown("NETTUTAR"),
    shown("VEREN"),
    shown("TESLIMEDILEN"),
    shown("KALAN"),
    offered("SIRANO"),
    offered("SIPARISNO").titled(""),
    offered("CARINO"),
    offered("TARIH"),
    offered("AKTAR"),
    offered("STOKNO"),
    offered("INDIRIMORANI1"),
    offered("INDIRIMORANI2"),
    offered("INDIRIMORANI3"),
    offered("INDIRIMORANI4"),
    offered("INDIRIMTUTAR"),
    offered("KUR"),
    offered("KURTL"),
    offered("VERENIDNO"),
    offered("SAAT"),
    offered("TESLIMID"),
    offered("KARGOID"),
    offered("ACIKLAMA"),
    offered("IDNO"),
    offered("VERENSIRANO"),
    offered("CARIKOD"),
    offered("CARIADI"),
    offered("OEM1"),
    offered("OEM2"),
    offered("OEM3"),
    offered("OEM4"),
    offered("STOK_STOKNO"),
    offered("URETICIKODU"),
    offered("DIGERADI"),
    offered("DPKOD"),
    offered("MARKA"),
    offered("MODEL"),
    offered("ANAGRUP"),
    offered("OZELKOD"),
    offered("PKOD"),
    offered("TESLIM").weighted(0),
    offered("KARGO").weighted(0),
};

// What is shown, what is offered, then the rest.
constexpr Entry kAllOrders[] = {
    shown("VERILISTARIHI"),
    shown("BARKOD").weighted(1),
    shown("FINISHKOD").weighted(1),
    shown("OEMNO").weighted(1),
    shown("STOKADI").weighted(1),
    shown("MIKTAR"),
    shown("BIRIMFIYAT"),
    shown("TUTAR"),
    shown("INDIRIMYAZI").weighted(1),
    shown("NETBIRIMFIYAT"),
    shown("KDV"),
    shown("VERGITUTARI"),
    shown("NETTUTAR"),
    shown("VEREN"),
    shown("TESLIMEDILEN"),
    shown("KALAN"),
    shown("DURUM"),
    offered("INDIRIMORANI1"),
    offered("TARIH"),
    offered("KUR"),
    offered("SAAT"),
    offered("ACIKLAMA"),
    offered("OEM1"),
    offered("OEM2"),
    offered("OEM3"),
    offered("OEM4"),
    offered("DIGERADI"),
    offered("DPKOD"),
    offered("MARKA"),
    offered("MODEL"),
    offered("ANAGRUP"),
    offered("OZELKOD"),
    offered("PKOD"),
    hidden("SIRANO"),
    hidden("SIPARISNO"),
    hidden("AKTAR"),
    hidden("STOKNO"),
    hidden("ILKFIYAT"),
    hidden("INDIRIMORANI2"),
    hidden("INDIRIMORANI3"),
    hidden("INDIRIMTUTAR"),
    hidden("KURTL"),
    hidden("VERENIDNO"),
    hidden("TESLIMID"),
    hidden("KARGOID"),
    hidden("IDNO"),
    hidden("VERENSIRANO"),
    hidden("CARIKOD"),
    hidden("CARIADI"),
    hidden("STOK_STOKNO"),
    hidden("URETICIKODU"),
    hidden("TESLIM"),
    hidden("KARGO"),
    hidden("STOKHAR_NO"),
    hidden("ELDEKI"),
    hidden("ALINANSIPARIS"),
    hidden("VERILENSIPARIS"),
};

// A linear search by string content over every definition, run once per entry each time a window's
// columns are built.
const Definition& definition(const char* field) {
    for (const Definition& d : kDefinitions)
        if (std::strcmp(d.field, field) == 0) return d;
    throw std::logic_error(std::string("no order-line field ") + field);
}

GridColumn column(const Entry& e) {
    const Definition& d = definition(e.field);
    // A non-null caption wins even when empty, as with kOrderDetail's SIPARISNO titled(""). For
    // the tag, hidden("SIRANO").weighted(0) gives 0, while shown("STOKADI") keeps the definition's
    // 3. Offered yields a hidden but customisable column, Fixed a visible one that is not
    // customisable, and Hidden neither.
    GridColumn c = GridColumn::of(e.field, e.caption ? e.caption : d.caption, e.tag >= 0 ? e.tag : d.tag,
                                  e.role == Role::Shown || e.role == Role::Fixed,
                                  e.role == Role::Shown || e.role == Role::Offered,
                                  e.label ? Kind::CentredLabel : d.kind);
    // Example: INDIRIMYAZI is centred by its definition in the basket, but in kBalances asLabel
    // drops that. An entry's own inCentre still applies, because it is checked after.
    if (d.centred && !e.label) c.alignment = Qt::AlignCenter;
    if (e.centred) c.alignment = Qt::AlignCenter;
    // The stock state is the only pictured line field.
    if (c.kind == Kind::IconByValue) c.icons = StockStateIcons::DurumSimgeleri();
    return c;
}

// Maps the window to its table; the empty span after the switch covers a value outside the enum
// and yields an empty list.
std::span<const Entry> entries(OrderLineColumns::Window window) {
    switch (window) {
    case OrderLineColumns::Window::Basket:
        return kBasket;
    case OrderLineColumns::Window::Balances:
        return kBalances;
    case OrderLineColumns::Window::OrderDetail:
        return kOrderDetail;
    case OrderLineColumns::Window::AllOrders:
        return kAllOrders;
    }
    return {};
}
} // namespace

// Builds a fresh list on each call, one column per entry in table order.
QList<GridColumn> OrderLineColumns::of(Window window) {
    QList<GridColumn> out;
    for (const Entry& e : entries(window))
        out.append(column(e));
    return out;
}
