#include "basket/BasketTab.h"

#include "app/CustomerTypeSwitches.h"
#include "app/utils.h"
#include "basket/BasketLines.h"
#include "basket/ONAYSIPU.h"
#include "catalogue/StockTab.h"
#include "kit/data/NumberFormat.h"
#include "kit/net/Connection.h"
#include "kit/tasks/FreeWorker.h"
#include "kit/tasks/GuiThread.h"
#include "kit/tasks/IAwait.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"
#include "ui_BasketTab.h"
#include "ui_ONAYSIPU.h"
#include "ui_Unit1.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;

GridColumn kolon(const char* field, const char* caption, int tag, bool visible, bool customisable,
                 Kind kind = Kind::Text) {
    GridColumn c(QString::fromLatin1(field), QString::fromUtf8(caption), tag, kind);
    c.visible = visible;
    c.customisable = customisable;
    return c;
}

} // namespace

BasketTab::BasketTab(Ui::TForm1& main, BasketLines& sepet, QWidget* page)
    : QObject(page)
    , onayGoster([](TONAYSIP& onay) { return onay.exec(); })
    , ui(std::make_unique<Ui::SepetSekmesi>())
    , m_main(main)
    , m_sepet(sepet) {
    auto* icerik = new QWidget(page);
    ui->setupUi(icerik);
    auto* duzen = new QVBoxLayout(page);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(icerik);
    QFont uyari(QStringLiteral("Tahoma"));
    uyari.setPixelSize(16);
    uyari.setBold(true);
    ui->lbluyarbakiye->setFont(uyari);
    QPalette kirmizi = ui->lbluyarbakiye->palette();
    kirmizi.setColor(QPalette::WindowText, Qt::red);
    ui->lbluyarbakiye->setPalette(kirmizi);

    kolonlariKur();
    grid()->setDataset(&m_sepet.sepet);

    auto* PopupMenu1 = new QMenu(grid());
    connect(PopupMenu1->addAction(QStringLiteral("Satır Değiştir")), &QAction::triggered, this,
            &BasketTab::Deitir1Click);
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("Satır Sil")), &QAction::triggered, this,
            &BasketTab::SatrSil1Click);
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("Hepsini Sil")), &QAction::triggered, this,
            &BasketTab::HepsiniSil1Click);
    grid()->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid()->view(), &QWidget::customContextMenuRequested, this, [this, PopupMenu1](const QPoint& at) {
        PopupMenu1->popup(grid()->view()->viewport()->mapToGlobal(at));
    });
    connect(grid(), &kit::DataGrid::cellDoubleClicked, this, [this] { Deitir1Click(); });
    connect(ui->Button4, &QPushButton::clicked, this, &BasketTab::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &BasketTab::Button5Click);
    connect(ui->Button2, &QPushButton::clicked, this, &BasketTab::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &BasketTab::Button1Click);
    grid()->installEventFilter(this);
}

BasketTab::~BasketTab() = default;

kit::DataGrid* BasketTab::grid() const {
    return ui->cxGrid2;
}

