#include "app/dosyaindiru.h"

#include "core/Deployment.h"
#include "core/utils.h"
#include "kit/sys/Platform.h"
#include "ui_dosyaindiru.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QScreen>
#include <QUrl>
#include <httplib.h>
#include <limits>

namespace {
QString hataMetni(httplib::Error error) {
    switch (error) {
    case httplib::Error::Connection:
        return QStringLiteral("Sunucuya bağlanılamadı");
    case httplib::Error::Read:
        return QStringLiteral("Sunucudan okunamadı");
    case httplib::Error::Write:
        return QStringLiteral("Sunucuya yazılamadı");
    case httplib::Error::ConnectionTimeout:
        return QStringLiteral("Bağlantı zaman aşımına uğradı");
    case httplib::Error::ExceedRedirectCount:
        return QStringLiteral("Çok fazla yönlendirme");
    case httplib::Error::Canceled:
        return QStringLiteral("İndirme kesildi");
    default:
        return QStringLiteral("İndirme başarısız (%1)")
            .arg(QString::fromStdString(httplib::to_string(error)));
    }
}
} // namespace

Tdosyaindir::Tdosyaindir(QWidget* owner, int sunucuVersiyonu)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tdosyaindir>())
    , m_adres(Deployment::current().updateAddress()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    ui->sLabel1->setText(
        QStringLiteral("Kelvar Otomotiv B2B Programının\r\nYeni versiyonu indirilecektir\r\nLütfen "
                       "Bekleyiniz...!\r\nVersion: %1-%2")
            .arg(sunucuVersiyonu)
            .arg(Deployment::current().clientVersion));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return result;
}

void Tdosyaindir::FormActivate() {
    if (basladi) return;
    basladi = true;
    const QString dosya = kurulumDosyasi();
    QFile::remove(dosya);

    const QUrl adres(m_adres);
    httplib::Client http(adres.host().toStdString(), adres.port(80));
    http.set_connection_timeout(std::chrono::milliseconds(60000));
    http.set_read_timeout(std::chrono::milliseconds(60000));
    http.set_write_timeout(std::chrono::milliseconds(60000));
    http.set_follow_location(true);
    const httplib::Headers basliklar = {
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"},
        {"Accept-Encoding", "gzip, deflate"},
        {"Accept-Language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/60.0.3112.32 Safari/537.36"},
    };
    const auto cevap = http.Get(adres.path(QUrl::FullyEncoded).toStdString(), basliklar,
                                [this](std::uint64_t okunan, std::uint64_t toplam) {
                                    NetHTTPClient1ReceiveData(qint64(toplam), qint64(okunan));
                                    return true;
                                });
    // An error page or an empty answer is no setup program: report it, start nothing.
    if (!cevap) return NetHTTPClient1RequestError(hataMetni(cevap.error()));
    if (cevap->status != 200)
        return NetHTTPClient1RequestError(
            QStringLiteral("Sunucu %1 durum koduyla cevap verdi").arg(cevap->status));
    if (cevap->body.empty()) return NetHTTPClient1RequestError(QStringLiteral("İndirilen dosya boş"));

    QSaveFile kayit(dosya);
    if (!kayit.open(QIODevice::WriteOnly) ||
        kayit.write(cevap->body.data(), qint64(cevap->body.size())) != qint64(cevap->body.size()) ||
        !kayit.commit())
        return NetHTTPClient1RequestError(QStringLiteral("%1 yazılamadı").arg(dosya));
    QFile::setPermissions(dosya, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    kit::Platform::instance().startProgram(dosya, {QStringLiteral("/silent")});
    kit::Platform::instance().exitProcess(0);
    accept(); // reached only where ending the process is staged (tests)
}

void Tdosyaindir::NetHTTPClient1ReceiveData(qint64 icerikBoyu, qint64 okunan) {
    if (icerikBoyu <= 0) return;
    QLocale yerel(QLocale::Turkish, QLocale::Turkey);
    yerel.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto sayi = [&yerel](double deger) { return yerel.toString(deger, 'f', 2); };
    const double yuzde = double(okunan) / double(icerikBoyu) * 100.0;
    const double mb = 1024.0 * 1024.0;
    ui->bilgi->setText(QStringLiteral("Bilgi: %") + sayi(yuzde) + QStringLiteral("  İndirilen: ") +
                       sayi(double(okunan) / mb) + QLatin1Char('/') + sayi(double(icerikBoyu) / mb) +
                       QStringLiteral(" Mb"));
    // The bar counts in whole units of an int; very large files count in KiB.
    const int olcek = icerikBoyu > std::numeric_limits<int>::max() ? 1024 : 1;
    ui->ProgressBar1->setMaximum(int(icerikBoyu / olcek));
    ui->ProgressBar1->setValue(int(okunan / olcek));
    QCoreApplication::processEvents();
}

void Tdosyaindir::NetHTTPClient1RequestError(const QString& hata) {
    kit::Platform::instance().showErrorReport(QStringLiteral("Hata Oluştu !\r\nHata: ") + hata);
    kit::Platform::instance().exitProcess(0);
    reject(); // reached only where ending the process is staged (tests)
}
