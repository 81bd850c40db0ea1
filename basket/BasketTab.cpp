/*
 * Shows the shared basket dataset in a grid with its totals, an overdue warning and a stale-basket
 * label, and handles the actions on its lines. Server work goes through load<> or call<>: the
 * first lambda runs calls on a TServerMethods1Client, and the second receives its result together
 * with a CallOutcome and applies it to the screen. Any change to the basket reaches sepetDegisti
 * through the watch set in the constructor, which refreshes the count, the totals and the stale
 * label. Sending an order takes three steps: Button1Click fetches the options and a fresh basket,
 * TONAYSIP confirms, and SiparisGonder sends with a fresh key.
 */
#include "basket/BasketTab.h"

#include "basket/BasketTotals.h"
#include "basket/ONAYSIPU.h"
#include "core/BasketLines.h"
#include "core/ClientContext.h"
#include "core/CustomerTypeSwitches.h"
#include "core/OrderLineColumns.h"
#include "core/QuickOrderWindow.h"
#include "core/SearchBar.h"
#include "core/TotalsPanel.h"
#include "core/utils.h"
#include "kit/data/NumberFormat.h"
#include "kit/net/NetError.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/WindowPlacement.h"
#include "server/OrderSubmission.h"
#include "server/proxim.h"
#include "ui_BasketTab.h"

#include <QAction>
#include <QEvent>
#include <QScreen>
#include <QTableView>
#include <QUuid>

BasketTab::BasketTab(std::shared_ptr<ClientContext> context, QWidget* parent)
    : Screen(std::move(context), QStringLiteral("Sepet"), QStringLiteral("gifsepet"), parent)
    , ui(std::make_unique<Ui::SepetSekmesi>()) {
    ui->setupUi(this);
    // Bold 16-pixel Tahoma in red for the warning. lbleski shares the red palette but keeps its
    // own font.
    QFont uyari(QStringLiteral("Tahoma"));
    uyari.setPixelSize(16);
    uyari.setBold(true);
    ui->lbluyarbakiye->setFont(uyari);
    // A long overdue warning wraps instead of widening the window past a narrow screen.
    ui->lbluyarbakiye->setWordWrap(true);
    QPalette kirmizi = ui->lbluyarbakiye->palette();
    kirmizi.setColor(QPalette::WindowText, Qt::red);
    ui->lbluyarbakiye->setPalette(kirmizi);
    ui->lbleski->setPalette(kirmizi);
    // The count, the totals and the notice follow the basket whoever changed it.
    this->context().sepet().izle(this, [this] { sepetDegisti(); });

    kolonlariKur();
    // The grid shows the context's dataset, and the load registration is what leads to afterLoad.
    grid()->setDataset(&sepet());
    addLoadGrid(grid(), &sepet());

    kit::onUserAction(grid()->addPopupAction("Deitir1", QStringLiteral("Satır Değiştir")),
                      &QAction::triggered, this, &BasketTab::Deitir1Click);
    grid()->addPopupSeparator();
    kit::onUserAction(grid()->addPopupAction("SatrSil1", QStringLiteral("Satır Sil")), &QAction::triggered,
                      this, &BasketTab::SatrSil1Click);
    grid()->addPopupSeparator();
    kit::onUserAction(grid()->addPopupAction("HepsiniSil1", QStringLiteral("Hepsini Sil")),
                      &QAction::triggered, this, &BasketTab::HepsiniSil1Click);
    // A double-click goes to the same handler as "Satır Değiştir", so double-clicking the "Seç"
    // column toggles the selection.
    kit::onUserAction(grid(), &kit::DataGrid::cellDoubleClicked, this, &BasketTab::Deitir1Click);
    kit::onUserAction(ui->Button4, &QPushButton::clicked, this, &BasketTab::Button4Click);
    kit::onUserAction(ui->Button5, &QPushButton::clicked, this, &BasketTab::Button5Click);
    kit::onUserAction(ui->HizliSiparis, &QPushButton::clicked, this, &BasketTab::HizliSiparisClick);
    kit::onUserAction(ui->Button2, &QPushButton::clicked, this, &BasketTab::Button2Click);
    kit::onUserAction(ui->Button1, &QPushButton::clicked, this, &BasketTab::Button1Click);
    // Lets eventFilter refit the columns whenever the grid is resized.
    grid()->installEventFilter(this);
    connect(grid(), &kit::DataGrid::columnsChosen, this, &BasketTab::SepetKolonAyarla);
}

BasketTab::~BasketTab() = default;

