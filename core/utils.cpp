/*
 * Shared helpers of the client. They cover the workstation identity read through SystemIdentity,
 * per-user folders from QStandardPaths, dialogs carried to the GUI thread, loading and formatting
 * of datasets, retried connection opening, checked reading of streams, and URL and hexadecimal
 * conversions.
 */
#include "core/utils.h"

#include "core/Deployment.h"
#include "kit/data/Dataset.h"
#include "kit/data/NumberFormat.h"
#include "kit/net/Connection.h"
#include "kit/sys/Platform.h"
#include "kit/sys/SystemIdentity.h"
#include "kit/tasks/GuiThread.h"
#include "server/Pricing.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <stdexcept>

using kit::Platform;

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");
// The computer name is cut to this many characters.
constexpr int kComputerNameMax = 15; // NetBIOS name length, what the server's records hold
constexpr int kUserNameMax = 256;

bool isUrlSafe(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_' || c == u'.' || c == u'~';
}

// Each character outside the unreserved set and the keep set becomes %XX escapes of its UTF-8
// bytes in upper case: "a b" gives "a%20b".
void appendEncoded(QString& out, QStringView part, QStringView keep) {
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (isUrlSafe(c.unicode()) || keep.contains(c)) {
            out += c;
            continue;
        }
        // Whole code point, including surrogate pairs, as UTF-8 escapes.
        const qsizetype len = c.isHighSurrogate() && i + 1 < part.size() ? 2 : 1;
        for (const char byte : part.mid(i, len).toUtf8())
            out += QStringLiteral("%%1").arg(uint(quint8(byte)), 2, 16, QLatin1Char('0')).toUpper();
        i += len - 1;
    }
}
} // namespace

QString DiskSeriNoAl() {
    return kit::SystemIdentity::current().diskSerial();
}

QString MacAdresiAl() {
    return kit::SystemIdentity::current().adapterAddress();
}

QString BilgisayarIdAl() {
    const Deployment& d = Deployment::current();
    return kit::SystemIdentity::current().workstationId(d.sharedDiskSerials, d.sharedWorkstationId);
}

QString BilgisayarAdiAl() {
    const QString host = kit::SystemIdentity::current().hostName();
    // Only the first label of the host name is kept, then it is cut to 15 characters:
    // "pc1.office.lan" gives "pc1".
    return host.section(u'.', 0, 0).left(kComputerNameMax);
}

QString KullaniciAdiAl() {
    return kit::SystemIdentity::current().userName().left(kUserNameMax);
}

QString YerelIpAl() {
    const auto identity = kit::SystemIdentity::current();
    const QString host = identity.hostName();
    if (host.isEmpty()) return kLoopback;
    const QStringList addresses = identity.hostAddresses(host);
    // The first address that the host name resolves to, or the loopback address when there is
    // none.
    return addresses.isEmpty() ? kLoopback : addresses.first();
}

QString SunucuAdi;
QString ResimAdresi;

QString YerelVeriKlasoru() {
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(path);
    // Trailing slashes are removed, but a lone "/" is kept.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString AyarKlasoru() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/kelvarotomotiv");
    // With its parents: a new account may have no configuration folder yet. The path is
    // returned even when this fails.
    QDir().mkpath(path);
    return path;
}

