/*
 * The stock search tab. The search bar's search or Enter reaches SpeedButton2Click, and
 * AramaBaslat checks the text and runs a superseding remote call. Its completion loads the result
 * into stok, or empties stok on failure. afterLoad then returns focus to the bar, sizes columns by
 * window width and emits aramaBitti. The grid's popup and double-click act on the focused row's
 * stock number. CariDegisti drops any running search and the list.
 */
#include "catalogue/StockTab.h"

#include "catalogue/hareket_stoku.h"
#include "core/BasketLines.h"
#include "core/ClientContext.h"
#include "core/CustomerTypeSwitches.h"
#include "core/ProductColumns.h"
#include "core/SearchBar.h"
#include "core/tumsiparislerU.h"
#include "core/utils.h"
#include "kit/data/NumberFormat.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "server/SearchLimits.h"
#include "server/proxim.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
using kit::GridColumn;

// Window width in pixels from which StokKolonAyarla picks the wide layout; 1152 is still narrow.
constexpr int kGenis = 1153;
} // namespace

StockTab::StockTab(std::shared_ptr<ClientContext> context, QWidget* parent)
    : Screen(std::move(context), QStringLiteral("Stok Listesi"), QStringLiteral("gifstokara"), parent)
    , m_grid(new kit::DataGrid(this)) {
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(m_grid);
    kolonlariKur();
    m_grid->setDataset(&stok);
    // The search bar stays usable while a search runs: a new search takes the old one's place.
    addLoadGrid(m_grid, &stok);

    // The popup items are added in menu order, with separators between them; "Sepete Ekle" and a
    // double-click both reach SatirAc.
    kit::onUserAction(m_grid->addPopupAction("S2", QStringLiteral("Sepete Ekle")), &QAction::triggered, this,
                      &StockTab::SatirAc);
    m_grid->addPopupSeparator();
    m_grid->popup()->addAction(QStringLiteral("Sipariş Bakiyeleriniz")); // does nothing
    m_grid->addPopupSeparator();
    kit::onUserAction(m_grid->addPopupAction("S3", QStringLiteral("Siparişleri Göster")), &QAction::triggered,
                      this, &StockTab::S3Click);
    m_grid->addPopupSeparator();
    kit::onUserAction(m_grid->addPopupAction("StokHareketleri1", QStringLiteral("Stok Hareketleri")),
                      &QAction::triggered, this, &StockTab::StokHareketGoster);
    kit::onUserAction(m_grid, &kit::DataGrid::rowActivated, this, &StockTab::SatirAc);
    m_grid->installEventFilter(this);
    connect(m_grid, &kit::DataGrid::columnsChosen, this, &StockTab::StokKolonAyarla);

    // The tab works without a search bar; the letter map and the two requests are hooked only when
    // the context has one.
    if (SearchBar* bar = this->context().searchBar()) {
        bar->setLetterMap(&StockTab::HarfCevir);
        kit::onUserAction(bar, &SearchBar::searchRequested, this, &StockTab::SpeedButton2Click);
        kit::onUserAction(bar, &SearchBar::clearRequested, this, &StockTab::SpeedButton1Click);
    }
}

StockTab::~StockTab() = default;

QMenu* StockTab::popstok() const {
    return m_grid->popup();
}

void StockTab::kolonlariKur() {
    const GridColumn::Painter fiyatBilgisi = [this](QPainter& painter, const QStyleOptionViewItem& option,
                                                    int row) {
        // The text comes from the dataset row, but the stripe comes from the view row under the
        // cell's centre.
        const QString metin = FiyatBilgisi(stok, row);
        // rowAt gives -1 when no row is at that height; -1 % 2 is -1, so such a cell is painted
        // white.
        const int gorunen = m_grid->view()->rowAt(option.rect.center().y());
        // Rows counted from 0 at the top: the even ones light grey, the odd ones white.
        const QColor zemin = option.state & QStyle::State_Selected ? QColor(0xE1, 0xE1, 0xE1)
                             : gorunen % 2 == 0                    ? QColor(0xF1, 0xF1, 0xF1)
                                                                   : QColor(0xFF, 0xFF, 0xFF);
        painter.fillRect(option.rect, zemin);
        painter.setPen(option.palette.color(QPalette::Text));
        // Ten pixels of margin each side, right-aligned and wrapped, so the multi-line price text
        // fits the 100-pixel narrow rows.
        painter.drawText(option.rect.adjusted(10, 0, -10, 0),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, metin.trimmed());
    };

    QList<GridColumn> kolonlar = ProductColumns::of(ProductColumns::Window::Stock);
    // Only the FIYATBILGISI column gets the painter; the other columns keep their default drawing.
    for (GridColumn& c : kolonlar)
        if (c.field == QLatin1String("FIYATBILGISI")) c.painter = fiyatBilgisi;
    CustomerTypeSwitches::apply(kolonlar, CustomerTypeSwitches::Grid::Stok, context().sbilgi().MusteriTipi());
    m_grid->setColumns(kolonlar);
    m_grid->setSummaries({{QStringLiteral("OEM1"), kit::GridRows::Summary::Count}});
    m_grid->setHeaderHeight(40);
    m_grid->setRowSelect(true);
}

