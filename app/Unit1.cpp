#include "app/Unit1.h"

#include "account/OrdersTab.h"
#include "account/PaymentTab.h"
#include "account/StatementTab.h"
#include "app/WindowOpeners.h"
#include "app/girisformu.h"
#include "balances/BalancesTab.h"
#include "balances/bakiyesiparisleru.h"
#include "basket/BasketTab.h"
#include "catalogue/CampaignStockTab.h"
#include "catalogue/NewStockTab.h"
#include "catalogue/StockTab.h"
#include "core/ClientContext.h"
#include "core/CustomerTypeSwitches.h"
#include "core/Deployment.h"
#include "core/RemoteCalls.h"
#include "core/SearchBar.h"
#include "core/utils.h"
#include "kit/sys/Platform.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/CountTabBar.h"
#include "kit/ui/MessageDialog.h"
#include "promotions/AnnouncementsTab.h"
#include "promotions/PromotionLoaders.h"
#include "promotions/acilisreklamu.h"
#include "requests/kullanicikayitu.h"
#include "requests/mailformu.h"
#include "salesrep/raporformu.h"
#include "salesrep/seccariu.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kEnDarSekme = 80; // pixels: the widest caption word of the tabs, a little room beside
// A window lower than this has a lower header: the lists keep three rows on a 600 pixel screen.
constexpr int kAlcakPencere = 650;
constexpr int kBaslik = 100, kAlcakBaslik = 64; // the header's height
const QSize kLogo(240, 80), kAlcakLogo(180, 60);
} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_genelmenu(new QMenu(this)) {}

TForm1::~TForm1() {
    // The frame's calls go before the loaders and the context their completions use.
    delete m_calls;
}