// On a low screen "Gönder" is as high as "Excel Kaydet", its row closes up and the totals
// (where shown) fold into three rows: the list keeps three rows.
void BasketTab::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    // Example: at a height of 350, Button1 is at least 36 high and the bottom row's top and bottom
    // margins are 2. At 360 or more it is 48 with the style's margins.
    constexpr int kAlcak = 360, kGonder = 48, kAlcakGonder = 36;
    const bool alcak = height() < kAlcak;
    ui->Button1->setMinimumHeight(alcak ? kAlcakGonder : kGonder);
    const int bosluk = alcak ? 2 : -1; // -1: the style's
    ui->altDuzen->setContentsMargins(-1, bosluk, -1, bosluk);
    TotalsPanel::foldPairs(ui->toplamlar, alcak);
}

kit::DataGrid* BasketTab::grid() const {
    return ui->cxGrid2;
}

kit::Dataset& BasketTab::sepet() const {
    return context().sepet().sepet;
}

void BasketTab::kolonlariKur() {
    QList<kit::GridColumn> kolonlar = OrderLineColumns::of(OrderLineColumns::Window::Basket);
    // The window's column set is trimmed by the customer type before the grid gets it.
    CustomerTypeSwitches::apply(kolonlar, CustomerTypeSwitches::Grid::Sepet,
                                context().sbilgi().MusteriTipi());
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    // The footer counts the lines by VERILISTARIHI and sums quantity and net amount.
    g.setSummaries({{QStringLiteral("VERILISTARIHI"), kit::GridRows::Summary::Count},
                    {QStringLiteral("MIKTAR"), kit::GridRows::Summary::Sum},
                    {QStringLiteral("NETTUTAR"), kit::GridRows::Summary::Sum}});
    g.setRowSelect(false);
    g.setFocusRectVisible(false);
    g.setRowHeight(60);
    g.setHeaderHeight(40);
}

void BasketTab::shown() {
    ssepetShow();
}

// SepetGetir with the overdue warning (CariBakiyeUyariBak) on the same connection: one
// round when the server cannot be reached. The warning is no message when it cannot be had.
void BasketTab::ssepetShow() {
    // Cleared first, so no earlier warning stays on screen while the load runs or after it fails.
    ui->lbluyarbakiye->clear();
    struct Yuklenen {
        BasketLines::Paket sepet;
        QString uyari;
    };
    const int carino = context().sbilgi().CARINO();
    load<Yuklenen>(
        [carino](TServerMethods1Client& istemci) {
            // Both calls run in one worker on the same client, so an unreachable server costs one
            // round.
            Yuklenen y;
            y.sepet = BasketLines::SepetVer(istemci, carino);
            y.uyari = CariBakiyeUyariBak(istemci, carino);
            return y;
        },
        [this](Yuklenen y, const CallOutcome& sonuc) {
            // The basket keeps what it held when the load failed, and a basket reloaded since
            // this load was asked is newer than its reply.
            if (!sonuc.failed()) {
                context().sepet().Yukle(std::move(y.sepet));
                ui->lbluyarbakiye->setText(y.uyari);
            } else if (!sonuc.dropped() && sepet().isActive()) {
                context().sepet().eskidi();
            }
            // Runs on every outcome, so the count, the totals and the stale label match whatever
            // the basket holds now.
            sepetDegisti();
        });
}

void BasketTab::sepetDegisti() {
    // An inactive basket counts as 0 lines.
    setCount(sepet().isActive() ? sepet().recordCount() : 0);
    SepetToplamlari();
    ui->lbleski->setVisible(context().sepet().eskiOlabilir());
}

void BasketTab::afterLoad(bool) {
    SepetKolonAyarla();
    emit yuklendi();
}

QString BasketTab::CariBakiyeUyariBak(TServerMethods1Client& istemci, int carino) {
    try {
        return istemci.CariVadeGunGecmismiBul(carino);
    } catch (const std::exception&) {
        // The empty text clears the warning label in ssepetShow.
        return {}; // no warning rather than a message
    }
}

void BasketTab::SepetToplamlari() {
    const OrderSum t = BasketTotals::of(sepet());
    const auto yaz = [](QLabel* label, double value) {
        label->setText(kit::NumberFormat::format(value, u"#,###,##0.00"));
    };
    yaz(ui->aratoplaml, t.toplam);
    yaz(ui->indiriml, t.indirim);
    yaz(ui->vergil, t.vergi);
    yaz(ui->nettutarl, t.net);
    yaz(ui->geneltoplaml, t.genel);
}

// The lines' selections, all on one connection. A selection that did not reach the server
// stays changed here.
void BasketTab::SecimKaydet(const QList<std::pair<int, int>>& secimler) {
    call<int>(
        [secimler](TServerMethods1Client& istemci) {
            for (const auto& [sirano, secim] : secimler) {
                try {
                    istemci.SepetSecimGuncelle(sirano, secim);
                } catch (const kit::NetError& e) {
                    // A Remote error skips only that line. Any other error leaves the loop, so the
                    // remaining selections are not sent.
                    if (e.kind() != kit::NetError::Kind::Remote) throw; // the line is gone: the rest too
                }
            }
            return 0;
        },
        [](int, const CallOutcome&) {});
}