void BasketTab::kolonlariKur() {
    GridColumn durum = kolon("DURUM", "Durum", 1, true, true, Kind::IconByValue);
    durum.icons = StockTab::DurumSimgeleri();
    GridColumn indirim = kolon("INDIRIMYAZI", "İndirim Oran", 2, true, true);
    indirim.alignment = Qt::AlignCenter;
    QList<GridColumn> kolonlar = {
        kolon("SEC", "Seç", 1, true, false, Kind::CheckBox),
        kolon("VERILISTARIHI", "Sipariş Tarihi", 1, true, true),
        kolon("SIRANO", "", 0, false, false),
        kolon("SIPARISNO", "Sipariş No", 0, false, true),
        kolon("CARINO", "", 0, false, false),
        kolon("TARIH", "Tarih", 1, false, true),
        kolon("AKTAR", "", 0, false, false),
        kolon("STOKNO", "", 0, false, false),
        kolon("BARKOD", "Barkod", 2, true, true),
        kolon("FINISHKOD", "FinishKod", 2, true, true),
        kolon("OEMNO", "OEMNo", 2, true, true),
        kolon("STOKADI", "Stok Açıklama", 3, true, true),
        kolon("MIKTAR", "Miktar", 1, true, true),
        kolon("BIRIMFIYAT", "Birim Fiyat", 1, true, true),
        kolon("TUTAR", "Tutar", 1, true, true),
        indirim,
        kolon("INDIRIMORANI1", "İndirim Oranı %", 1, false, false),
        kolon("INDIRIMORANI2", "", 1, false, false),
        kolon("INDIRIMORANI3", "", 1, false, false),
        kolon("INDIRIMTUTAR", "İndirim Tutar", 1, false, false),
        kolon("NETBIRIMFIYAT", "Net Fiyat", 1, true, true),
        kolon("KDV", "", 1, true, true),
        kolon("VERGITUTARI", "Vergi Tutarı", 1, true, true),
        kolon("NETTUTAR", "Net Tutar", 1, true, true),
        kolon("KUR", "Kur", 1, false, true),
        kolon("KURTL", "", 1, false, false),
        kolon("VERENIDNO", "", 1, false, false),
        kolon("SAAT", "Saat", 1, false, true),
        kolon("TESLIMID", "", 1, false, false),
        kolon("KARGOID", "", 1, false, false),
        kolon("ACIKLAMA", "Açıklama", 1, false, true),
        kolon("IDNO", "", 1, false, false),
        kolon("VERENSIRANO", "", 1, false, false),
        kolon("VEREN", "Veren", 1, true, true),
        kolon("CARIKOD", "Cari Kod", 1, false, false),
        kolon("CARIADI", "Cari Adı", 1, false, false),
        kolon("OEM1", "", 1, false, true),
        kolon("OEM2", "", 1, false, true),
        kolon("OEM3", "", 1, false, true),
        kolon("OEM4", "", 1, false, true),
        kolon("STOK_STOKNO", "", 1, false, false),
        kolon("URETICIKODU", "", 1, false, false),
        kolon("DIGERADI", "", 1, false, true),
        kolon("DPKOD", "", 1, false, true),
        kolon("MARKA", "Marka", 1, false, true),
        kolon("MODEL", "Model", 1, false, true),
        kolon("ANAGRUP", "Ana Grup", 1, false, true),
        kolon("OZELKOD", "Özel Kod", 1, false, true),
        kolon("PKOD", "", 1, false, true),
        durum,
        kolon("KALAN", "Kalan", 1, false, false),
        kolon("INDIRIMORANI4", "", 0, false, true),
    };
    CustomerTypeSwitches::apply(kolonlar, CustomerTypeSwitches::Grid::Sepet,
                                m_sepet.girisBilgisi().MusteriTipi());
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    g.setSummaries({{QStringLiteral("VERILISTARIHI"), kit::GridRows::Summary::Count},
                    {QStringLiteral("MIKTAR"), kit::GridRows::Summary::Sum},
                    {QStringLiteral("NETTUTAR"), kit::GridRows::Summary::Sum}});
    g.setRowSelect(false);
    g.setFocusRectVisible(false);
    g.setRowHeight(60);
    g.setHeaderHeight(40);
}

void BasketTab::ssepetShow() {
    ui->lbluyarbakiye->clear();
    m_main.gifsepet->show();
    m_main.gifsepet->start();
    grid()->setEnabled(false);
    grid()->setDataset(nullptr);
    CariBakiyeUyariBak();
    const int carino = m_sepet.girisBilgisi().CARINO();
    auto paket = std::make_shared<std::unique_ptr<kit::Dataset>>();
    std::shared_ptr<kit::Connection> bagc = m_sepet.baglanti().CloneConnection();
    kit::Async([paket, bagc, carino] {
        try {
            *paket = BasketLines::SepetPaketi(*bagc, carino);
        } catch (const std::exception& e) {
            HataRaporu(QString::fromUtf8(e.what()));
        }
    })
        ->Await(
            [this, paket] {
                // The basket keeps what it held when the server could not be reached.
                if (*paket) VeriYukle(m_sepet.sepet, std::move(*paket));
                m_main.sPageControl1->setTabText(m_main.sPageControl1->indexOf(m_main.ssepet),
                                                 QString::number(m_sepet.sepet.recordCount()) +
                                                     QStringLiteral("=Sepet"));
                SepetToplamlari();
                grid()->setEnabled(true);
                grid()->setDataset(&m_sepet.sepet);
                m_main.gifsepet->stop();
                m_main.gifsepet->hide();
                SepetKolonAyarla();
                emit yuklendi();
            },
            this);
}

