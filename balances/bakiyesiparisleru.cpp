/*
 * A detail window listing a customer's open order balances, filled by BakiyeYukle from a dataset
 * that BakiyeVer fetches on some caller's calls: the tab, the static Ac opener or the window's own
 * BakiyeAlalim. Loading fills the grid, then the footer totals and order details, then the column
 * widths, and finally emits yuklendi. Moving the cursor restarts a single-shot timer whose timeout
 * fetches the focused line's order details. The popup actions take the focused row's keys, ask for
 * confirmation or new values, and hand a server call to degistir, which runs it and reloads the
 * balances in the same worker call.
 */
#include "balances/bakiyesiparisleru.h"

#include "balances/bakiyedegistiru.h"
#include "balances/fiyatdegistiru.h"
#include "core/OrderFooterPanel.h"
#include "core/OrderLineColumns.h"
#include "core/OrderTotals.h"
#include "core/RemoteCalls.h"
#include "core/StockStateIcons.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/WindowPlacement.h"
#include "server/proxim.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
using kit::GridColumn;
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
    // Each pair is an icon name resolved by StockStateIcons and the text shown after it; the
    // padding spaces in the texts space the entries apart.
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
    // The stretch keeps the entries packed to the left.
    duzen->addStretch();
    return serit;
}
} // namespace

Tbakiyesiparisler::Tbakiyesiparisler(QWidget* owner, ClientContext& context, const TSonucBilgisi& bilgi_,
                                     Acilis acilis)
    : DetailWindow(owner, QStringLiteral("Bakiye Siparişler"))
    , m_context(context)
    , m_alt(new OrderFooterPanel(this)) {
    bilgi.Kopyala(bilgi_);
    // In its tab the frame's own legend is right under the window: one is enough.
    if (acilis != Acilis::Sekme) addBelowGrid(durumAciklamasi(this));
    setBottomWidget(m_alt);
    kolonlariKur(acilis);

    kit::onUserAction(grid()->addPopupAction("B1", QStringLiteral("Bakiyeyi Sil")), &QAction::triggered, this,
                      &Tbakiyesiparisler::B1Click);
    grid()->addPopupSeparator();
    kit::onUserAction(grid()->addPopupAction("B2", QStringLiteral("Bakiye Değiştir")), &QAction::triggered,
                      this, &Tbakiyesiparisler::B2Click);
    grid()->addPopupSeparator();
    QAction* F1 = grid()->addPopupAction("F1", QStringLiteral("Fiyat Değiştir"));
    // The action is created for every customer but shown only where fiyatDegistirir allows it,
    // which is type 2.
    F1->setVisible(fiyatDegistirir(bilgi.MusteriTipi()));
    kit::onUserAction(F1, &QAction::triggered, this, &Tbakiyesiparisler::F1Click);

    useCalls(context);
    // The order details of the focused line, once the cursor has rested.
    m_dipBekle.setSingleShot(true);
    m_dipBekle.setInterval(kDipBekleMs);
    // Every row change restarts the timer, so it fires only after a pause of kDipBekleMs.
    connect(grid(), &kit::DataGrid::currentRowChanged, this, [this] { m_dipBekle.start(); });
    kit::onUserAction(&m_dipBekle, &QTimer::timeout, this, [this] {
        // focusedRow moves veri onto the focused line; with no focused row nothing is fetched.
        if (grid()->focusedRow(veri)) SiparisDipAl(veri.value(QStringLiteral("IDNO")).toInt());
    });
    // The filter watches the grid's resizes and refits the columns.
    grid()->installEventFilter(this);
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

QMenu* Tbakiyesiparisler::popup() const {
    return grid()->popup();
}

// Example: type 2 from the tab gives ILKFIYAT, ELDEKI, ALINANSIPARIS and VERILENSIPARIS, all shown
// and offered. Type 1 from the menu gives only ELDEKI. Type 3 from the tab gives only DURUM,
// hidden and not offered. Type 0 from the menu gives an empty list, which leaves the window
// definition's settings as they are.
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
    // Type 3 loses the status column everywhere except in the customer selection, where the
    // definition's setting stays.
    if (musteriTipi == 3 && acilis != Acilis::MusteriSecimi)
        out.append({QStringLiteral("DURUM"), false, false});
    return out;
}

