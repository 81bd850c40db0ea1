#include "balances/bakiyesiparisleru.h"

#include "balances/bakiyedegistiru.h"
#include "balances/fiyatdegistiru.h"
#include "core/OrderFooterPanel.h"
#include "core/OrderTotals.h"
#include "core/RemoteCalls.h"
#include "core/StockStateIcons.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;
constexpr int kDipBekleMs = 150;

// "Durum Açıklaması:" with the pictures of the status column and their texts.
QWidget* durumAciklamasi(QWidget* parent) {
    auto* serit = new QWidget(parent);
    auto* duzen = new QHBoxLayout(serit);
    duzen->setContentsMargins(8, 2, 8, 2);
    duzen->setSpacing(2);
    auto* baslik = new QLabel(QStringLiteral("Durum Açıklaması:    "), serit);
    QFont kalin = baslik->font();
    kalin.setBold(true);
    baslik->setFont(kalin);
    duzen->addWidget(baslik);
    const std::pair<const char*, const char*> durumlar[] = {
        {"durum_var", " Stok mevcut  "},   {"durum_telefon", " Telefon Açınız  "},
        {"durum_yolda", " Yolda  "},       {"durum_tedarik", " Tedarik Sürecinde "},
        {"durum_ozel", " Özel Sipariş  "}, {"durum_yok", " Yok  "},
    };
    for (const auto& [simge, yazi] : durumlar) {
        auto* resim = new QLabel(serit);
        resim->setPixmap(StockStateIcons::simge(simge).pixmap(QSize(16, 16)));
        duzen->addWidget(resim);
        duzen->addWidget(new QLabel(QString::fromUtf8(yazi), serit));
    }
    duzen->addStretch();
    return serit;
}
} // namespace

Tbakiyesiparisler::Tbakiyesiparisler(QWidget* owner, ClientContext& context, const TSonucBilgisi& bilgi_,
                                     Acilis acilis)
    : DetailWindow(owner, QStringLiteral("Bakiye Siparişler"))
    , m_context(context)
    , m_alt(new OrderFooterPanel(this))
    , m_popup(new QMenu(this)) {
    bilgi.Kopyala(bilgi_);
    addBelowGrid(durumAciklamasi(this));
    setBottomWidget(m_alt);
    kolonlariKur(acilis);

    QAction* B1 = m_popup->addAction(QStringLiteral("Bakiyeyi Sil"));
    B1->setObjectName(QStringLiteral("B1"));
    m_popup->addSeparator();
    QAction* B2 = m_popup->addAction(QStringLiteral("Bakiye Değiştir"));
    B2->setObjectName(QStringLiteral("B2"));
    m_popup->addSeparator();
    QAction* F1 = m_popup->addAction(QStringLiteral("Fiyat Değiştir"));
    F1->setObjectName(QStringLiteral("F1"));
    F1->setVisible(fiyatDegistirir(bilgi.MusteriTipi()));
    kit::onUserAction(B1, &QAction::triggered, this, &Tbakiyesiparisler::B1Click);
    kit::onUserAction(B2, &QAction::triggered, this, &Tbakiyesiparisler::B2Click);
    kit::onUserAction(F1, &QAction::triggered, this, &Tbakiyesiparisler::F1Click);
    QTableView* view = grid()->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { m_popup->popup(view->viewport()->mapToGlobal(at)); });

    useCalls(context);
    // The order details of the focused line, once the cursor has rested.
    m_dipBekle.setSingleShot(true);
    m_dipBekle.setInterval(kDipBekleMs);
    connect(grid(), &kit::DataGrid::currentRowChanged, this, [this] { m_dipBekle.start(); });
    kit::onUserAction(&m_dipBekle, &QTimer::timeout, this, [this] {
        if (odaktakiSatir()) SiparisDipAl(veri.value(QStringLiteral("IDNO")).toInt());
    });
    grid()->installEventFilter(this);
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

QList<Tbakiyesiparisler::Anahtar> Tbakiyesiparisler::kolonAnahtarlari(int musteriTipi, Acilis acilis) {
    QList<Anahtar> out;
    const auto goster = [&](const char* alan) { out.append({QString::fromLatin1(alan), true, true}); };
    if (musteriTipi == 2) goster("ILKFIYAT");
    const bool temsilci = musteriTipi == 1 || musteriTipi == 2;
    if (acilis == Acilis::MusteriSecimi || (temsilci && acilis == Acilis::Sekme)) {
        goster("ELDEKI");
        goster("ALINANSIPARIS");
        goster("VERILENSIPARIS");
    } else if (temsilci && acilis == Acilis::Menu) {
        goster("ELDEKI");
    }
    if (musteriTipi == 3 && acilis != Acilis::MusteriSecimi)
        out.append({QStringLiteral("DURUM"), false, false});
    return out;
}