// The window's controls, built once the login is through: the login window comes up
// sooner, and nobody sees this window before.
void TForm1::KontrolleriKur() {
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/kelvar/kelvar.svg")));
    ui->Image1->setPixmap(QIcon(QStringLiteral(":/kelvar/logo.svg")).pixmap(QSize(240, 80)));
    ui->Image2->setPixmap(QIcon(QStringLiteral(":/kelvar/ara.svg")).pixmap(QSize(24, 24)));
    const char* durumlar[] = {"durum_var",  "durum_telefon", "durum_yolda", "durum_tedarik",
                              "durum_ozel", "durum_yok",     "durum_kritik"};
    const QList<QLabel*> resimler = {ui->durumresim1, ui->durumresim2, ui->durumresim3, ui->durumresim4,
                                     ui->durumresim5, ui->durumresim6, ui->durumresim7};
    for (int i = 0; i < resimler.size(); ++i)
        resimler[i]->setPixmap(
            QIcon(QStringLiteral(":/kelvar/%1.svg").arg(QLatin1String(durumlar[i]))).pixmap(QSize(16, 16)));

    // The banners never widen the window: on a narrow screen they are cut at the right. The
    // header's labels neither (they end in "…"), but they keep their text before the banner
    // keeps its width.
    for (QLabel* label : {static_cast<QLabel*>(ui->GifResim1), static_cast<QLabel*>(ui->RxGIFAnimator2)})
        label->setMinimumWidth(1); // not 0: that would fall back to the whole picture
    m_bannerWidth = ui->GifResim1->maximumWidth();
    ui->Panel1->installEventFilter(this);
    ui->Label10->setMinimumWidth(1); // the legend's title: DurumSigdir shows it whole or not at all
    ui->Panel3->installEventFilter(this);
    ui->centralwidget->installEventFilter(this);
    ui->RxGIFAnimator2->setAlignment(Qt::AlignCenter);

    m_genelmenu->addAction(ui->M1);
    m_genelmenu->addSeparator();
    m_genelmenu->addAction(ui->N4);
    m_genelmenu->addSeparator();
    m_genelmenu->addAction(ui->httpwwwdorvexcom1);
    m_genelmenu->addSeparator();
    m_genelmenu->addAction(ui->G1);
    m_genelmenu->addSeparator();
    m_genelmenu->addAction(ui->R1);
    ui->R1->setVisible(false);
    ui->Button3->setMenu(m_genelmenu);
    connect(ui->Button3, &QToolButton::clicked, ui->Button3, &QToolButton::showMenu);
    kit::onUserAction(ui->G1, &QAction::triggered, this, &TForm1::G1Click);
    kit::onUserAction(ui->httpwwwdorvexcom1, &QAction::triggered, this, &TForm1::httpwwwdorvexcom1Click);
    kit::onUserAction(ui->M1, &QAction::triggered, this, &TForm1::M1Click);
    kit::onUserAction(ui->N4, &QAction::triggered, this, &TForm1::N4Click);

    m_context = std::make_shared<ClientContext>(bagc, sbilgi, this);
    m_context->setSearchBar(new SearchBar(ui->araedit, ui->SpeedButton2, ui->SpeedButton1, this));
    // The frame's own calls (the start-up, the windows it opens) turn their indicator beside
    // the screens' ones; Esc stops what the tab in front and the frame wait for.
    m_calls = new RemoteCalls(this, *m_context);
    auto* mesgul = new kit::BusyIndicator(this);
    mesgul->setObjectName(QStringLiteral("gifcerceve"));
    mesgul->setFixedSize(28, 28);
    mesgul->hide();
    ui->mesgulGostergeleri->addWidget(mesgul);
    m_calls->setBusyIndicator(mesgul);
    auto* birak = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(birak, &QShortcut::activated, this, &TForm1::beklemeyiBirak);
    connect(m_context.get(), &ClientContext::screenRequested, this, &TForm1::showScreen);
    m_context->stokListesiniGoster = [this] { ui->sPageControl1->setCurrentWidget(ui->sstoklistesi); };

    ui->sPageControl1->setFixedTabSize(QSize(120, 50));
    // On a narrow screen the tabs narrow to stay in one row: a second row would take the
    // lists 50 pixels.
    ui->sPageControl1->countTabBar()->setNarrowestTabWidth(kEnDarSekme);
    ui->sPageControl1->setCurrentWidget(ui->sstoklistesi);
    placeScreen(ui->sstoklistesi, new StockTab(m_context));
    placeScreen(ui->ssepet, new BasketTab(m_context));
    placeScreen(ui->syeniler, new NewStockTab(m_context));
    placeScreen(ui->skampanyali, new CampaignStockTab(m_context));
    placeScreen(ui->sonceki, new OrdersTab(m_context));
    placeScreen(ui->sccariekstre, new StatementTab(m_context));
    placeScreen(ui->sTabbakiyeler, new BalancesTab(m_context));
    placeScreen(ui->sTabSheetduyuru, new AnnouncementsTab(m_context));
    placeScreen(ui->ss, new PaymentTab(m_context));
    WindowOpeners::install(*m_context);
    m_context->sayfaGoster = [this](ClientContext::Sayfa sayfa) {
        ui->sPageControl1->setCurrentWidget(sayfa == ClientContext::Sayfa::Kampanyali ? ui->skampanyali
                                                                                      : ui->syeniler);
    };
    m_context->stokAra = [this](const QString& metin) {
        ui->araedit->setText(metin);
        findChild<StockTab*>()->SpeedButton2Click();
    };
    kit::onUserAction(ui->musteritus, &QPushButton::clicked, this, &TForm1::musteritusClick);
    kit::onUserAction(ui->R1, &QAction::triggered, this, [this] { Traporform::Goster(this, *m_context); });
}

void TForm1::placeScreen(QWidget* page, Screen* screen) {
    auto* duzen = new QVBoxLayout(page);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(screen);
    ui->mesgulGostergeleri->addWidget(screen->busyIndicator());
    connect(screen, &Screen::captionChanged, this, [this, page](const QString& caption) {
        ui->sPageControl1->setTabText(ui->sPageControl1->indexOf(page), caption);
    });
}

void TForm1::showScreen(QWidget* screen) {
    for (int i = 0; i < ui->sPageControl1->count(); ++i) {
        if (ui->sPageControl1->widget(i)->isAncestorOf(screen)) {
            if (ui->sPageControl1->currentIndex() != i) ui->sPageControl1->setCurrentIndex(i);
            return;
        }
    }
}

