/*
 * A detail window that lists one part's stock movements in a grid. The constructor builds the
 * columns and the colours first, so the rows are loaded into a grid that already has them. Then it
 * loads the given dataset, or leaves the grid empty when none is passed. It sizes the columns to
 * the loaded values and centres the window on its owner.
 */
#include "catalogue/hareket_stoku.h"

#include "kit/ui/DataGrid.h"

#include <QHeaderView>
#include <QTableView>

namespace {
using kit::GridColumn;
} // namespace

Thareket_stok::Thareket_stok(QWidget* AOwner, std::unique_ptr<kit::Dataset> _data)
    : DetailWindow(AOwner, QStringLiteral("Stok Hareketleri")) {
    setExcelShown(false);
    kolonlariKur();
    renkleriKur();
    // The amounts keep the server's own display: no two-decimal pass here.
    veri.disableControls();
    // With no dataset passed in, the fields are cleared and the window opens with no rows.
    if (_data)
        veri.takeData(*_data);
    else
        veri.clearFields();
    veri.enableControls();
    // The fit runs after the load, so the column widths are taken with the rows in place.
    grid()->applyBestFit();
    centreOn(AOwner, QSize(1857, 619));
}

void Thareket_stok::kolonlariKur() {
    // No captions: the headers show the field names.
    QList<GridColumn> kolonlar;
    // Each pair is a field name and whether its column is shown. Of the 28 fields, 13 are shown
    // and the other 15 are in the grid but hidden.
    const std::pair<const char*, bool> alanlar[] = {
        {"BARKOD", false},       {"TARIH", true},
        {"TURU", true},          {"EVRAKSERI", true},
        {"EVRAKSIRA", true},     {"MIKTAR", true},
        {"TLBIRIMFIYAT", true},  {"TLVERGI", true},
        {"TLTUTAR", true},       {"INDIRIM1", false},
        {"INDIRIM2", false},     {"INDIRIM3", false},
        {"INDIRIM4", false},     {"INDIRIM5", false},
        {"INDIRIM6", false},     {"INDIRIM7", false},
        {"INDIRIM8", false},     {"TOPLAMINDIRIM", true},
        {"MASRAF1", false},      {"MASRAF2", false},
        {"TOPLAMMASRAF", false}, {"NETBIRIMFIYAT", true},
        {"NETTLTUTAR", true},    {"VADE", false},
        {"STOKCARIKOD", false},  {"KDVDAHILBIRIMFIYAT", true},
        {"KDVDAHILTUTAR", true}, {"SATICI", false},
    };
    // The empty caption is what makes the header fall back to the field name.
    for (const auto& [alan, gorunur] : alanlar)
        kolonlar << GridColumn::of(alan, "", 1, gorunur);
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    using Summary = kit::GridRows::Summary;
    // The quantity footer counts rows instead of adding quantities. The four net and VAT-inclusive
    // price and amount columns show their averages.
    g.setSummaries({{QStringLiteral("MIKTAR"), Summary::Count},
                    {QStringLiteral("NETBIRIMFIYAT"), Summary::Average},
                    {QStringLiteral("NETTLTUTAR"), Summary::Average},
                    {QStringLiteral("KDVDAHILBIRIMFIYAT"), Summary::Average},
                    {QStringLiteral("KDVDAHILTUTAR"), Summary::Average}});
    g.setRowHeight(40);
    g.setHeaderHeight(40);
}

// Even rows light grey, odd ones white; a dark header with white text; the selection light
// blue with black text.
void Thareket_stok::renkleriKur() {
    QTableView* view = grid()->view();
    QPalette rows = view->palette();
    rows.setColor(QPalette::Base, QColor(0xF1, 0xF1, 0xF1));
    rows.setColor(QPalette::AlternateBase, Qt::white);
    rows.setColor(QPalette::Highlight, QColor(0xBF, 0xDF, 0xFF));
    rows.setColor(QPalette::HighlightedText, Qt::black);
    view->setPalette(rows);
    // The AlternateBase colour set above only appears while alternating rows are on.
    grid()->setAlternatingRows(true);
    // The header gets its own palette. Both the Button and Window roles, and both text roles, get
    // the same colours, so it looks the same whichever role the style paints with.
    QPalette header = view->horizontalHeader()->palette();
    header.setColor(QPalette::Button, QColor(0x2B, 0x3A, 0x4F));
    header.setColor(QPalette::Window, QColor(0x2B, 0x3A, 0x4F));
    header.setColor(QPalette::ButtonText, Qt::white);
    header.setColor(QPalette::WindowText, Qt::white);
    header.setColor(QPalette::Dark, QColor(0xC8, 0xD2, 0xDE)); // the filter funnel, light on the dark header
    view->horizontalHeader()->setPalette(header);
}
