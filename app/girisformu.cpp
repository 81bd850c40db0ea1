#include "app/girisformu.h"

#include "app/LoginDecision.h"
#include "app/PublicAddress.h"
#include "app/WindowOpeners.h"
#include "app/dosyaindiru.h"
#include "app/formistekyeniu.h"
#include "core/ClientContext.h"
#include "core/Deployment.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/net/Connection.h"
#include "kit/sys/IniFile.h"
#include "kit/sys/Platform.h"
#include "kit/tasks/GuiThread.h"
#include "kit/tasks/IAwait.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BrowserView.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/SvgPicture.h"
#include "kit/ui/WindowPlacement.h"
#include "salesrep/seccariu.h"
#include "server/proxim.h"
#include "ui_girisformu.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QUrl>
#include <QtConcurrent>

namespace {
const QString kBolum = QStringLiteral("kullanici");
const QString kHataliGiris = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");
} // namespace

Tgirisform::Tgirisform(kit::Connection& bagim_, TSonucBilgisi& Bilgim_, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Tgirisform>())
    , bagim(bagim_)
    , Bilgim(Bilgim_)
    , m_calls(new RemoteCalls(this, [this] { return bagim.CloneConnection(); })) {
    // The artwork is drawn on a worker while the controls are built.
    const qreal oran = devicePixelRatioF();
    QFuture<QImage> arkaPlan = QtConcurrent::run([oran] {
        return kit::SvgPicture::image(QStringLiteral(":/kelvar/giris_arka.svg"), QSize(368, 550), oran);
    });
    // The window's font before its controls exist, so they are measured once, in it.
    QFont yazi(QStringLiteral("Tahoma"));
    yazi.setPixelSize(13);
    yazi.setBold(true);
    setFont(yazi);
    ui->setupUi(this);
    yazi.setPixelSize(11);
    yazi.setBold(false);
    ui->RxLabel1->setFont(yazi);
    // A window of its own with a taskbar button: the main window is not shown yet.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(
        kit::SvgPicture::pixmap(QStringLiteral(":/kelvar/kelvar.svg"), QSize(64, 64), devicePixelRatioF())));
    ui->Image1->setPixmap(QPixmap::fromImage(arkaPlan.result()));
    ui->RxLabel1->setText(Deployment::current().firmAddress);
    // White captions on the artwork (a palette, not a style sheet: style sheets cost the
    // window's start several milliseconds); the check box keeps its dark check mark.
    QPalette beyaz = palette();
    beyaz.setColor(QPalette::WindowText, Qt::white);
    for (QWidget* etiket : {static_cast<QWidget*>(ui->Label1), static_cast<QWidget*>(ui->Label2),
                            static_cast<QWidget*>(ui->RxLabel1), static_cast<QWidget*>(ui->benihatirla),
                            static_cast<QWidget*>(ui->baglantiDurumu)})
        etiket->setPalette(beyaz);
    ui->baglantiDurumu->setFont(yazi);
    ui->Button1->setFocus(); // "Giriş" comes first: Enter logs in with the remembered name
    ui->adi->installEventFilter(this);
    ui->sifre->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &Tgirisform::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &Tgirisform::Button2Click);
    // The server call's attempts are counted under the buttons; Esc or the turning
    // indicator stops waiting for the address or the server.
    m_calls->setBusyIndicator(ui->RxGIFAnimator1);
    connect(m_calls, &RemoteCalls::attemptFailed, this, [this](int deneme, const QString&) {
        durumYaz(QStringLiteral("Sunucuya bağlanılamadı: deneme %1 / %2 · Esc ile bırakın")
                     .arg(deneme)
                     .arg(kBaglantiDenemesi));
    });
    auto* birak = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(birak, &QShortcut::activated, this, &Tgirisform::beklemeyiBirak);
    connect(ui->RxGIFAnimator1, &kit::BusyIndicator::cancelRequested, this, &Tgirisform::beklemeyiBirak);
    kit::WindowPlacement::centre(this, size(), nullptr);

    // FormCreate: the server addresses, this workstation's identifier, the remembered login.
    SunucuAdi = Deployment::current().serverHost;
    ResimAdresi = Deployment::current().pictureBase();
    m_idsi = BilgisayarIdAl();
    AyarOku();
}

Tgirisform::~Tgirisform() {
    if (m_bekleme) *m_bekleme = true;
}

QString Tgirisform::AyarDosyasi() {
    return AyarKlasoru() + QStringLiteral("/ayar.ini");
}