bool TForm1::FormCreate() {
    _acilisadet = 0;
    QApplication::setApplicationName(QStringLiteral("Kelvar Otomotiv B2B"));
    setWindowTitle(QStringLiteral("Kelvar Otomotiv B2B Programı"));

    sbilgi = TSonucBilgisi();
    sbilgi.setBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi.setBilgisayarKullanici(KullaniciAdiAl());
    sbilgi.setIcip(YerelIpAl());
    sbilgi.setBILGISAYARID(BilgisayarIdAl());

    bagc.setHostName(SunucuAdi);
    Deployment::current().configure(bagc);

    if (!GirisYap()) return false;
    KontrolleriKur();
    ui->httpwwwdorvexcom1->setText(Deployment::current().webSiteName);
    MusteriTipiAyarla();

    // The start-up task: the header, then what the distributor puts around the window; the
    // opening advertisements once it is all done.
    PromotionLoaders::Yerler yerler;
    yerler.GifResim1 = ui->GifResim1;
    yerler.RxGIFAnimator2 = ui->RxGIFAnimator2;
    yerler.RealTimeMarquee1 = ui->RealTimeMarquee1;
    yerler.Panel5 = ui->Panel5;
    yerler.kayanyazi = ui->kayanyazi;
    yerler.baslikYaz = [this](const char* sayfa, const QString& baslik) {
        if (auto* page = findChild<QWidget*>(QString::fromLatin1(sayfa)))
            ui->sPageControl1->setTabText(ui->sPageControl1->indexOf(page), baslik);
    };
    m_yukleyiciler = std::make_unique<PromotionLoaders>(m_context, std::move(yerler));
    _acilisadet = 0;
    AnaBilgiAl();
    connect(m_calls, &RemoteCalls::finished, this, [this](const QString& kind) {
        if (kind == QStringLiteral("baslangic")) emit baslangicBitti();
    });
    connect(m_context.get(), &ClientContext::sayilarDegisti, this,
            [this] { m_yukleyiciler->rozetler(*m_calls); });
    m_yukleyiciler->hepsi(*m_calls, [this](int adet) {
        _acilisadet = adet;
        AcilisReklamGoster();
    });
    ui->araedit->setFocus();
    return true;
}

bool TForm1::GirisYap() {
    {
        Tgirisform giris(bagc, sbilgi);
        if (giris.exec() != QDialog::Accepted) {
            kit::Platform::instance().exitProcess(0);
            return false;
        }
    }
    if (sbilgi.Disip().trimmed().isEmpty()) {
        kit::Platform::instance().exitProcess(0);
        return false;
    }
    return true;
}

void TForm1::MusteriTipiAyarla() {
    const int tip = sbilgi.MusteriTipi();
    ui->musteritus->setVisible(CustomerTypeSwitches::showsMusteriTus(tip));
    ui->R1->setVisible(CustomerTypeSwitches::showsRaporlar(tip));
    const int kampanyali = ui->sPageControl1->indexOf(ui->skampanyali);
    ui->sPageControl1->setTabVisible(kampanyali, CustomerTypeSwitches::showsKampanyaliTab(tip));
}

void TForm1::AnaBilgiAl() {
    BaslikYaz();
}

void TForm1::BaslikYaz() {
    ui->kullanicilbl->setText(sbilgi.ADI());
    ui->cariadilbl->setText(sbilgi.CariAdi());
    ui->saticilbl->setText(sbilgi.SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi.SaticiTelefon() +
                           QStringLiteral(" email: ") + sbilgi.SaticiMail());
    BaslikSigdir();
}

// The header banner gets the width the rest of the header row leaves, the labels' whole
// texts counted, up to its designed width, and none when that is under a third of it: a
// layout would take the shortfall of a narrow window from the labels and the banner alike,
// and cut the customer's name.
void TForm1::BaslikSigdir() {
    ui->etiketler->invalidate(); // a label's new text is not in the block's kept size yet
    const QBoxLayout* row = ui->Panel1Layout;
    const QMargins margins = row->contentsMargins();
    int rest = margins.left() + margins.right();
    int shown = 1; // the banner, counted while its loader has it hidden: it is shown later as it is
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (item->widget() == ui->GifResim1 || item->isEmpty()) continue; // a spacer is empty
        rest += item->sizeHint().width();
        ++shown;
    }
    rest += row->spacing() * (shown - 1); // the layout puts spacing between shown items only
    int room = std::min(ui->Panel1->width() - rest, m_bannerWidth);
    if (room < m_bannerWidth / 3 || m_alcakBaslik) room = 0; // no sliver of a picture
    ui->GifResim1->setMinimumWidth(std::min(room, 1));
    ui->GifResim1->setMaximumWidth(room);
}