QString StockTab::FiyatBilgisi(const kit::Dataset& stok, int row) {
    // A field missing from the dataset is formatted as 0.0, not skipped.
    const auto tutar = [&](const char* field) {
        const kit::Column* c = stok.findField(QString::fromLatin1(field));
        return kit::NumberFormat::format(c ? c->doubleAt(row) : 0.0, u"#,###,##0.00");
    };
    const kit::Column* kamp = stok.findField(QStringLiteral("KAMPFIYAT"));
    QString metin = QStringLiteral("Liste Fiyatı: ") + tutar("LISTEFIYAT1") + QStringLiteral("\r\n");
    // The campaign line is added only when KAMPFIYAT exists and is above zero. With KAMPFIYAT 0
    // the text has three lines (list, net, VAT-inclusive); with 12.5 it has four.
    if (kamp && kamp->doubleAt(row) > 0)
        metin += QStringLiteral("Kampanyalı Fiyat: ") + tutar("KAMPFIYAT") + QStringLiteral("\r\n");
    metin += QStringLiteral("NetFiyat: ") + tutar("NETFIYAT") + QStringLiteral("\r\n");
    metin += QStringLiteral("KDV li Fiyat: ") + tutar("KDVDAHIL") + QStringLiteral("\r\n");
    return metin;
}

QChar StockTab::HarfCevir(QChar typed) {
    // Each Turkish letter in the switch becomes an ASCII letter; every other character is returned
    // unchanged.
    switch (typed.unicode()) {
    case u'ğ':
        return u'g';
    case u'Ğ':
        return u'G';
    case u'ü':
        return u'u';
    case u'Ü':
        return u'U';
    case u'ş':
        return u's';
    case u'Ş':
        return u'S';
    case u'ö':
        return u'o';
    case u'Ö':
        return u'O';
    case u'ç':
        return u'c';
    case u'Ç':
        return u'C';
    case u'ı':
        return u'I';
    case u'İ':
        return u'I';
    default:
        return typed;
    }
}

bool StockTab::eventFilter(QObject* watched, QEvent* event) {
    // Unlike ProductListTab, every grid resize relays out here; StokKolonAyarla itself returns
    // while a search is loading.
    if (watched == m_grid && event->type() == QEvent::Resize) StokKolonAyarla();
    return Screen::eventFilter(watched, event);
}

void StockTab::SpeedButton2Click() {
    SearchBar* bar = context().searchBar();
    // A disabled bar ignores the request, so a click or Enter while the bar is disabled starts
    // nothing.
    if (bar && bar->isEnabled()) AramaBaslat();
}