void Tbakiyesiparisler::kolonlariKur(Acilis acilis) {
    GridColumn indirim = GridColumn::of("INDIRIMYAZI", "İn.Oranı%", 2, true, true, Kind::CentredLabel);
    GridColumn durum = GridColumn::of("DURUM", "Durum", 1, true, true, Kind::IconByValue);
    durum.icons = StockStateIcons::DurumSimgeleri();
    durum.alignment = Qt::AlignCenter;
    QList<GridColumn> kolonlar = {
        GridColumn::of("VERILISTARIHI", "Sipariş Tarihi", 1, true),
        GridColumn::of("SIRANO", "", 0, false, false),
        GridColumn::of("SIPARISNO", "Sipariş No", 0, false, false),
        GridColumn::of("TARIH", "Tarih", 1, false),
        GridColumn::of("AKTAR", "", 0, false, false),
        GridColumn::of("STOKNO", "", 0, false, false),
        GridColumn::of("BARKOD", "Barkod", 2, true),
        GridColumn::of("FINISHKOD", "FinishKod", 2, true),
        GridColumn::of("OEMNO", "OEMNo", 2, true),
        GridColumn::of("STOKADI", "Stok Açıklama", 3, true),
        GridColumn::of("MIKTAR", "Miktar", 1, true),
        GridColumn::of("BIRIMFIYAT", "Birim Fiyat", 1, true),
        GridColumn::of("ILKFIYAT", "İlk Fiyat", 1, false, false),
        GridColumn::of("TUTAR", "Tutar", 1, true),
        indirim,
        GridColumn::of("INDIRIMORANI1", "İn.Oranı%", 1, false),
        GridColumn::of("INDIRIMORANI2", "", 1, false),
        GridColumn::of("INDIRIMORANI3", "", 1, false),
        GridColumn::of("INDIRIMORANI4", "", 1, false),
        GridColumn::of("INDIRIMTUTAR", "İndirim Tutar", 1, false, false),
        GridColumn::of("NETBIRIMFIYAT", "Net Fiyat", 1, true),
        GridColumn::of("KDV", "", 1, true),
        GridColumn::of("VERGITUTARI", "Vergi Tutarı", 1, true),
        GridColumn::of("NETTUTAR", "Net Tutar", 1, true),
        GridColumn::of("KUR", "Kur", 1, false),
        GridColumn::of("KURTL", "", 1, false, false),
        GridColumn::of("VERENIDNO", "", 1, false, false),
        GridColumn::of("SAAT", "Saat", 1, false),
        GridColumn::of("TESLIMID", "", 1, false, false),
        GridColumn::of("KARGOID", "", 1, false, false),
        GridColumn::of("ACIKLAMA", "Açıklama", 1, false),
        GridColumn::of("IDNO", "", 1, false, false),
        GridColumn::of("VERENSIRANO", "", 1, false, false),
        GridColumn::of("VEREN", "Veren", 1, true),
        GridColumn::of("CARIKOD", "Cari Kod", 1, false, false),
        GridColumn::of("CARIADI", "Cari Adı", 1, false, false),
        GridColumn::of("OEM1", "", 1, false),
        GridColumn::of("OEM3", "", 1, false),
        GridColumn::of("OEM2", "", 1, false),
        GridColumn::of("OEM4", "", 1, false),
        GridColumn::of("STOK_STOKNO", "", 1, false, false),
        GridColumn::of("URETICIKODU", "", 1, false, false),
        GridColumn::of("DIGERADI", "", 1, false),
        GridColumn::of("DPKOD", "", 1, false),
        GridColumn::of("MARKA", "Marka", 1, false),
        GridColumn::of("MODEL", "Model", 1, false),
        GridColumn::of("ANAGRUP", "Ana Grup", 1, false),
        GridColumn::of("OZELKOD", "Özel Kod", 1, false),
        GridColumn::of("PKOD", "", 1, false),
        GridColumn::of("TESLIM", "", 0, false, false),
        GridColumn::of("KARGO", "", 0, false, false),
        GridColumn::of("TESLIMEDILEN", "Teslim Edilen", 1, true),
        GridColumn::of("KALAN", "Kalan Bakiye", 1, true),
        GridColumn::of("STOKHAR_NO", "", 0, false, false),
        GridColumn::of("ELDEKI", "Eldeki", 1, false, false),
        durum,
        GridColumn::of("ALINANSIPARIS", "", 1, false, false),
        GridColumn::of("VERILENSIPARIS", "", 1, false, false),
    };
    for (const Anahtar& a : kolonAnahtarlari(bilgi.MusteriTipi(), acilis)) {
        for (GridColumn& c : kolonlar) {
            if (c.field != a.alan) continue;
            c.visible = a.gorunur;
            c.customisable = a.sunulan;
        }
    }
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    showOrderLineSummaries();
    g.setRowHeight(40);
    g.setHeaderHeight(40);
    g.setRowSelect(true);
}