void Tgirisform::AyarOku() {
    const kit::IniFile ayar(AyarDosyasi());
    if (!ayar.exists()) return;
    ui->benihatirla->setChecked(ayar.readBool(kBolum, QStringLiteral("hatırla"), true));
    if (ui->benihatirla->isChecked()) {
        ui->adi->setText(ayar.readString(kBolum, QStringLiteral("isim")));
        ui->sifre->setText(ayar.readString(kBolum, QStringLiteral("sifre")));
    }
}

void Tgirisform::AyarYaz() {
    kit::IniFile ayar(AyarDosyasi());
    ayar.writeString(kBolum, QStringLiteral("isim"), ui->adi->text());
    ayar.writeString(kBolum, QStringLiteral("sifre"), ui->sifre->text());
    ayar.writeBool(kBolum, QStringLiteral("hatırla"), ui->benihatirla->isChecked());
    // A settings file that cannot be written only loses the remembered login.
    ayar.save();
}

bool Tgirisform::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ui->adi) return adiKeyDown();
            if (watched == ui->sifre) return sifreKeyDown();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Tgirisform::adiKeyDown() {
    if (ui->adi->text().trimmed().isEmpty()) {
        UyariKutusu(QStringLiteral("Lütfen kullanıcı adını giriniz !"));
        ui->adi->selectAll();
        ui->adi->setFocus();
        return true;
    }
    ui->sifre->selectAll();
    ui->sifre->setFocus();
    return true;
}