void BasketTab::hepsiniIsaretle(int secim) {
    kit::Dataset& s = sepet();
    QList<std::pair<int, int>> secimler;
    if (s.isActive()) {
        // Every line is marked and posted locally, and the cursor ends past the last line. An
        // empty or inactive basket makes no server call.
        for (s.first(); !s.eof(); s.next()) {
            s.edit();
            s.setValue(QStringLiteral("SEC"), secim);
            s.post();
            secimler.append({s.value(QStringLiteral("SIRANO")).toInt(), secim});
        }
    }
    SepetToplamlari();
    if (!secimler.isEmpty()) SecimKaydet(secimler);
    SearchBar* bar = context().searchBar();
    // Focus goes back to the search bar only when the bar exists and is enabled.
    if (bar && bar->isEnabled()) bar->focus();
}

void BasketTab::Button4Click() {
    hepsiniIsaretle(1);
}

void BasketTab::Button5Click() {
    hepsiniIsaretle(0);
}

bool BasketTab::odaktakiSatir() {
    kit::Dataset& s = sepet();
    if (!grid()->focusedRow(s)) return false;
    // Returns false when no row is focused or its SIRANO cannot be found. Otherwise the cursor
    // sits on that line.
    return s.locate(QStringLiteral("SIRANO"), s.value(QStringLiteral("SIRANO")));
}

void BasketTab::Deitir1Click() {
    if (!odaktakiSatir()) return;
    kit::Dataset& s = sepet();
    const int sirano = s.value(QStringLiteral("SIRANO")).toInt();
    const QModelIndex odak = grid()->view()->currentIndex();
    const QString baslik = grid()->view()->model()->headerData(odak.column(), Qt::Horizontal).toString();
    // Only the "Seç" column toggles the selection; any other column opens the line editor.
    if (baslik != QStringLiteral("Seç")) {
        context().sepet().SepetSatirDuzenle(calls(), sirano);
        return;
    }
    // A SEC of 0 becomes 1, and any other value becomes 0.
    const int yeni = s.value(QStringLiteral("SEC")).toInt() == 0 ? 1 : 0;
    s.edit();
    s.setValue(QStringLiteral("SEC"), yeni);
    s.post();
    // The toggle is saved and the totals recomputed without reloading the basket.
    SecimKaydet({{sirano, yeni}});
    SepetToplamlari();
}

void BasketTab::SatrSil1Click() {
    if (!odaktakiSatir()) return;
    kit::Dataset& s = sepet();
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), kit::MsgDlgType::Confirmation,
                    {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No}, kit::MsgDlgBtn::No) != kit::ModalResult::Yes)
        return;
    // The worker gets its own copy of the login details.
    const TSonucBilgisi kopya = context().kopya();
    const int sirano = s.value(QStringLiteral("SIRANO")).toInt();
    // The server receives a "barcode-name" description with the deletion.
    const QString aciklama =
        s.text(QStringLiteral("BARKOD")) + QLatin1Char('-') + s.text(QStringLiteral("STOKADI"));
    call<BasketLines::Yenilenen>(
        [kopya, sirano, aciklama](TServerMethods1Client& istemci) {
            istemci.SepetSatirSil(&kopya, sirano, aciklama);
            return BasketLines::SepetYenile(istemci, kopya.CARINO());
        },
        [this](BasketLines::Yenilenen yenilenen, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            // The message appears only when Yukle reports the reloaded basket as taken.
            if (!context().sepet().Yukle(std::move(yenilenen))) return;
            MesajGoster(QStringLiteral("Satır silindi !"), kit::MsgDlgType::Information, {kit::MsgDlgBtn::OK},
                        kit::MsgDlgBtn::OK);
        });
}

void BasketTab::HizliSiparisClick() {
    QuickOrderWindow window(this, context());
    window.exec();
    // The basket is reloaded only when the window added at least one line.
    if (window.eklenen() > 0) ssepetShow(); // the totals and the count with the new lines
}

void BasketTab::HepsiniSil1Click() {
    kit::Dataset& s = sepet();
    // An inactive or empty basket asks nothing.
    if (!s.isActive() || s.isEmpty()) return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), kit::MsgDlgType::Confirmation,
                    {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No}, kit::MsgDlgBtn::No) != kit::ModalResult::Yes)
        return;
    const TSonucBilgisi kopya = context().kopya();
    call<BasketLines::Yenilenen>(
        [kopya](TServerMethods1Client& istemci) {
            istemci.SepetHepsiniSil(&kopya);
            return BasketLines::SepetYenile(istemci, kopya.CARINO());
        },
        [this](BasketLines::Yenilenen yenilenen, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            // Unlike a line deletion, the message comes before the reload, and the reload's result
            // is not checked.
            MesajGoster(QStringLiteral("Sepet Silindi !"), kit::MsgDlgType::Information, {kit::MsgDlgBtn::OK},
                        kit::MsgDlgBtn::OK);
            context().sepet().Yukle(std::move(yenilenen));
        });
}