// A low window has a low header: the logo smaller, the banner (as high as the full header)
// left out; the user, customer and representative lines fit either.
void TForm1::BaslikYuksekligi() {
    const bool alcak = ui->centralwidget->height() < kAlcakPencere;
    if (alcak == m_alcakBaslik && ui->Panel1->height() == (alcak ? kAlcakBaslik : kBaslik)) return;
    m_alcakBaslik = alcak;
    ui->Panel1->setFixedHeight(alcak ? kAlcakBaslik : kBaslik);
    const QSize logo = alcak ? kAlcakLogo : kLogo;
    ui->Image1->setFixedSize(logo);
    ui->Image1->setPixmap(QIcon(QStringLiteral(":/kelvar/logo.svg")).pixmap(logo));
    BaslikSigdir();
}

// The legend's pictures and their texts stay whole; the title before them goes when they
// do not all fit, and the legend never widens the window.
void TForm1::DurumSigdir() {
    const QBoxLayout* row = ui->Panel3Layout;
    const QMargins margins = row->contentsMargins();
    int need = margins.left() + margins.right();
    int items = 0;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (!w) continue; // the spacer at the end
        need += w->sizeHint().width();
        ++items;
    }
    need += row->spacing() * (items - 1);
    ui->Label10->setVisible(ui->Panel3->width() >= need);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Panel1 && event->type() == QEvent::Resize) BaslikSigdir();
    if (watched == ui->Panel3 && event->type() == QEvent::Resize) DurumSigdir();
    if (watched == ui->centralwidget && event->type() == QEvent::Resize) BaslikYuksekligi();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The window stays as it was unless the process ends here.
    event->ignore();
    kit::runUserAction([] {
        const int cevap =
            MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), kit::MsgDlgType::Confirmation,
                        {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No}, kit::MsgDlgBtn::Yes);
        if (cevap == kit::ModalResult::Yes) kit::Platform::instance().exitProcess(0);
    });
}

void TForm1::AcilisReklamGoster() {
    kit::runUserAction([this] { Tacilisreklam::Goster(this, *m_context, _acilisadet); });
}

void TForm1::musteritusClick() {
    CariDegistir();
}

// Another customer to act for. Whatever the window's answer, the frame shows the login
// record as it now is: the header, the basket, an empty stock list. A window that could not
// open (its failure reported) changes nothing.
void TForm1::CariDegistir() {
    Tseccari::Ac(*m_calls, this, *m_context, sbilgi, [this](int sonuc) {
        if (sonuc >= 0) CariDegisti();
    });
}

void TForm1::CariDegisti() {
    m_context->setSbilgi(sbilgi);
    BaslikYaz();
    findChild<BasketTab*>()->ssepetShow();
    m_yukleyiciler->rozetler(*m_calls);
    auto* stok = findChild<StockTab*>();
    stok->CariDegisti();
    if (ui->sPageControl1->currentWidget() != ui->sstoklistesi)
        ui->sPageControl1->setCurrentWidget(ui->sstoklistesi);
    if (SearchBar* bar = m_context->searchBar()) bar->focus();
}

void TForm1::G1Click() {
    close();
}

void TForm1::M1Click() {
    Tmailform::Goster(this, *m_context);
}

void TForm1::N4Click() {
    Tkullanicikayit::Goster(*m_calls, this, *m_context);
}

void TForm1::beklemeyiBirak() {
    if (auto* screen = qobject_cast<Screen*>(ui->sPageControl1->currentWidget()->findChild<Screen*>()))
        screen->cancelCalls();
    m_calls->cancel();
}

void TForm1::httpwwwdorvexcom1Click() {
    kit::Platform::instance().shellOpen(Deployment::current().webBase());
    if (SearchBar* bar = m_context->searchBar()) bar->focus();
}
