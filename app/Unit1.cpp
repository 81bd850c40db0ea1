#include "app/Unit1.h"

#include "app/CustomerTypeSwitches.h"
#include "app/Deployment.h"
#include "app/girisformu.h"
#include "app/utils.h"
#include "basket/BasketLines.h"
#include "basket/BasketTab.h"
#include "catalogue/StockTab.h"
#include "kit/sys/Platform.h"
#include "kit/tasks/GuiThread.h"
#include "kit/tasks/IAwait.h"
#include "kit/ui/MessageDialog.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QMenu>

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_genelmenu(new QMenu(this))
    , m_sepet(std::make_unique<BasketLines>(bagc, sbilgi, this)) {}

// The tab controllers watch the window's controls and read them through `ui`; they go
// before `ui` and the controls do.
TForm1::~TForm1() {
    delete m_stokSekmesi;
    delete m_sepetSekmesi;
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
    connect(ui->G1, &QAction::triggered, this, &TForm1::G1Click);
    connect(ui->httpwwwdorvexcom1, &QAction::triggered, this, &TForm1::httpwwwdorvexcom1Click);

    auto* sekmeler = ui->sPageControl1;
    sekmeler->setFixedTabSize(QSize(120, 50));
    sekmeler->setCurrentWidget(ui->sstoklistesi);
    m_stokSekmesi = new StockTab(*this, *ui, bagc, sbilgi, *m_sepet);
    m_sepetSekmesi = new BasketTab(*ui, *m_sepet, ui->ssepet);
    connect(sekmeler, &QTabWidget::currentChanged, this, [this] {
        if (ui->sPageControl1->currentWidget() == ui->ssepet) m_sepetSekmesi->ssepetShow();
    });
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
    bagc.setPort(Deployment::current().serverPort);

    if (!GirisYap()) return false;
    KontrolleriKur();
    ui->httpwwwdorvexcom1->setText(Deployment::current().webSiteName);
    MusteriTipiAyarla();

    kit::Async([this] { AnaBilgiAl(); })->Await([this] { emit baslangicBitti(); }, this);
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
    kit::GuiThread::invoke([this] {
        ui->kullanicilbl->setText(sbilgi.ADI());
        ui->cariadilbl->setText(sbilgi.CariAdi());
        ui->saticilbl->setText(sbilgi.SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi.SaticiTelefon() +
                               QStringLiteral(" email: ") + sbilgi.SaticiMail());
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    const int cevap =
        MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), kit::MsgDlgType::Confirmation,
                    {kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No}, kit::MsgDlgBtn::Yes);
    // The window stays as it was unless the process ends here.
    event->ignore();
    if (cevap == kit::ModalResult::Yes) kit::Platform::instance().exitProcess(0);
}

void TForm1::G1Click() {
    close();
}

void TForm1::httpwwwdorvexcom1Click() {
    kit::Platform::instance().shellOpen(Deployment::current().webBase());
    ui->araedit->selectAll();
    ui->araedit->setFocus();
}
