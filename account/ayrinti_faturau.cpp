/*
 * Shows one invoice: its lines in veri on the grid, and a lower panel, built by the ui form,
 * holding the header fields and the server's totals from alt. Goster fetches both datasets through
 * FaturaVer on the given RemoteCalls. On success it builds the window on the stack and loads it
 * with FaturaAl. Only when the totals hold a row does it call EnIyile and exec. EnIyile must come
 * after FaturaAl, because FaturaDipYaz reads alt's first row and veri's last row.
 */
#include "account/ayrinti_faturau.h"

#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/data/NumberFormat.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/WindowPlacement.h"
#include "server/proxim.h"
#include "ui_ayrinti_faturau.h"

#include <QPushButton>

namespace {
using kit::GridColumn;

// Formats one field of alt's current record with grouping and two decimals. A null value converts
// to 0 and shows as "0.00"; for example, 1234567.5 shows as 1,234,567.50 under the pattern's
// grouping.
QString tutar(kit::Dataset& alt, const char* alan) {
    return kit::NumberFormat::format(alt.value(QString::fromLatin1(alan)).toDouble(), u"#,###,##0.00");
}
} // namespace

Tayrinti_fatura::Tayrinti_fatura(QWidget* owner, ClientContext& context)
    : DetailWindow(owner, QStringLiteral("Evrak Ayrıntısı"))
    , m_context(context)
    , ui(std::make_unique<Ui::Tayrinti_fatura>()) {
    // The generated form fills a plain child widget, which becomes the window's bottom widget; the
    // window owns it through the parent.
    auto* alt_ = new QWidget(this);
    ui->setupUi(alt_);
    setBottomWidget(alt_);
    kapat()->setObjectName(QStringLiteral("Kapat"));
    kolonlariKur();
}

Tayrinti_fatura::~Tayrinti_fatura() = default;

void Tayrinti_fatura::kolonlariKur() {
    QList<GridColumn> kolonlar = {
        GridColumn::of("OEMNO", "Oem No", 1, true),
        GridColumn::of("STOKADI", "Açıklama", 1, true),
        GridColumn::of("FINISHKOD", "Finish Kod", 1, true),
        GridColumn::of("MARKA", "Marka", 1, true),
        GridColumn::of("MODEL", "Model", 1, true),
        GridColumn::of("ANAGRUP", "Ana Grup", 1, true),
        GridColumn::of("BIRIM", "Birim", 1, true),
        GridColumn::of("STOKHAR_MIKTAR", "Miktar", 1, true),
        GridColumn::of("STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", 1, true),
        GridColumn::of("STOKHAR_TLTUTAR", "Tutar", 1, true),
        GridColumn::of("STOKHAR_INDIRIM1", "%İnd1 ", 1, true),
        GridColumn::of("STOKHAR_INDIRIM2", "%İnd2", 1, true),
        GridColumn::of("KDV", "Kdv", 1, true),
        GridColumn::of("STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", 1, true),
        GridColumn::of("STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", 1, true),
        GridColumn::of("STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", 1, true),
        GridColumn::of("STOKHAR_NETTLTUTAR", "Net Tutar", 1, true),
        // Hidden, offered in the column customisation.
        GridColumn::of("OZELKOD", "Özel Kod", 1, false),
        GridColumn::of("BARKOD", "Barkod", 1, false),
        GridColumn::of("STOKHAR_HAREKETTARIHI", "Tarih", 1, false),
        GridColumn::of("STOKHAR_HAREKETTIPI2", "Türü", 1, false),
        GridColumn::of("EVRAKNO", "Evrak No", 1, false),
        GridColumn::of("STOKHAR_TLVERGI", "Vergi", 1, false),
        GridColumn::of("IRSALIYEEVRAKNO", "İrsaliye No", 1, false),
        GridColumn::of("STOKHAR_IRSTARIHI", "İrsaliye Tarihi", 1, false),
        GridColumn::of("SATIRACIKLMASI", "Açıklama", 1, false),
        GridColumn::of("STOKHAR_SAAT", "Saat", 1, false),
        GridColumn::of("STOKHAR_VADE", "Vade(Gün)", 1, false),
        GridColumn::of("SIPARISEVRAKNO", "Sipariş EvrakNo", 1, false),
        GridColumn::of("SIPARISTARIHI", "Sipariş Tarihi", 1, false),
        GridColumn::of("IRSALIYETIP2", "İrsaliye Tipi", 1, false),
    };
    // Hidden and not offered.
    const std::pair<const char*, const char*> gizli[] = {
        {"STOKHAR_INDIRIM3", "%İnd3"},
        {"STOKHAR_INDIRIM4", "%İnd4"},
        {"STOKHAR_INDIRIM5", "%İnd5"},
        {"STOKHAR_INDIRIM6", "%İnd6"},
        {"STOKHAR_INDIRIM7", "%İnd7"},
        {"STOKHAR_INDIRIM8", "%İnd8"},
        {"STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat"},
        {"STOKHAR_DOVIZVERGI", "Döviz Vergi"},
        {"STOKHAR_DOVIZTUTAR", "Döviz Tutar"},
        {"STOKHAR_PARTI", "Parti"},
        {"STOKHAR_BEDEN", "Beden"},
        {"STOKHAR_RENK", "Renk"},
        {"STOKHAR_MASRAF1", "%Masraf1"},
        {"STOKHAR_MASRAF2", "%Masraf2"},
        {"STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar"},
        {"STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı"},
        {"STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat"},
        {"STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar"},
        {"STOKHAR_KURTL", "KurTL"},
        {"SIPARISTIPI", ""},
        {"IRSALIYETIPINO", ""},
        {"STOKCARIKOD", ""},
        {"SUBE_NO", ""},
        {"STOKHAR_CARINO", ""},
        {"KUR_KURSIMGE", ""},
        {"SATICIADI", "Satıcısı"},
        {"URETICIKODU", ""},
        {"DPKOD", ""},
        {"ENADI", ""},
        {"PKOD", ""},
        {"BELGENO", ""},
        {"IDNO", ""},
    };
    // These are appended after the visible and offered columns, each hidden and kept out of the
    // customisation.
    for (const auto& [alan, baslik] : gizli)
        kolonlar.append(GridColumn::of(alan, baslik, 1, false, false));
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    // The footer counts lines on OEMNO and sums the quantity.
    g.setSummaries({{QStringLiteral("OEMNO"), kit::GridRows::Summary::Count},
                    {QStringLiteral("STOKHAR_MIKTAR"), kit::GridRows::Summary::Sum}});
    g.setRowHeight(40);
    g.setHeaderHeight(40);
    g.setRowSelect(true);
    g.setColumnAutoWidth(true);
}