QString BelgelerKlasoru() {
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

int MesajGoster(const QString& mesaj, kit::MsgDlgType tip, kit::MsgDlgButtons butonlar, kit::MsgDlgBtn odak) {
    int result = kit::ModalResult::None;
    // The lambda captures by reference, which holds because invoke waits for the GUI thread to
    // finish before result is read.
    kit::GuiThread::invoke([&] { result = Platform::instance().showMessage({mesaj, tip, butonlar, odak}); });
    return result;
}

void UyariKutusu(const QString& mesaj) {
    kit::GuiThread::invoke([&] {
        Platform::instance().playSound(kit::SystemSound::Hand);
        Platform::instance().showWarningBox(mesaj);
    });
}

void HataRaporu(const QString& mesaj) {
    kit::GuiThread::invoke([&] { Platform::instance().showErrorReport(mesaj); });
}

void OndalikBicimVer(kit::Dataset& veri) {
    // Only Float fields get the format; Currency and Bcd fields keep their own.
    for (int i = 0; i < veri.fieldCount(); ++i) {
        if (veri.field(i).type() == kit::FieldType::Float)
            veri.field(i).setDisplayFormat(QStringLiteral("#,###,##0.00"));
    }
}

bool BaglantiAc(kit::Connection& baglanti, int uyar) {
    return BaglantiAc(baglanti, uyar, ConnectWatch{});
}

bool BaglantiAc(kit::Connection& baglanti, int uyar, const ConnectWatch& watch) {
    // With no givenUp flag, the attempts are never cut short from outside.
    const auto givenUp = [&] { return watch.givenUp && watch.givenUp->load(); };
    baglanti.close();
    // The counter grows only on a failed attempt, and a successful open breaks out of the loop.
    for (int sayac = 0; sayac < kBaglantiDenemesi && !givenUp();) {
        try {
            baglanti.open();
            break;
        } catch (const kit::GuiThreadCall&) {
            throw; // a fault of the program, not of the line
        } catch (const std::exception& e) {
            baglanti.close();
            ++sayac;
            const QString hata = QString::fromUtf8(e.what());
            if (givenUp()) break; // the call was cancelled while this attempt waited
            const bool devam = !watch.failedAttempt || watch.failedAttempt(sayac, hata);
            if (!devam) {
                // The caller's flag records the give-up, which also keeps back the standard
                // message below.
                if (watch.givenUp) *watch.givenUp = true;
                break;
            }
            // Waits between attempts; the 11th failure also waits once before the loop ends.
            Platform::instance().sleep(kBaglantiAraligiMs);
        }
    }
    if (!baglanti.isOpen() && uyar == 1 && !givenUp())
        MesajGoster(kBaglantiKurulamiyor, kit::MsgDlgType::Error, kit::MsgDlgButtons{kit::MsgDlgBtn::OK},
                    kit::MsgDlgBtn::OK);
    return baglanti.isOpen();
}

void VeriYukle(kit::Dataset& hedef, std::unique_ptr<kit::Dataset> paket) {
    // Bound controls are held off while the data is replaced. A null result clears the fields
    // instead.
    hedef.disableControls();
    if (paket)
        hedef.takeData(*paket);
    else
        hedef.clearFields();
    OndalikBicimVer(hedef);
    hedef.enableControls();
}

// Reads 1024-byte blocks until a short read: 2500 bytes come as 1024, 1024 and 452. An announced
// size of 0 gives an empty result at once, and so does any size that differs from what was read.
QByteArray AkisYukle(const QByteArray& akis, qint64 boy) {
    constexpr qint64 kBlock = 1024;
    if (boy == 0) return {};
    QBuffer kaynak;
    kaynak.setData(akis);
    kaynak.open(QIODevice::ReadOnly);
    QByteArray veri;
    char blok[kBlock];
    for (;;) {
        const qint64 okunan = kaynak.read(blok, kBlock);
        if (okunan > 0) veri.append(blok, okunan);
        if (okunan < kBlock) break;
    }
    if (veri.size() != boy) return {}; // shorter or longer than announced: dropped silently
    return veri;
}

bool VeriVarmi(const kit::Dataset& veri) {
    return veri.isActive() && veri.recordCount() > 0;
}

bool SecimVarmi(kit::Dataset& veri) {
    if (!VeriVarmi(veri)) return false;
    const kit::Column& sec = veri.fieldByName(QStringLiteral("SEC"));
    // The loop runs from the first record and stops at the first SEC equal to 1, so the cursor is
    // left on that record.
    for (veri.first(); !veri.eof(); veri.next()) {
        if (!sec.isNull(veri.row()) && sec.int64At(veri.row()) == 1) return true;
    }
    return false;
}

QString UrlKodla(const QString& url) {
    QString out;
    out.reserve(url.size() * 2);
    QStringView rest(url);
    // Scheme and host stay as they are.
    const qsizetype scheme = rest.indexOf(QStringLiteral("://"));
    if (scheme > 0) {
        qsizetype hostEnd = scheme + 3;
        while (hostEnd < rest.size() && rest[hostEnd] != u'/' && rest[hostEnd] != u'?' &&
               rest[hostEnd] != u'#')
            ++hostEnd;
        out += rest.left(hostEnd);
        rest = rest.mid(hostEnd);
    }
    const qsizetype query = rest.indexOf(u'?');
    // "/" is kept in the path, while "&" and "=" are kept in the query. Everything else unsafe is
    // escaped.
    appendEncoded(out, query < 0 ? rest : rest.left(query), u"/");
    if (query >= 0) {
        out += u'?';
        appendEncoded(out, rest.mid(query + 1), u"&=");
    }
    return out;
}

QByteArray HexCoz(const QString& hex) {
    const auto digit = [&](qsizetype at) {
        const char16_t c = hex.at(at).unicode();
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        throw std::invalid_argument(
            QStringLiteral("'%1' geçerli bir onaltılık sayı değil").arg(hex.mid(at, 1)).toStdString());
    };
    QByteArray out;
    out.reserve((hex.size() + 1) / 2);
    // An odd last digit becomes a byte of its own: "ABC" gives 0xAB, 0x0C.
    for (qsizetype i = 0; i < hex.size(); i += 2)
        out.append(char(i + 1 < hex.size() ? digit(i) * 16 + digit(i + 1) : digit(i)));
    return out;
}

double IkiHaneYuvarla(double deger) {
    return Pricing::round2(deger);
}
