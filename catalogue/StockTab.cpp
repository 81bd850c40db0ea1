#include "catalogue/StockTab.h"

#include "app/CustomerTypeSwitches.h"
#include "app/utils.h"
#include "basket/BasketLines.h"
#include "kit/data/NumberFormat.h"
#include "kit/net/Connection.h"
#include "kit/tasks/IAwait.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"
#include "ui_Unit1.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;

const QString kBaslik = QStringLiteral("Stok Listesi");
constexpr int kGenis = 1153;

QIcon simge(const char* name) {
    return QIcon(QStringLiteral(":/kelvar/%1.svg").arg(QLatin1String(name)));
}

GridColumn kolon(const char* field, const char* caption, int tag, bool visible, Kind kind = Kind::Text,
                 bool customisable = true) {
    GridColumn c(QString::fromLatin1(field), QString::fromUtf8(caption), tag, kind);
    c.visible = visible;
    c.customisable = customisable;
    return c;
}

GridColumn depo(const char* field, const char* caption, const char* kritik) {
    GridColumn c = kolon(field, caption, 1, true, Kind::IconByValue);
    c.icons = {{QStringLiteral("VAR"), QStringLiteral("VAR"), simge("durum_var")},
               {QStringLiteral("YOK"), QStringLiteral("YOK"), simge("durum_yok")},
               {QString::fromUtf8(kritik), QString::fromUtf8(kritik), simge("durum_kritik")}};
    return c;
}
} // namespace

StockTab::StockTab(QMainWindow& window, Ui::TForm1& ui_, kit::Connection& bagc_, TSonucBilgisi& sbilgi_,
                   BasketLines& sepet)
    : QObject(&window)
    , m_window(window)
    , ui(ui_)
    , bagc(bagc_)
    , sbilgi(sbilgi_)
    , m_sepet(sepet)
    , m_grid(new kit::DataGrid(ui.sstoklistesi))
    , m_popstok(new QMenu(m_grid)) {
    auto* duzen = new QVBoxLayout(ui.sstoklistesi);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(m_grid);
    kolonlariKur();
    m_grid->setDataset(&stok);

    QAction* S2 = m_popstok->addAction(QStringLiteral("Sepete Ekle"));
    m_popstok->addSeparator();
    m_popstok->addAction(QStringLiteral("Sipariş Bakiyeleriniz")); // does nothing
    m_popstok->addSeparator();
    m_popstok->addAction(QStringLiteral("Siparişleri Göster"))->setObjectName(QStringLiteral("S3"));
    m_popstok->addSeparator();
    m_popstok->addAction(QStringLiteral("Stok Hareketleri"))
        ->setObjectName(QStringLiteral("StokHareketleri1"));
    S2->setObjectName(QStringLiteral("S2"));
    connect(S2, &QAction::triggered, this, &StockTab::SatirAc);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popstok->popup(m_grid->view()->viewport()->mapToGlobal(at)); });
    connect(m_grid, &kit::DataGrid::rowActivated, this, &StockTab::SatirAc);

    ui.araedit->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(ui.SpeedButton2, &QToolButton::clicked, this, &StockTab::SpeedButton2Click);
    connect(ui.SpeedButton1, &QToolButton::clicked, this, &StockTab::SpeedButton1Click);
}

StockTab::~StockTab() = default;