void Tbakiyesiparisler::kolonlariKur(Acilis acilis) {
    QList<GridColumn> kolonlar = OrderLineColumns::of(OrderLineColumns::Window::Balances);
    for (const Anahtar& a : kolonAnahtarlari(bilgi.MusteriTipi(), acilis)) {
        // A key changes every column with the same field name; a key whose field is not in the
        // definition changes nothing.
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

// Runs on the call's worker and touches only the client it is given, never a window. Being static
// lets the tab and Ac fetch before any window exists.
std::unique_ptr<kit::Dataset> Tbakiyesiparisler::BakiyeVer(TServerMethods1Client& istemci, int carino) {
    return istemci.BakiyelerVer2(carino);
}

// The grid is filled first because the totals are read from veri and the widths from the filled
// grid; yuklendi comes last, so listeners see a complete window.
void Tbakiyesiparisler::BakiyeYukle(std::unique_ptr<kit::Dataset> bakiyeler) {
    VeriYukle(veri, std::move(bakiyeler));
    BakiyeToplamlari();
    KolonAyarla();
    emit yuklendi();
}

bool Tbakiyesiparisler::isLoading() const {
    // True while any call on the window's calls is running, including a details or change call,
    // not only a reload.
    return calls().isBusy();
}

void Tbakiyesiparisler::BakiyeAlalim() {
    const int carino = bilgi.CARINO();
    calls().run<std::unique_ptr<kit::Dataset>>(
        [carino](TServerMethods1Client& c) { return BakiyeVer(c, carino); },
        [this](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            // A failed call leaves the grid as it was.
            if (!sonuc.failed()) BakiyeYukle(std::move(paket));
        },
        duz(QStringLiteral("load")));
}

void Tbakiyesiparisler::BakiyeToplamlari() {
    // The totals are worked out from veri; the footer then shows the current order details, which
    // may still belong to a line focused earlier.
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
            // A failed call keeps the previous details on screen.
            if (sonuc.failed()) return;
            // A null result keeps the earlier details but still redraws the footer.
            if (dip) asagi.Kopyala(*dip);
            DipBilgiGoster();
        },
        o);
}

void Tbakiyesiparisler::degistir(std::function<int(TServerMethods1Client&, const TSonucBilgisi&)> degisiklik,
                                 const QString& oldu, const QString& olmadi) {
    TSonucBilgisi kopya;
    // The worker gets its own copy of the login record, so the call never reads the window's bilgi
    // from the worker.
    kopya.Kopyala(bilgi);
    struct Degisen {
        int cevap = 0;
        std::unique_ptr<kit::Dataset> bakiyeler;
    };
    calls().run<Degisen>(
        [kopya, degisiklik = std::move(degisiklik)](TServerMethods1Client& c) {
            Degisen d;
            d.cevap = degisiklik(c, kopya);
            // The change and the fresh balances come from one worker call, one after the other, so
            // the grid shows the state after the change even when the server refused it.
            d.bakiyeler = BakiyeVer(c, kopya.CARINO());
            return d;
        },
        [this, oldu, olmadi](Degisen d, const CallOutcome& durum) {
            // If the call fails, nothing is reloaded and no message is shown.
            if (durum.failed()) return;
            BakiyeYukle(std::move(d.bakiyeler));
            // B1Click passes no texts, so a deletion ends quietly after the reload.
            if (oldu.isEmpty()) return;
            // Only an answer of exactly 1 counts as done; 0 or any other value shows olmadi.
            if (d.cevap == 1)
                MesajGoster(oldu, kit::MsgDlgType::Information, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
            else
                MesajGoster(olmadi, kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        },
        duz());
}

void Tbakiyesiparisler::B1Click() {
    if (!grid()->focusedRow(veri)) return;
    // The keys are read before the confirmation and copied into the call, so the call acts on the
    // row that was focused when the action was chosen.
    const int stokno = veri.value(QStringLiteral("STOK_STOKNO")).toInt();
    const int sirano = veri.value(QStringLiteral("SIRANO")).toInt();
    const int stokhar = veri.value(QStringLiteral("STOKHAR_NO")).toInt();
    const double miktar = veri.value(QStringLiteral("MIKTAR")).toDouble();
    const double kalan = veri.value(QStringLiteral("KALAN")).toDouble();
    const QString barkod = veri.text(QStringLiteral("BARKOD"));
    // No is the default button here, so pressing Enter does not delete.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"),
                    kit::MsgDlgType::Confirmation, {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No},
                    kit::MsgDlgBtn::No) != kit::ModalResult::Yes)
        return;
    // BakiyeSil; its answer is not used.
    degistir([=](TServerMethods1Client& c, const TSonucBilgisi& kopya) {
        return c.BakiyeDuzenle(&kopya, stokno, sirano, stokhar, miktar, kalan, barkod);
    });
}