void BasketTab::CariBakiyeUyariBak() {
    std::shared_ptr<kit::Connection> kopya = m_sepet.baglanti().CloneConnection();
    const int carino = m_sepet.girisBilgisi().CARINO();
    QPointer<QLabel> etiket = ui->lbluyarbakiye;
    kit::FreeWorker::start([kopya, carino, etiket] {
        if (!BaglantiAc(*kopya, 0)) return;
        QString uyari;
        try {
            uyari = TServerMethods1Client(*kopya).CariVadeGunGecmismiBul(carino);
        } catch (const std::exception&) {
            uyari.clear(); // no warning rather than a message
        }
        kopya->close();
        kit::GuiThread::invoke([etiket, uyari] {
            if (etiket) etiket->setText(uyari);
        });
    });
}

void BasketTab::SepetToplamlari() {
    double toplam = 0, indirim = 0, vergi = 0;
    kit::Dataset& sepet = m_sepet.sepet;
    if (sepet.isActive()) {
        for (sepet.first(); !sepet.eof(); sepet.next()) {
            if (sepet.value(QStringLiteral("SEC")).toInt() != 1) continue;
            toplam = IkiHaneYuvarla(toplam + sepet.value(QStringLiteral("TUTAR")).toDouble());
            indirim = IkiHaneYuvarla(indirim + sepet.value(QStringLiteral("INDIRIMTUTAR")).toDouble());
            vergi = IkiHaneYuvarla(vergi + sepet.value(QStringLiteral("VERGITUTARI")).toDouble());
        }
    }
    const double araToplam = IkiHaneYuvarla(toplam - indirim);
    const double genel = IkiHaneYuvarla(vergi + araToplam);
    const auto yaz = [](QLabel* label, double value) {
        label->setText(kit::NumberFormat::format(value, u"#,###,##0.00"));
    };
    yaz(ui->aratoplaml, toplam);
    yaz(ui->indiriml, indirim);
    yaz(ui->vergil, vergi);
    yaz(ui->nettutarl, araToplam);
    yaz(ui->geneltoplaml, genel);
}

void BasketTab::SecimKaydet(int sirano, int secim) {
    const std::unique_ptr<kit::Connection> kopya = m_sepet.baglanti().CloneConnection();
    if (!BaglantiAc(*kopya, 1)) return;
    try {
        TServerMethods1Client(*kopya).SepetSecimGuncelle(sirano, secim);
    } catch (const std::exception&) {
        // A selection that did not reach the server stays changed here.
    }
    kopya->close();
}

void BasketTab::hepsiniIsaretle(int secim) {
    kit::Dataset& sepet = m_sepet.sepet;
    if (sepet.isActive()) {
        for (sepet.first(); !sepet.eof(); sepet.next()) {
            sepet.edit();
            sepet.setValue(QStringLiteral("SEC"), secim);
            sepet.post();
            SecimKaydet(sepet.value(QStringLiteral("SIRANO")).toInt(), secim);
        }
    }
    SepetToplamlari();
    if (m_main.araedit->isEnabled()) {
        m_main.araedit->selectAll();
        m_main.araedit->setFocus();
    }
}

void BasketTab::Button4Click() {
    hepsiniIsaretle(1);
}

void BasketTab::Button5Click() {
    hepsiniIsaretle(0);
}

bool BasketTab::odaktakiSatir() {
    const int satir = grid()->currentDatasetRow();
    kit::Dataset& sepet = m_sepet.sepet;
    if (satir < 0 || !sepet.isActive() || satir >= sepet.recordCount()) return false;
    sepet.setRecNo(satir + 1);
    return sepet.locate(QStringLiteral("SIRANO"), sepet.value(QStringLiteral("SIRANO")));
}

void BasketTab::Deitir1Click() {
    if (!odaktakiSatir()) return;
    kit::Dataset& sepet = m_sepet.sepet;
    const int sirano = sepet.value(QStringLiteral("SIRANO")).toInt();
    const QModelIndex odak = grid()->view()->currentIndex();
    const QString baslik = grid()->view()->model()->headerData(odak.column(), Qt::Horizontal).toString();
    if (baslik != QStringLiteral("Seç")) {
        m_sepet.SepetSatirDuzenle(sirano);
        return;
    }
    const int yeni = sepet.value(QStringLiteral("SEC")).toInt() == 0 ? 1 : 0;
    sepet.edit();
    sepet.setValue(QStringLiteral("SEC"), yeni);
    sepet.post();
    SecimKaydet(sirano, yeni);
    SepetToplamlari();
}