void StockTab::kolonlariKur() {
    GridColumn merkez = kolon("DURUM", "Merkez", 1, true, Kind::IconByValue);
    merkez.icons = DurumSimgeleri();
    GridColumn resim = kolon("RESIM", "Resim", 1, true, Kind::IconByValue);
    resim.icons = {{1, QStringLiteral("Var"), simge("resim")}};
    GridColumn yeni = kolon("Y", "Yeni", 1, true, Kind::IconByValue);
    yeni.icons = {{1, QStringLiteral("Evet"), simge("tab_yeniler")}};
    GridColumn kampanyali = kolon("K", "Kampanyalı", 1, true, Kind::IconByValue);
    kampanyali.icons = {{1, QStringLiteral("Evet"), simge("tab_kampanyali")}};
    GridColumn indirim = kolon("INDIRIMYAZI", "İndirim Oran", 2, true);
    indirim.alignment = Qt::AlignCenter;
    GridColumn fiyatBilgisi = kolon("FIYATBILGISI", "Fiyat Bilgisi", 2, true, Kind::Custom);
    fiyatBilgisi.painter = [this](QPainter& painter, const QStyleOptionViewItem& option, int row) {
        const QString metin = FiyatBilgisi(stok, row);
        const int gorunen = m_grid->view()->rowAt(option.rect.center().y());
        const QColor zemin = option.state & QStyle::State_Selected ? QColor(0xE1, 0xE1, 0xE1)
                             : gorunen % 2 == 0                    ? QColor(0xFF, 0xFF, 0xFF)
                                                                   : QColor(0xF1, 0xF1, 0xF1);
        painter.fillRect(option.rect, zemin);
        painter.setPen(option.palette.color(QPalette::Text));
        painter.drawText(option.rect.adjusted(10, 0, -10, 0),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, metin.trimmed());
    };

    QList<GridColumn> kolonlar = {
        merkez,
        depo("TOLVARDURUM", "Depo1", "KRİTİK SEVİYE"),
        depo("KESMIRDURUM", "Depo2", "KRİTİK SEVİYE"),
        depo("ZEMTARSTOKDURUM", "Depo3", "KRİTİK SEVİYE"),
        depo("FIRDALDURUM", "Depo4", "KRİTİK"),
        kolon("OEM1", "Oem1", 2, false, Kind::WrappedText),
        kolon("OEM2", "Oem2", 2, false, Kind::WrappedText),
        kolon("OEM3", "Oem3", 2, false, Kind::WrappedText),
        kolon("BARKOD", "Barkod", 2, true, Kind::WrappedText),
        kolon("ADI", "Açıklama", 3, true, Kind::WrappedText),
        kolon("OEM4", "Oem4", 2, false),
        kolon("STOK_STOKNO", "", 1, false, Kind::Text, false),
        kolon("FINISHKOD", "Finish Kod", 2, false),
        kolon("URETICIKODU", "Üretici Kod", 2, false),
        resim,
        kolon("BARKOD_BARKODNO", "", 1, false, Kind::Text, false),
        kolon("DIGERADI", "Diğer Adı", 3, false),
        kolon("DPKOD", "", 2, false, Kind::Text, false),
        kolon("OEMNO", "Oem No", 2, false),
        kolon("BIRIM", "Birim", 1, false),
        kolon("MARKA", "Marka", 2, true),
        kolon("MODEL", "Model", 2, true),
        kolon("ANAGRUP", "Ana Grup", 2, false),
        kolon("OZELKOD", "Özel Kod", 2, true),
        kolon("KALAN", "", 1, false, Kind::Text, false),
        kolon("PKOD", "", 1, false, Kind::Text, false),
        kolon("KDV", "", 1, false),
        kolon("ALINANSIPARIS", "", 1, false, Kind::Text, false),
        kolon("VERILENSIPARIS", "", 1, false, Kind::Text, false),
        kolon("LISTEFIYAT1", "Liste Fiyatı", 2, false),
        kolon("KAMPFIYAT", "Kampanyalı Fiyat", 2, false),
        kolon("FIYAT", "Liste Fiyatı", 2, false),
        yeni,
        kampanyali,
        indirim,
        kolon("NETFIYAT", "Net Fiyatı", 2, false),
        kolon("KDVDAHIL", "KDV Dahil Fiyat", 3, true),
        fiyatBilgisi,
    };
    CustomerTypeSwitches::apply(kolonlar, CustomerTypeSwitches::Grid::Stok, sbilgi.MusteriTipi());
    m_grid->setColumns(kolonlar);
    m_grid->setSummaries({{QStringLiteral("OEM1"), kit::GridRows::Summary::Count}});
    m_grid->setHeaderHeight(40);
    m_grid->setRowSelect(true);
}

QList<kit::GridColumn::IconValue> StockTab::DurumSimgeleri() {
    return {{0, QStringLiteral("Yok"), simge("durum_yok")},
            {1, QStringLiteral("Var"), simge("durum_var")},
            {2, QStringLiteral("Telefon Açınız"), simge("durum_telefon")},
            {3, QStringLiteral("Yolda"), simge("durum_yolda")},
            {4, QStringLiteral("Özel Sipariş"), simge("durum_ozel")},
            {5, QStringLiteral("Tedarik Sürecinde"), simge("durum_tedarik")}};
}

QString StockTab::FiyatBilgisi(const kit::Dataset& stok, int row) {
    const auto tutar = [&](const char* field) {
        const kit::Column* c = stok.findField(QString::fromLatin1(field));
        return kit::NumberFormat::format(c ? c->doubleAt(row) : 0.0, u"#,###,##0.00");
    };
    const kit::Column* kamp = stok.findField(QStringLiteral("KAMPFIYAT"));
    QString metin = QStringLiteral("Liste Fiyatı: ") + tutar("LISTEFIYAT1") + QStringLiteral("\r\n");
    if (kamp && kamp->doubleAt(row) > 0)
        metin += QStringLiteral("Kampanyalı Fiyat: ") + tutar("KAMPFIYAT") + QStringLiteral("\r\n");
    metin += QStringLiteral("NetFiyat: ") + tutar("NETFIYAT") + QStringLiteral("\r\n");
    metin += QStringLiteral("KDV li Fiyat: ") + tutar("KDVDAHIL") + QStringLiteral("\r\n");
    return metin;
}