void Tbakiyesiparisler::B2Click() {
    if (!grid()->focusedRow(veri)) return;
    const int stokno = veri.value(QStringLiteral("STOK_STOKNO")).toInt();
    const int sirano = veri.value(QStringLiteral("SIRANO")).toInt();
    const int stokhar = veri.value(QStringLiteral("STOKHAR_NO")).toInt();
    const QString barkod = veri.text(QStringLiteral("BARKOD"));
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"),
                    kit::MsgDlgType::Confirmation, {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No},
                    kit::MsgDlgBtn::Yes) != kit::ModalResult::Yes)
        return;
    // The dialog is filled from veri at its current row, and exec blocks until it closes.
    Tbakiyedegistir pencere(this, veri, bilgi.MusteriTipi());
    if (pencere.exec() != QDialog::Accepted) return;
    // The accepted whole number, for example 12, becomes 12.0 and is sent as both quantity
    // arguments.
    const double q = pencere.yeniBakiye();
    // BakiyeGuncelle
    degistir(
        [=](TServerMethods1Client& c, const TSonucBilgisi& kopya) {
            return c.BakiyeDegistir(&kopya, stokno, sirano, stokhar, q, q, barkod);
        },
        QStringLiteral("Bakiye Değiştirildi !"), QStringLiteral("Bakiye Değiştirilemedi !"));
}

void Tbakiyesiparisler::F1Click() {
    if (!grid()->focusedRow(veri)) return;
    const double miktar = veri.value(QStringLiteral("MIKTAR")).toDouble();
    const int sirano = veri.value(QStringLiteral("SIRANO")).toInt();
    const int stokhar = veri.value(QStringLiteral("STOKHAR_NO")).toInt();
    const QString barkod = veri.text(QStringLiteral("BARKOD"));
    // The dialog starts from the line's unit price and its discount rate.
    Tfiyatdegistir pencere(this, veri.value(QStringLiteral("BIRIMFIYAT")).toDouble(),
                           veri.value(QStringLiteral("INDIRIMORANI1")).toDouble());
    if (pencere.exec() != QDialog::Accepted) return;
    const double d = pencere.iskonto();
    const double p = pencere.fiyat();
    // FiyatGuncelle
    degistir(
        [=](TServerMethods1Client& c, const TSonucBilgisi& kopya) {
            // Unlike B1 and B2, the stock number is sent as 0, and the line's MIKTAR is passed
            // twice, along with the new price p and discount d.
            return c.BakiyeFiyatDegistir(&kopya, 0, sirano, stokhar, miktar, miktar, barkod, p, d);
        },
        QStringLiteral("Fiyat Değiştirildi !"), QStringLiteral("Fiyat Değiştirilemedi !"));
}

void Tbakiyesiparisler::KolonAyarla() {
    const QScreen* ekran = kit::WindowPlacement::screenOf(this);
    // On a screen wider than 1152 pixels the columns share the grid's width by weight; on a screen
    // exactly 1152 wide, a narrower one, or when no screen is found, each column fits its content.
    if (ekran && ekran->geometry().width() > 1152)
        grid()->applyWeightedWidths(grid()->width());
    else
        grid()->applyBestFit();
}

void Tbakiyesiparisler::Goster() {
    fitToScreen();
}

bool Tbakiyesiparisler::eventFilter(QObject* watched, QEvent* event) {
    // Every grid resize refits the columns, because the weighted widths depend on the grid's
    // width.
    if (watched == grid() && event->type() == QEvent::Resize) KolonAyarla();
    return DetailWindow::eventFilter(watched, event);
}

void Tbakiyesiparisler::Ac(RemoteCalls& yol, QWidget* owner, ClientContext& context,
                           const TSonucBilgisi& bilgi, ClientContext::BakiyeAcilis acilis) {
    const int carino = bilgi.CARINO();
    TSonucBilgisi kayit;
    // The record is copied into the callback, so the caller's record may go away before the answer
    // arrives; context is held by reference and must outlive the call.
    kayit.Kopyala(bilgi);
    yol.run<std::unique_ptr<kit::Dataset>>(
        [carino](TServerMethods1Client& c) { return BakiyeVer(c, carino); },
        [owner = QPointer<QWidget>(owner), hasOwner = owner != nullptr, &context, kayit,
         acilis](std::unique_ptr<kit::Dataset> bakiyeler, const CallOutcome& sonuc) {
            // The owner is watched through a QPointer: a null owner given at the start still opens
            // the window, but an owner deleted while the call ran cancels it.
            if (sonuc.failed() || (hasOwner && !owner)) return;
            // Menu opens the Menu layout, and every other opener opens as the customer selection.
            const bool menu = acilis == ClientContext::BakiyeAcilis::Menu;
            Tbakiyesiparisler pencere(owner, context, kayit, menu ? Acilis::Menu : Acilis::MusteriSecimi);
            pencere.BakiyeYukle(std::move(bakiyeler));
            if (menu)
                pencere.Goster();
            else
                pencere.setWindowState(Qt::WindowMaximized);
            // The window lives on this callback's stack: exec runs a nested event loop, and the
            // window is destroyed once it closes.
            pencere.exec();
        },
        duz());
}