namespace {
// The balance calls open with a plain open: a failure to connect is reported with its text.
CallOptions duz(const QString& kind = QString()) {
    CallOptions o;
    o.plainOpen = true;
    o.kind = kind;
    return o;
}
} // namespace

std::unique_ptr<kit::Dataset> Tbakiyesiparisler::BakiyeVer(TServerMethods1Client& istemci, int carino) {
    return istemci.BakiyelerVer2(carino);
}

void Tbakiyesiparisler::BakiyeYukle(std::unique_ptr<kit::Dataset> bakiyeler) {
    VeriYukle(veri, std::move(bakiyeler));
    BakiyeToplamlari();
    KolonAyarla();
    emit yuklendi();
}

bool Tbakiyesiparisler::isLoading() const {
    return calls().isBusy();
}

void Tbakiyesiparisler::BakiyeAlalim() {
    const int carino = bilgi.CARINO();
    calls().run<std::unique_ptr<kit::Dataset>>(
        [carino](TServerMethods1Client& c) { return BakiyeVer(c, carino); },
        [this](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            if (!sonuc.failed()) BakiyeYukle(std::move(paket));
        },
        duz(QStringLiteral("load")));
}

void Tbakiyesiparisler::BakiyeToplamlari() {
    m_alt->setTotals(OrderTotals::of(veri));
    DipBilgiGoster();
}

void Tbakiyesiparisler::DipBilgiGoster() {
    m_alt->setFooter(asagi, false);
}

void Tbakiyesiparisler::SiparisDipAl(int siparisNo) {
    CallOptions o = duz(QStringLiteral("dip"));
    o.supersede = true; // the line focused last is the one whose order is shown
    calls().run<std::unique_ptr<TSiparisDipAyrinti>>(
        [siparisNo](TServerMethods1Client& c) { return c.SiparisAytintisiDip(0, siparisNo); },
        [this](std::unique_ptr<TSiparisDipAyrinti> dip, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            if (dip) asagi.Kopyala(*dip);
            DipBilgiGoster();
        },
        o);
}

bool Tbakiyesiparisler::odaktakiSatir() {
    const int satir = grid()->currentDatasetRow();
    if (satir < 0 || !veri.isActive() || satir >= veri.recordCount()) return false;
    veri.setRecNo(satir + 1);
    return true;
}

void Tbakiyesiparisler::degistir(std::function<int(TServerMethods1Client&, const TSonucBilgisi&)> degisiklik,
                                 std::function<void(int)> sonuc) {
    TSonucBilgisi kopya;
    kopya.Kopyala(bilgi);
    struct Degisen {
        int cevap = 0;
        std::unique_ptr<kit::Dataset> bakiyeler;
    };
    calls().run<Degisen>(
        [kopya, degisiklik = std::move(degisiklik)](TServerMethods1Client& c) {
            Degisen d;
            d.cevap = degisiklik(c, kopya);
            d.bakiyeler = BakiyeVer(c, kopya.CARINO());
            return d;
        },
        [this, sonuc = std::move(sonuc)](Degisen d, const CallOutcome& durum) {
            if (durum.failed()) return;
            BakiyeYukle(std::move(d.bakiyeler));
            if (sonuc) sonuc(d.cevap);
        },
        duz());
}

void Tbakiyesiparisler::B1Click() {
    if (!odaktakiSatir()) return;
    const int stokno = veri.value(QStringLiteral("STOK_STOKNO")).toInt();
    const int sirano = veri.value(QStringLiteral("SIRANO")).toInt();
    const int stokhar = veri.value(QStringLiteral("STOKHAR_NO")).toInt();
    const double miktar = veri.value(QStringLiteral("MIKTAR")).toDouble();
    const double kalan = veri.value(QStringLiteral("KALAN")).toDouble();
    const QString barkod = veri.text(QStringLiteral("BARKOD"));
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"),
                    kit::MsgDlgType::Confirmation, {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No},
                    kit::MsgDlgBtn::No) != kit::ModalResult::Yes)
        return;
    // BakiyeSil; its answer is not used.
    degistir(
        [=](TServerMethods1Client& c, const TSonucBilgisi& kopya) {
            return c.BakiyeDuzenle(&kopya, stokno, sirano, stokhar, miktar, kalan, barkod);
        },
        {});
}