QChar StockTab::HarfCevir(QChar typed) {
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
    if (watched == ui.araedit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            AramaBaslat();
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && HarfCevir(text.front()) != text.front()) {
            ui.araedit->insert(QString(HarfCevir(text.front())).toUpper());
            return true;
        }
    }
    if (watched == m_grid && event->type() == QEvent::Resize) StokKolonAyarla();
    return QObject::eventFilter(watched, event);
}

void StockTab::baslik(const QString& text) {
    ui.sPageControl1->setTabText(ui.sPageControl1->indexOf(ui.sstoklistesi), text);
}

void StockTab::SpeedButton2Click() {
    if (ui.araedit->isEnabled()) AramaBaslat();
}

void StockTab::AramaBaslat() {
    if (ui.sPageControl1->currentWidget() != ui.sstoklistesi)
        ui.sPageControl1->setCurrentWidget(ui.sstoklistesi);
    ui.araedit->setEnabled(false);
    ui.gifstokara->show();
    ui.gifstokara->start();
    m_grid->setDataset(nullptr);
    m_grid->clearFilters();

    struct Sonuc {
        std::unique_ptr<kit::Dataset> paket;
        bool basarisiz = true;
    };
    auto sonuc = std::make_shared<Sonuc>();
    const QString kod = ui.araedit->text();
    auto kopya = std::make_shared<TSonucBilgisi>();
    kopya->Kopyala(sbilgi);
    std::shared_ptr<kit::Connection> baglanti = bagc.CloneConnection();
    kit::Async([sonuc, kod, kopya, baglanti] {
        // StokGetir
        if (!BaglantiAc(*baglanti, 0)) return;
        try {
            TServerMethods1Client istemci(*baglanti);
            auto paket = istemci.StokAraGetirKelvar(kod, kopya.get());
            if (!paket || paket->fieldIndex(QStringLiteral("IND1")) < 0) return; // not a stock list
            sonuc->paket = std::move(paket);
            sonuc->basarisiz = false;
        } catch (const std::exception&) {
        }
        baglanti->close();
    })
        ->Await(
            [this, sonuc] {
                if (!sonuc->basarisiz) {
                    VeriYukle(stok, std::move(sonuc->paket));
                    baslik(QString::number(stok.recordCount()) + QStringLiteral("=") + kBaslik);
                }
                ui.araedit->setEnabled(true);
                m_grid->setDataset(&stok);
                ui.araedit->selectAll();
                ui.araedit->setFocus();
                ui.gifstokara->stop();
                ui.gifstokara->hide();
                if (sonuc->basarisiz) {
                    if (stok.isActive() && !stok.isEmpty()) stok.emptyDataSet();
                    MesajGoster(kBaglantiKurulamiyor, kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK},
                                kit::MsgDlgBtn::OK);
                    baslik(kBaslik);
                }
                StokKolonAyarla();
                emit aramaBitti(sonuc->basarisiz);
            },
            this);
}

void StockTab::SpeedButton1Click() {
    if (!ui.araedit->isEnabled()) return;
    if (stok.isActive()) {
        stok.emptyDataSet();
        baslik(kBaslik);
    }
    if (ui.sPageControl1->currentWidget() != ui.sstoklistesi)
        ui.sPageControl1->setCurrentWidget(ui.sstoklistesi);
    m_grid->clearFilters();
    ui.araedit->clear();
    ui.araedit->selectAll();
    ui.araedit->setFocus();
}

void StockTab::StokKolonAyarla() {
    if (!ui.araedit->isEnabled()) return; // a search is under way
    const bool genis = m_window.width() >= kGenis;
    m_grid->setColumnVisible(QStringLiteral("KDVDAHIL"), genis);
    m_grid->setColumnVisible(QStringLiteral("NETFIYAT"), genis);
    m_grid->setColumnVisible(QStringLiteral("FIYATBILGISI"), !genis);
    if (!genis) {
        m_grid->setColumnVisible(QStringLiteral("KAMPFIYAT"), false);
        m_grid->setColumnVisible(QStringLiteral("LISTEFIYAT1"), false);
    }
    m_grid->setRowHeight(genis ? 60 : 100);
    m_grid->applyWeightedWidths(m_grid->width());
    if (!genis) {
        const kit::GridRows& rows = *m_grid->rows();
        for (const char* oem : {"OEM1", "OEM2", "OEM3"})
            m_grid->view()->setColumnWidth(rows.columnOf(QString::fromLatin1(oem)), 80);
        m_grid->view()->setColumnWidth(rows.columnOf(QStringLiteral("FIYATBILGISI")), 150);
    }
}

void StockTab::SatirAc() {
    const int satir = m_grid->currentDatasetRow();
    if (satir < 0 || !stok.isActive() || satir >= stok.recordCount()) return;
    stok.setRecNo(satir + 1);
    const int stokno = stok.value(QStringLiteral("STOK_STOKNO")).toInt();
    stok.locate(QStringLiteral("STOK_STOKNO"), stokno); // the cursor by key, as the grid may be sorted
    m_sepet.SatirAc(stok, stokno, BasketLines::Kaynak::Stok);
}
