/*
 * Runs the update in one pass: the dialog's first activation downloads the setup package, then its
 * detached signature with a second UpdateDownload, checks the signature against the deployment's
 * public key, saves the package into the local data folder, starts it with /silent and ends the
 * process. Every network, signature or file failure goes to NetHTTPClient1RequestError, which
 * reports it and ends the process too.
 */
#include "app/dosyaindiru.h"

#include "app/UpdateDownload.h"
#include "core/Deployment.h"
#include "core/utils.h"
#include "kit/data/NumberFormat.h"
#include "kit/sys/Platform.h"
#include "kit/sys/Signature.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/WindowPlacement.h"
#include "ui_dosyaindiru.h"

#include <QEvent>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <limits>

Tdosyaindir::Tdosyaindir(QWidget* owner, int sunucuVersiyonu)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tdosyaindir>())
    , m_adres(Deployment::current().updateAddress())
    , m_indirme(new UpdateDownload(this))
    , m_imza(new UpdateDownload(this)) {
    ui->setupUi(this);
    connect(m_indirme, &UpdateDownload::progress, this, &Tdosyaindir::NetHTTPClient1ReceiveData);
    connect(m_indirme, &UpdateDownload::failed, this,
            [this](const QString& hata) { kit::runUserAction([&] { NetHTTPClient1RequestError(hata); }); });
    // The signature download starts only after the package has arrived, so the two transfers never
    // overlap and m_govde is set before the signature handler reads it.
    connect(m_indirme, &UpdateDownload::finished, this, [this](const QByteArray& govde) {
        // The package runs only with the distributor's signature: fetched next, checked first.
        m_govde = govde;
        m_imza->start(QUrl(Deployment::current().signatureAddress()));
    });
    connect(m_imza, &UpdateDownload::failed, this, [this](const QString& hata) {
        kit::runUserAction(
            [&] { NetHTTPClient1RequestError(QStringLiteral("Güncellemenin imzası alınamadı: ") + hata); });
    });
    connect(m_imza, &UpdateDownload::finished, this, [this](const QByteArray& imza) {
        kit::runUserAction([&] {
            // A mismatch ends the client before anything is written to disk.
            if (!kit::Signature::verify(Deployment::current().updatePublicKey, m_govde, imza))
                return NetHTTPClient1RequestError(QStringLiteral("Güncelleme dosyasının imzası geçersiz"));
            Kur(m_govde);
        });
    });
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    ui->sLabel1->setText(
        QStringLiteral("Kelvar Otomotiv B2B Programının\r\nYeni versiyonu indirilecektir\r\nLütfen "
                       "Bekleyiniz...!\r\nVersion: %1-%2")
            .arg(sunucuVersiyonu)
            .arg(Deployment::current().clientVersion));
    kit::WindowPlacement::centre(this, size(), parentWidget());
}

Tdosyaindir::~Tdosyaindir() = default;

QString Tdosyaindir::kurulumDosyasi() const {
    return YerelVeriKlasoru() + QLatin1Char('/') + Deployment::current().setupFile;
}

QString Tdosyaindir::bilgiText() const {
    return ui->bilgi->text();
}

QString Tdosyaindir::notText() const {
    return ui->sLabel1->text();
}

bool Tdosyaindir::event(QEvent* event) {
    const bool result = QDialog::event(event);
    // The base handler runs first; every activation calls FormActivate, and basladi lets only the
    // first one start the download.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return result;
}

void Tdosyaindir::FormActivate() {
    if (basladi) return;
    basladi = true;
    // A setup file left from an earlier update is removed before the new one is fetched.
    QFile::remove(kurulumDosyasi());
    m_indirme->start(QUrl(m_adres));
}

// Once the download has started the window only ends with the program: Escape and the
// close box do nothing.
void Tdosyaindir::reject() {
    if (basladi) return;
    QDialog::reject();
}

void Tdosyaindir::Kur(const QByteArray& govde) {
    const QString dosya = kurulumDosyasi();
    QSaveFile kayit(dosya);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves no partial setup program and ends the client
    // naming the path.
    if (!kayit.open(QIODevice::WriteOnly) || kayit.write(govde) != govde.size() || !kayit.commit())
        return NetHTTPClient1RequestError(QStringLiteral("%1 yazılamadı").arg(dosya));
    QFile::setPermissions(dosya, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    kit::Platform::instance().startProgram(dosya, {QStringLiteral("/silent")});
    kit::Platform::instance().exitProcess(0);
    QDialog::accept(); // reached only where ending the process is staged (tests)
}

void Tdosyaindir::NetHTTPClient1ReceiveData(qint64 icerikBoyu, qint64 okunan) {
    // A length of 0 or less, which UpdateDownload reports while the size is unknown, leaves the
    // label and the bar unchanged.
    if (icerikBoyu <= 0) return;
    const auto sayi = [](double deger) { return kit::NumberFormat::fixed(deger, 2); };
    // For 5 MiB received of 20 MiB, this gives 25 percent, shown as 5 and 20 Mb, each with two
    // decimals.
    const double yuzde = double(okunan) / double(icerikBoyu) * 100.0;
    const double mb = 1024.0 * 1024.0;
    ui->bilgi->setText(QStringLiteral("Bilgi: %") + sayi(yuzde) + QStringLiteral("  İndirilen: ") +
                       sayi(double(okunan) / mb) + QLatin1Char('/') + sayi(double(icerikBoyu) / mb) +
                       QStringLiteral(" Mb"));
    // The bar counts in whole units of an int; very large files count in KiB.
    const int olcek = icerikBoyu > std::numeric_limits<int>::max() ? 1024 : 1;
    ui->ProgressBar1->setMaximum(int(icerikBoyu / olcek));
    ui->ProgressBar1->setValue(int(okunan / olcek));
}

void Tdosyaindir::NetHTTPClient1RequestError(const QString& hata) {
    // Each failure ends here: the report is shown, then the process exits with 0.
    kit::Platform::instance().showErrorReport(QStringLiteral("Hata Oluştu !\r\nHata: ") + hata);
    kit::Platform::instance().exitProcess(0);
    QDialog::reject(); // reached only where ending the process is staged (tests)
}