void Tbakiyesiparisler::B2Click() {
    if (!odaktakiSatir()) return;
    const int stokno = veri.value(QStringLiteral("STOK_STOKNO")).toInt();
    const int sirano = veri.value(QStringLiteral("SIRANO")).toInt();
    const int stokhar = veri.value(QStringLiteral("STOKHAR_NO")).toInt();
    const QString barkod = veri.text(QStringLiteral("BARKOD"));
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"),
                    kit::MsgDlgType::Confirmation, {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No},
                    kit::MsgDlgBtn::Yes) != kit::ModalResult::Yes)
        return;
    Tbakiyedegistir pencere(this, veri, bilgi.MusteriTipi());
    if (pencere.exec() != QDialog::Accepted) return;
    const double q = pencere.yeniBakiye();
    // BakiyeGuncelle. The server's answer decides the message: a refused change is not
    // reported as done.
    degistir(
        [=](TServerMethods1Client& c, const TSonucBilgisi& kopya) {
            return c.BakiyeDegistir(&kopya, stokno, sirano, stokhar, q, q, barkod);
        },
        [](int cevap) {
            if (cevap == 1)
                MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), kit::MsgDlgType::Information,
                            {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
            else
                MesajGoster(QStringLiteral("Bakiye Değiştirilemedi !"), kit::MsgDlgType::Error,
                            {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        });
}

void Tbakiyesiparisler::F1Click() {
    if (!odaktakiSatir()) return;
    const double miktar = veri.value(QStringLiteral("MIKTAR")).toDouble();
    const int sirano = veri.value(QStringLiteral("SIRANO")).toInt();
    const int stokhar = veri.value(QStringLiteral("STOKHAR_NO")).toInt();
    const QString barkod = veri.text(QStringLiteral("BARKOD"));
    Tfiyatdegistir pencere(this, veri.value(QStringLiteral("BIRIMFIYAT")).toDouble(),
                           veri.value(QStringLiteral("INDIRIMORANI1")).toDouble());
    if (pencere.exec() != QDialog::Accepted) return;
    const double d = pencere.iskonto();
    const double p = pencere.fiyat();
    // FiyatGuncelle
    degistir(
        [=](TServerMethods1Client& c, const TSonucBilgisi& kopya) {
            return c.BakiyeFiyatDegistir(&kopya, 0, sirano, stokhar, miktar, miktar, barkod, p, d);
        },
        [](int cevap) {
            if (cevap == 1)
                MesajGoster(QStringLiteral("Fiyat Değiştirildi !"), kit::MsgDlgType::Information,
                            {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
            else
                MesajGoster(QStringLiteral("Fiyat Değiştirilemedi !"), kit::MsgDlgType::Error,
                            {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        });
}

void Tbakiyesiparisler::KolonAyarla() {
    const QScreen* ekran = QGuiApplication::primaryScreen();
    if (ekran && ekran->geometry().width() > 1152)
        grid()->applyWeightedWidths(grid()->width());
    else
        grid()->applyBestFit();
}

void Tbakiyesiparisler::Goster() {
    fitToScreen();
}

bool Tbakiyesiparisler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid() && event->type() == QEvent::Resize) KolonAyarla();
    return DetailWindow::eventFilter(watched, event);
}

void Tbakiyesiparisler::Ac(RemoteCalls& yol, QWidget* owner, ClientContext& context,
                           const TSonucBilgisi& bilgi, ClientContext::BakiyeAcilis acilis) {
    const int carino = bilgi.CARINO();
    TSonucBilgisi kayit;
    kayit.Kopyala(bilgi);
    yol.run<std::unique_ptr<kit::Dataset>>(
        [carino](TServerMethods1Client& c) { return BakiyeVer(c, carino); },
        [owner = QPointer<QWidget>(owner), hasOwner = owner != nullptr, &context, kayit,
         acilis](std::unique_ptr<kit::Dataset> bakiyeler, const CallOutcome& sonuc) {
            if (sonuc.failed() || (hasOwner && !owner)) return;
            const bool menu = acilis == ClientContext::BakiyeAcilis::Menu;
            Tbakiyesiparisler pencere(owner, context, kayit, menu ? Acilis::Menu : Acilis::MusteriSecimi);
            pencere.BakiyeYukle(std::move(bakiyeler));
            if (menu)
                pencere.Goster();
            else
                pencere.setWindowState(Qt::WindowMaximized);
            pencere.exec();
        },
        duz());
}