bool Tgirisform::sifreKeyDown() {
    if (ui->sifre->text().trimmed().isEmpty()) {
        UyariKutusu(QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
        ui->sifre->selectAll();
        ui->sifre->setFocus();
        return true;
    }
    Button1Click();
    return true;
}

void Tgirisform::Mesgul(bool mesgul) {
    ui->RxGIFAnimator1->setVisible(mesgul);
    if (mesgul)
        ui->RxGIFAnimator1->start();
    else
        ui->RxGIFAnimator1->stop();
}

void Tgirisform::durumYaz(const QString& durum) {
    ui->baglantiDurumu->setText(durum);
}

void Tgirisform::Dinlen() {
    ui->Button1->setText(QStringLiteral("Giriş!"));
    Mesgul(false);
    durumYaz(QString());
    ui->Button1->setEnabled(true);
}

void Tgirisform::beklemeyiBirak() {
    if (ui->Button1->isEnabled() || !m_bekleme) {
        reject(); // at rest Esc closes the window, as a dialog's Esc does
        return;
    }
    *m_bekleme = true;                        // a lookup under way gives up
    if (m_calls->isBusy()) m_calls->cancel(); // its completion puts the window at rest
}

void Tgirisform::Button1Click() {
    if (!ui->Button1->isEnabled()) return; // a login is already on its way
    ui->Button1->setText(QStringLiteral("Bağlanıyor..."));
    ui->Button1->setEnabled(false);
    Mesgul(true);
    // The lookups give up when the program ends ("Vazgeç") or the person stops waiting.
    m_bekleme = std::make_shared<std::atomic_bool>(false);
    AdresSor([this](const QString& ip) {
        ui->Button1->setText(QStringLiteral("Giriş!"));
        Mesgul(false);
        Devamet(ip);
    });
}

void Tgirisform::AdresSor(std::function<void(const QString&)> bulundu) {
    auto ip = std::make_shared<QString>();
    auto bekleme = m_bekleme;
    QPointer<QLabel> durum = ui->baglantiDurumu;
    kit::Async([ip, bekleme, durum] {
        *ip = DisIpAl(bekleme.get(), [durum](int deneme) {
            kit::GuiThread::post([durum, deneme] {
                if (durum)
                    durum->setText(
                        QStringLiteral("Genel adres alınamadı: deneme %1 · Esc ile bırakın").arg(deneme));
            });
        });
    })
        ->Await(
            [this, ip, bekleme, bulundu = std::move(bulundu)] {
                if (*bekleme) return Dinlen(); // the person stopped waiting
                durumYaz(QString());
                bulundu(*ip);
            },
            this);
}

void Tgirisform::Button2Click() {
    if (m_bekleme) *m_bekleme = true;
    kit::Platform::instance().exitProcess(0);
    reject(); // reached only where ending the process is staged (tests)
}

QString Tgirisform::DisIpAl(const std::atomic_bool* vazgec, const std::function<void(int)>& olmadi) {
    return PublicAddress::lookup(vazgec, olmadi);
}

void Tgirisform::Devamet(const QString& ip) {
    if (ip.trimmed().isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"), kit::MsgDlgType::Error,
                    {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        ui->Button1->setEnabled(true);
        return;
    }
    Bilgim.setDisip(ip);
    bagim.setHostName(SunucuAdi);
    GirisBilgisiAl();
}

void Tgirisform::GirisKarari(bool hesapAlindi) {
    Mesgul(false);
    durumYaz(QString());
    using Sonuc = LoginDecision::Sonuc;
    const LoginDecision karar = LoginDecision::ver(hesapAlindi, Bilgim, ui->adi->text(), ui->sifre->text(),
                                                   Deployment::current().clientVersion);
    if (karar.sonuc == Sonuc::BaglantiYok)
        return GirisHatali(QStringLiteral("Bağlantı Kurulamadı !"), kit::MsgDlgType::Error);
    if (karar.guncelle) {
        Tdosyaindir indir(this, Bilgim.Version());
        indir.exec();
    }
    if (karar.sonuc == Sonuc::KayitIstegi) {
        KayitIstegi();
        kit::Platform::instance().exitProcess(0);
        reject();
        return;
    }
    if (karar.hatirla) AyarYaz();
    if (karar.sonuc == Sonuc::Hatali) return GirisHatali(kHataliGiris, kit::MsgDlgType::Warning);
    if (karar.sonuc == Sonuc::MusteriSecimi) {
        MusteriSecimi([this](Secim secim) {
            switch (secim) {
            case Secim::Secildi:
                accept();
                return;
            case Secim::Vazgecildi:
                kit::Platform::instance().exitProcess(0);
                reject();
                return;
            case Secim::Acilamadi:
                // The error has been reported; the login window is at rest for another try.
                Dinlen();
                return;
            }
        });
        return;
    }
    accept();
}

void Tgirisform::GirisHatali(const QString& mesaj, kit::MsgDlgType tip) {
    MesajGoster(mesaj, tip, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
    ui->Button1->setEnabled(true);
    ui->adi->selectAll();
    ui->adi->setFocus();
}

// The account record of this workstation from the server (the login says "Bağlantı
// Kurulamadı !" itself), then, with the server's connection closed, the public address asked
// once more. Bilgim is written here, on the GUI thread, once it all came.
void Tgirisform::GirisBilgisiAl() {
    Mesgul(true);
    CallOptions o;
    o.failure = CallFailure::Silent;
    m_calls->run<std::shared_ptr<TSonucBilgisi>>(
        [idsi = m_idsi](TServerMethods1Client& istemci) {
            return std::shared_ptr<TSonucBilgisi>(istemci.BuyukGetir(idsi));
        },
        [this](std::shared_ptr<TSonucBilgisi> kayit, const CallOutcome& sonuc) {
            if (sonuc.result == CallOutcome::Result::Cancelled) return Dinlen();
            if (sonuc.failed() || !kayit) return GirisKarari(false);
            AdresSor([this, kayit](const QString& disip) {
                Bilgim.Kopyala(*kayit);
                Bilgim.setBilgiSayarAdi(BilgisayarAdiAl());
                Bilgim.setBilgisayarKullanici(KullaniciAdiAl());
                Bilgim.setIcip(YerelIpAl());
                Bilgim.setBILGISAYARID(BilgisayarIdAl());
                Bilgim.setDisip(disip);
                GirisKarari(true);
            });
        },
        o);
}

// A sales representative picks the customer he acts for; the record takes it.
void Tgirisform::MusteriSecimi(std::function<void(Secim)> secildi) {
    m_baglam = std::make_unique<ClientContext>(bagim, Bilgim, this);
    WindowOpeners::install(*m_baglam);
    Mesgul(true);
    Tseccari::Ac(*m_calls, this, *m_baglam, Bilgim, [secildi = std::move(secildi)](int sonuc) {
        if (sonuc < 0)
            secildi(Secim::Acilamadi);
        else
            secildi(sonuc == QDialog::Accepted ? Secim::Secildi : Secim::Vazgecildi);
    });
}

void Tgirisform::KayitIstegi() {
    Tformistekyeni istek(this);
    istek.setWindowTitle(QStringLiteral("Kelvar Otomotiv B2B İstek Formu"));
    istek.sitem()->navigate(QUrl(Deployment::current().webBase() +
                                 QStringLiteral("formmailgonder.aspx?carino=0&kullanici=&id=") + m_idsi));
    istek.exec();
}