void BasketTab::Button1Click() {
    // A local check avoids a server round when nothing is selected. The fresh basket is checked
    // again below, because the server's selections may differ.
    if (!SecimVarmi(sepet())) {
        MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK},
                    kit::MsgDlgBtn::OK);
        return;
    }
    // The confirmation's choices and the basket as the server holds it now: the figure the
    // dealer confirms is the one the order will be saved at, whatever this grid last showed.
    struct Hazirlik {
        TONAYSIP::Secenekler secenekler;
        BasketLines::Paket sepet;
    };
    const int carino = context().sbilgi().CARINO();
    call<Hazirlik>(
        [carino](TServerMethods1Client& istemci) {
            Hazirlik h;
            h.secenekler = TONAYSIP::SecenekleriVer(istemci);
            h.sepet = BasketLines::SepetVer(istemci, carino);
            return h;
        },
        [this](Hazirlik h, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            context().sepet().Yukle(std::move(h.sepet));
            if (!SecimVarmi(sepet())) {
                MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), kit::MsgDlgType::Warning,
                            {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
                return;
            }
            // The total from the fresh basket travels with the order as onayliTutar.
            const OrderSum toplam = BasketTotals::of(sepet());
            // The dialog shows the current texts of the warning and grand-total labels.
            TONAYSIP onay(window(), context(), ui->lbluyarbakiye->text(), ui->geneltoplaml->text(),
                          h.secenekler);
            if (onay.exec() != QDialog::Accepted) return;
            SiparisGonder(onay.KN, onay.kt, onay.aciklama(), onay.td, toplam.genel);
        });
}

// A lost answer is settled by sending the order again with its key: reported as sent only
// when the server holds it. The basket is reloaded after a stored order, and after a
// refusal (the prices changed since the confirmation) so the dealer sees the new figures.
void BasketTab::SiparisGonder(int kargoFirma, int kargoTuru, const QString& mesaj, int teslim,
                              std::optional<double> onayliTutar) {
    const TSonucBilgisi kopya = context().kopya();
    // The key is made once per SiparisGonder call and travels with this order to
    // OrderSubmission::send.
    const OrderSubmission::Order siparis{
        kopya.CARINO(), teslim,     kargoTuru,   mesaj,
        kopya.Sirano(), kargoFirma, onayliTutar, QUuid::createUuid().toString(QUuid::WithoutBraces)};
    struct Gonderim {
        bool gonderildi = false;
        BasketLines::Yenilenen sepet;
    };
    call<Gonderim>(
        [kopya, siparis](TServerMethods1Client& istemci) {
            Gonderim g;
            g.gonderildi = OrderSubmission::send(istemci.connection(), kopya, siparis);
            // The basket is reloaded in the same worker whether or not the order was stored.
            g.sepet = BasketLines::SepetYenile(istemci, kopya.CARINO());
            return g;
        },
        [this](Gonderim g, const CallOutcome& sonuc) {
            if (sonuc.failed()) {
                // A refusal reloads the basket with its warning, and any other failure changes
                // nothing.
                if (sonuc.refused) ssepetShow();
                return;
            }
            if (!g.gonderildi) {
                MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), kit::MsgDlgType::Error,
                            {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
            } else {
                MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), kit::MsgDlgType::Information,
                            {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
            }
            context().sepet().Yukle(std::move(g.sepet));
            // Other screens are told of new counts only when the order was stored.
            if (g.gonderildi) emit context().sayilarDegisti();
        });
}

void BasketTab::Button2Click() {
    grid()->exportExcel();
}

void BasketTab::SepetKolonAyarla() {
    // A disabled grid keeps its widths.
    if (!grid()->isEnabled()) return;
    const QScreen* ekran = kit::WindowPlacement::screenOf(this);
    // On a wide screen the columns share the grid's width by weight. Otherwise each column fits
    // its content.
    if (ekran && kit::DataGrid::isWide(ekran->geometry().width()))
        grid()->applyWeightedWidths(grid()->width());
    else
        grid()->applyBestFit();
}

bool BasketTab::eventFilter(QObject* watched, QEvent* event) {
    // Resizes of the grid refit the columns, and the event still goes on to Screen's filter.
    if (watched == grid() && event->type() == QEvent::Resize) SepetKolonAyarla();
    return Screen::eventFilter(watched, event);
}