void BasketTab::SatrSil1Click() {
    if (!odaktakiSatir()) return;
    kit::Dataset& sepet = m_sepet.sepet;
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), kit::MsgDlgType::Confirmation,
                    {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No}, kit::MsgDlgBtn::No) != kit::ModalResult::Yes)
        return;
    kit::Connection& bagc = m_sepet.baglanti();
    if (!BaglantiAc(bagc, 1)) return;
    TSonucBilgisi kopya;
    kopya.Kopyala(m_sepet.girisBilgisi());
    try {
        TServerMethods1Client(bagc).SepetSatirSil(&kopya, sepet.value(QStringLiteral("SIRANO")).toInt(),
                                                  sepet.text(QStringLiteral("BARKOD")) + QLatin1Char('-') +
                                                      sepet.text(QStringLiteral("STOKADI")));
    } catch (const std::exception& e) {
        bagc.close();
        return HataRaporu(QString::fromUtf8(e.what()));
    }
    bagc.close();
    m_sepet.SepetGetir();
    MesajGoster(QStringLiteral("Satır silindi !"), kit::MsgDlgType::Information, {kit::MsgDlgBtn::OK},
                kit::MsgDlgBtn::OK);
}

void BasketTab::HepsiniSil1Click() {
    kit::Dataset& sepet = m_sepet.sepet;
    if (!sepet.isActive() || sepet.isEmpty()) return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), kit::MsgDlgType::Confirmation,
                    {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No}, kit::MsgDlgBtn::No) != kit::ModalResult::Yes)
        return;
    TSonucBilgisi kopya;
    kopya.Kopyala(m_sepet.girisBilgisi());
    kit::Connection& bagc = m_sepet.baglanti();
    if (!BaglantiAc(bagc, 1)) return;
    try {
        TServerMethods1Client(bagc).SepetHepsiniSil(&kopya);
    } catch (const std::exception& e) {
        bagc.close();
        return HataRaporu(QString::fromUtf8(e.what()));
    }
    MesajGoster(QStringLiteral("Sepet Silindi !"), kit::MsgDlgType::Information, {kit::MsgDlgBtn::OK},
                kit::MsgDlgBtn::OK);
    bagc.close();
    m_sepet.SepetGetir();
}

void BasketTab::Button1Click() {
    if (!SecimVarmi(m_sepet.sepet)) {
        MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK},
                    kit::MsgDlgBtn::OK);
        return;
    }
    TONAYSIP onay(ui->Button1->window(), m_sepet.baglanti(), ui->lbluyarbakiye->text(),
                  m_sepet.girisBilgisi(), ui->geneltoplaml->text());
    if (onayGoster(onay) != QDialog::Accepted) return;
    bool gonderildi = false;
    try {
        gonderildi = SiparisGonder(onay.KN, onay.kt, onay.form()->aciklamagir->toPlainText(), onay.td);
    } catch (const std::exception& e) {
        return HataRaporu(QString::fromUtf8(e.what()));
    }
    if (gonderildi) {
        MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), kit::MsgDlgType::Information,
                    {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        m_sepet.SepetGetir();
    } else {
        MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK},
                    kit::MsgDlgBtn::OK);
    }
}

bool BasketTab::SiparisGonder(int kargoFirma, int kargoTuru, const QString& mesaj, int teslim) {
    TSonucBilgisi kopya;
    kopya.Kopyala(m_sepet.girisBilgisi());
    kit::Connection& bagc = m_sepet.baglanti();
    if (!BaglantiAc(bagc, 1)) return false;
    bool sonuc = false;
    try {
        sonuc = TServerMethods1Client(bagc).SiparisKaydet(&kopya, kopya.CARINO(), teslim, kargoTuru, mesaj,
                                                          kopya.Sirano(), kargoFirma);
    } catch (...) {
        bagc.close();
        throw;
    }
    bagc.close();
    return sonuc;
}

void BasketTab::Button2Click() {
    grid()->exportExcel();
}

void BasketTab::SepetKolonAyarla() {
    if (!grid()->isEnabled()) return;
    const QScreen* ekran = QGuiApplication::primaryScreen();
    if (ekran && kit::DataGrid::isWide(ekran->geometry().width()))
        grid()->applyWeightedWidths(grid()->width());
    else
        grid()->applyBestFit();
}

bool BasketTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid() && event->type() == QEvent::Resize) SepetKolonAyarla();
    return QObject::eventFilter(watched, event);
}