void StockTab::AramaBaslat() {
    // The tab is brought forward and the grid's filters cleared before the text is checked, so a
    // refused search still shows this tab unfiltered.
    context().showScreen(this);
    m_grid->clearFilters();
    const QString kod = context().searchBar()->text();
    // What the server would refuse is refused here, with its reason, before any call.
    if (const QString red = SearchLimits::refusal(kod); !red.isEmpty()) {
        MesajGoster(red, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        context().searchBar()->focus();
        return;
    }
    // The copy and the text are captured by value, so the call uses them as they were at the
    // click.
    const TSonucBilgisi kopya = context().kopya();
    CallOptions arama = loadOptions();
    arama.supersede = true; // a new search drops the one still running
    calls().run<std::unique_ptr<kit::Dataset>>(
        // StokGetir
        [kod, kopya](TServerMethods1Client& istemci) {
            auto paket = istemci.StokAraGetirKelvar(kod, &kopya);
            // A reply with no IND1 field is refused by throwing, so a dataset that is not a stock
            // list never reaches stok.
            if (!paket || paket->fieldIndex(QStringLiteral("IND1")) < 0)
                throw std::runtime_error("Sunucunun cevabı bir stok listesi değil.");
            return paket;
        },
        [this](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            if (!sonuc.failed()) {
                VeriYukle(stok, std::move(paket));
                setCount(stok.recordCount());
                return;
            }
            // Unlike ProductListTab, a failed search empties the previous results and resets the
            // caption instead of keeping them.
            if (stok.isActive() && !stok.isEmpty()) stok.emptyDataSet();
            resetCaption();
        },
        arama);
}

void StockTab::afterLoad(bool failed) {
    // The bar takes focus back after every search, failed or not, so the next code can be typed at
    // once.
    context().searchBar()->focus();
    StokKolonAyarla();
    emit aramaBitti(failed);
}

void StockTab::SpeedButton1Click() {
    SearchBar* bar = context().searchBar();
    // Nothing is cleared while the bar is missing or disabled.
    if (!bar || !bar->isEnabled()) return;
    // Only an active dataset is emptied; the tab is shown and the bar cleared either way.
    if (stok.isActive()) {
        stok.emptyDataSet();
        resetCaption();
    }
    context().showScreen(this);
    m_grid->clearFilters();
    bar->clear();
    bar->focus();
}

void StockTab::CariDegisti() {
    // A search still running was asked for the previous customer: it is dropped, and its
    // prices never reach this list.
    cancelCalls();
    // The count goes to 0 even when stok was not active.
    if (stok.isActive()) stok.emptyDataSet();
    setCount(0);
}

void StockTab::StokKolonAyarla() {
    // Skipping relayout during a search keeps the grid unchanged until afterLoad calls this again.
    if (isLoading()) return; // a search is under way
    // Example: a 1200-pixel window shows KDVDAHIL and NETFIYAT in 60-pixel rows. A 1000-pixel
    // window hides them, KAMPFIYAT and LISTEFIYAT1, and shows the wrapped FIYATBILGISI in
    // 100-pixel rows. The wide layout leaves KAMPFIYAT and LISTEFIYAT1 as they are.
    const bool genis = window()->width() >= kGenis;
    m_grid->setColumnVisible(QStringLiteral("KDVDAHIL"), genis);
    m_grid->setColumnVisible(QStringLiteral("NETFIYAT"), genis);
    m_grid->setColumnVisible(QStringLiteral("FIYATBILGISI"), !genis);
    if (!genis) {
        m_grid->setColumnVisible(QStringLiteral("KAMPFIYAT"), false);
        m_grid->setColumnVisible(QStringLiteral("LISTEFIYAT1"), false);
    }
    m_grid->setRowHeight(genis ? 60 : 100);
    // Narrow: the OEM numbers and the price information at fixed widths, the weighted
    // columns sharing the rest, so the prices are seen whole without scrolling sideways.
    const QHash<QString, int> sabit = genis ? QHash<QString, int>{}
                                            : QHash<QString, int>{{QStringLiteral("OEM1"), 80},
                                                                  {QStringLiteral("OEM2"), 80},
                                                                  {QStringLiteral("OEM3"), 80},
                                                                  {QStringLiteral("FIYATBILGISI"), 150}};
    // With no fixed widths, all weighted columns share the grid's full width.
    m_grid->applyWeightedWidths(m_grid->width(), sabit);
}

int StockTab::odaktakiStokNo() const {
    const int satir = m_grid->currentDatasetRow();
    // The grid's row is checked against stok before any field is read; each failing case gives 0.
    if (satir < 0 || !stok.isActive() || satir >= stok.recordCount()) return 0;
    const kit::Column* stokno = stok.findField(QStringLiteral("STOK_STOKNO"));
    return stokno ? int(stokno->int64At(satir)) : 0;
}

void StockTab::S3Click() {
    // A result of 0 is taken as no part, and no order window opens.
    if (const int stokno = odaktakiStokNo()) Ttumsiparisler::TumSiparisleriGoster(calls(), context(), stokno);
}

void StockTab::StokHareketGoster() {
    const int stokno = odaktakiStokNo();
    if (stokno == 0) return;
    const int carino = context().sbilgi().CARINO();
    // Nothing more when the server cannot be reached: each attempt has shown its error. A
    // server's error is reported with its text, and no window shows.
    CallOptions secenek;
    // With ErrorText, a server's error shows its own text (see the comment below).
    secenek.failure = CallFailure::ErrorText;
    call<std::unique_ptr<kit::Dataset>>(
        [carino, stokno](TServerMethods1Client& c) { return c.StokHareketVer(carino, stokno); },
        [this](std::unique_ptr<kit::Dataset> hareketler, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            // The window is modal over the main window and owns the movements dataset; this call
            // returns once it closes.
            Thareket_stok pencere(context().window(), std::move(hareketler));
            pencere.exec();
        },
        secenek);
}

void StockTab::SatirAc() {
    // Without a focused row, nothing reaches the basket.
    if (!m_grid->focusedRow(stok)) return;
    const int stokno = stok.value(QStringLiteral("STOK_STOKNO")).toInt();
    stok.locate(QStringLiteral("STOK_STOKNO"), stokno); // the cursor by key, as the grid may be sorted
    // The basket receives stok positioned on the part, tagged with the Stok source.
    context().sepet().SatirAc(calls(), stok, stokno, BasketLines::Kaynak::Stok);
}