Tayrinti_fatura::Fatura Tayrinti_fatura::FaturaVer(TServerMethods1Client& istemci, int carino, int belgeNo) {
    // The two calls run one after the other on the same client. The lines take the customer
    // number, while the totals are fetched by document number alone.
    Fatura f;
    f.satirlar = istemci.FaturaGetir(carino, belgeNo); // FaturaAl
    f.alt = istemci.FaturaAltGetir(belgeNo);           // FaturaAltAl
    return f;
}

bool Tayrinti_fatura::FaturaAl(Fatura fatura) {
    VeriYukle(veri, std::move(fatura.satirlar));
    // Both datasets are loaded first; only alt decides the result, so an invoice with no lines but
    // with totals is still shown.
    VeriYukle(alt, std::move(fatura.alt));
    // Totals the server did not give are not made up here: the window is not shown.
    return alt.isActive() && alt.recordCount() > 0;
}

void Tayrinti_fatura::EnIyile() {
    grid()->applyBestFit();
    FaturaDipYaz();
}

void Tayrinti_fatura::FaturaDipYaz() {
    // tutar reads alt's current record, so the cursor is put on its first row before the five
    // totals are formatted.
    alt.first();
    ui->toplamlar->setTexts(tutar(alt, "TOPLAM"), tutar(alt, "TOPLAMINDIRIM"), tutar(alt, "MATRAH"),
                            tutar(alt, "KDVTUTAR"), tutar(alt, "KDVDAHIL"));
    // The header comes with every line; the last line gives it.
    const bool satirVar = veri.isActive() && veri.recordCount() > 0;
    if (satirVar) veri.last();
    const auto yaz = [&](QLabel* etiket, const char* alan) {
        // Without lines, every header label is cleared instead of keeping old text.
        etiket->setText(satirVar ? veri.text(QString::fromLatin1(alan)) : QString());
    };
    yaz(ui->_tarih, "STOKHAR_HAREKETTARIHI");
    yaz(ui->_evrakcinsi, "STOKHAR_HAREKETTIPI2");
    yaz(ui->_saticiadi, "SATICIADI");
    yaz(ui->_evrakno, "EVRAKNO");
    yaz(ui->_vadegun, "STOKHAR_VADE");
    // The size is the owner's screen area less 80 by 150; for example, 1920×1040 gives 1840×890,
    // centred on the owner.
    const QRect alan = kit::WindowPlacement::area(parentWidget());
    centreOn(parentWidget(), QSize(alan.width() - 80, alan.height() - 150));
}

void Tayrinti_fatura::Goster(RemoteCalls& yol, ClientContext& context, int belgeNo) {
    const int carino = context.sbilgi().CARINO();
    yol.run<Fatura>([carino, belgeNo](TServerMethods1Client& c) { return FaturaVer(c, carino, belgeNo); },
                    [&context](Fatura fatura, const CallOutcome& sonuc) {
                        if (sonuc.failed()) return;
                        // The window lives on the stack: exec blocks until it is closed, and it is
                        // destroyed when the completion returns.
                        Tayrinti_fatura pencere(context.window(), context);
                        if (!pencere.FaturaAl(std::move(fatura))) return;
                        pencere.EnIyile();
                        pencere.exec();
                    });
}
