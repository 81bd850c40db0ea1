/*
 * Fills an empty database with a reproducible demo. generate() runs every filler inside one
 * transaction in a fixed order, and later fillers read rows written by earlier ones: pictures,
 * orders, statements and movements look parts up by stokno. All randomness comes from one
 * xorshift64* state seeded from the settings, so the order of draws is part of the output, and
 * adding, removing or moving a draw changes everything generated after it. Line amounts for
 * orders, baskets, invoices and movements come from Pricing::line, so they agree with what the
 * server computes.
 */
#include "appserver/demo/DemoData.h"

#include "appserver/db/Database.h"
#include "appserver/db/SearchText.h"
#include "appserver/demo/DemoCatalogue.h"
#include "appserver/demo/GifWriter.h"
#include "appserver/http/ServerSettings.h"
#include "kit/data/DayCount.h"
#include "server/Pricing.h"

#include <QBuffer>
#include <QDate>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Each entry is a city and a district. addCustomer takes index % 9, so the representatives'
// accounts, which pass 0, land on the first entry.
const char* const kCities[][2] = {
    {"İZMİR", "BORNOVA"},   {"İSTANBUL", "İKİTELLİ"},    {"ANKARA", "OSTİM"},
    {"BURSA", "NİLÜFER"},   {"KONYA", "SELÇUKLU"},       {"ADANA", "SEYHAN"},
    {"MANİSA", "TURGUTLU"}, {"ESKİŞEHİR", "ODUNPAZARI"}, {"DENİZLİ", "PAMUKKALE"}};

// 24 names, and this count is the number of dealers: carino runs from 1 to 24 in people(),
// orders() and statements(). Dealer 1 gets a fixed name instead of the first entry.
const char* const kDealerNames[] = {"ÖZGÜR OTO YEDEK PARÇA", "ŞİMŞEK OTOMOTİV",  "ÇAĞLAR OTO",
                                    "GÜVEN YEDEK PARÇA",     "ERDOĞAN OTOMOTİV", "İLKER OTO ELEKTRİK",
                                    "AYDIN FREN SİSTEMLERİ", "KARAHAN OTO",      "DOĞAN MOTOR",
                                    "ÜNAL OTO YEDEK PARÇA",  "BAŞARAN OTOMOTİV", "YILDIZ OTO",
                                    "GÖKÇE OTO SANAYİ",      "ÖZTÜRK DEBRİYAJ",  "KOÇAK OTO",
                                    "TAŞKIN OTOMOTİV",       "ÇELİK AMORTİSÖR",  "ŞAHİNLER OTO",
                                    "ERGÜN YEDEK PARÇA",     "AKSOY OTOMOTİV",   "KILIÇ OTO",
                                    "POLAT FİLTRE",          "ARSLAN OTO",       "SARI OTOMOTİV"};

double today() {
    // A day count for the current date. Fractions added later, such as + 0.45, place a row at a
    // time of day, which saat() reads back as "HH:mm".
    return kit::DayCount::fromDate(QDate::currentDate());
}

} // namespace

DemoData::DemoData(Database& db, const ServerSettings& settings)
    : m_db(db)
    , m_settings(settings)
    , m_state(0x9E3779B97F4A7C15ull ^ settings.seed) {}

// xorshift64*: the same demo from the same seed on every platform.
std::uint32_t DemoData::next() {
    // The three shift-XOR steps must stay in this order with these shifts, or the same seed no
    // longer gives the same demo.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    // The state is multiplied, and the high 32 bits of the product are returned, as xorshift64*
    // does.
    return std::uint32_t((m_state * 0x2545F4914F6CDD1Dull) >> 32);
}

void DemoData::generate() {
    // Everything in one transaction: if any step throws, the database is left without a partial
    // demo. The order matters because later steps select parts and refer to customers that earlier
    // steps inserted.
    m_db.transaction([&] {
        fixedLists();
        parts();
        pictures();
        people();
        orders();
        statements();
        movements();
        screens();
        // The ids given above leave PostgreSQL's identity sequences behind.
        if (m_db.postgres()) m_db.exec("SELECT sync_identities()");
    });
    m_db.exec(m_db.postgres() ? "ANALYZE" : "PRAGMA optimize");
}

void DemoData::fixedLists() {
    // The ids are given explicitly because orders() draws teslim_id and kargo_id from 1 to 3 and
    // kargo_firma_id from 1 to 7. The seven cargo_firms rows have no id, and orders() relies on
    // them getting 1 to 7 in insert order.
    m_db.exec(R"(
INSERT INTO delivery_states (id, adi) VALUES (1, 'Depodan Teslim Alınacak'), (2, 'Kargo ile Gönderilsin'),
  (3, 'Servis Aracı ile Gönderilsin');
INSERT INTO cargo_types (id, adi) VALUES (1, 'Alıcı Ödemeli'), (2, 'Gönderici Ödemeli'), (3, 'Anlaşmalı Ambar');
INSERT INTO cargo_firms (tur_id, sira, adi, uyari) VALUES
  (1, 1, 'Yurtiçi Kargo', ''), (1, 2, 'Aras Kargo', ''), (1, 3, 'MNG Kargo', 'Cumartesi dağıtım yapılmaz.'),
  (1, 4, 'Sürat Kargo', ''), (2, 1, 'Yurtiçi Kargo', 'Gönderici ödemeli gönderiler faturanıza eklenir.'),
  (2, 2, 'Aras Kargo', 'Gönderici ödemeli gönderiler faturanıza eklenir.'),
  (3, 1, 'Kelvar Anlaşmalı Ambar', 'Ambar siparişleri ertesi iş günü yola çıkar.');
INSERT INTO order_states (id, adi) VALUES (1, 'Alındı'), (2, 'Onaylandı'), (3, 'Görüldü'),
  (4, 'Parçalı Hazırlandı'), (5, 'Hazırlandı'), (6, 'Sevk Edildi');
INSERT INTO settings (key, value) VALUES ('kayan_yazi',
  '<b>Kelvar Otomotiv</b> &mdash; Saat 16:00''ya kadar verilen siparişler aynı gün kargoda. <font color="#b3121b"><b>Kış kampanyası başladı!</b></font> Akü ve silecek ürünlerinde %15 indirim.');
)");
    // Banners: an animated GIF at the top right, a GIF strip above the tabs, a BMP ticker.
    QList<QImage> frames;
    // Three 409×100 frames, one per text, become the animated banner.
    for (const char* text : {"Kış Kampanyası", "Yeni Ürünler", "Aynı Gün Kargo"}) {
        QImage frame(409, 100, QImage::Format_RGB32);
        frame.fill(QColor(0xb3, 0x12, 0x1b));
        QPainter p(&frame);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 22, QFont::Bold));
        p.drawText(frame.rect(), Qt::AlignCenter, QString::fromUtf8(text));
        frames << frame;
    }
    QImage strip(1200, 36, QImage::Format_RGB32);
    strip.fill(QColor(0x1d, 0x2b, 0x3a));
    {
        QPainter p(&strip);
        p.setPen(QColor(0xff, 0xd5, 0x4f));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
        p.drawText(strip.rect(), Qt::AlignCenter,
                   QStringLiteral("Kelvar Otomotiv B2B — 40.000'den fazla parça, 3 depo"));
    }
    // picture() draws two hues from the generator, so this banner consumes draws before parts()
    // begins.
    const QByteArray ticker = picture(QStringLiteral("BOSCH • MANN-FILTER • VALEO • SACHS • MAHLE • NGK"),
                                      QString(), 900, 40, "BMP");
    Statement banner = m_db.prepare("INSERT INTO banners (no, mime, data) VALUES (?, ?, ?)");
    // GifWriter::write gets 200 here for the three frames and 0 below for the single-frame strip.
    banner.bind(1, 1).bind(2, QStringLiteral("image/gif")).bindBlob(3, GifWriter::write(frames, 200)).run();
    // Reset before every rebind so the same prepared insert serves all three banner rows.
    banner.reset();
    banner.bind(1, 2).bind(2, QStringLiteral("image/gif")).bindBlob(3, GifWriter::write({strip}, 0)).run();
    banner.reset();
    banner.bind(1, 3).bind(2, QStringLiteral("image/bmp")).bindBlob(3, ticker).run();
}

void DemoData::parts() {
    // From here on m_parts is the highest stokno, and pictures() stops at it.
    m_parts = m_settings.demoParts;
    Statement insert = m_db.prepare(
        "INSERT INTO parts (stokno, kod, barkod, barkod_no, adi, adi2, marka, model, finish_kod, oem1, oem2, "
        "oem3, oem4, "
        "uretici_kod, dp_kod, p_kod, ozel_kod, departman, ana_grup, alt_grup, birim, kdv, liste_fiyat, "
        "kampanya_fiyat, "
        "yeni, kampanyali, yeni_tarih, koli_adedi, arama) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADET', 20, ?, ?, ?, ?, ?, ?, ?)");
    Statement stock =
        m_db.prepare("INSERT INTO part_stock (stokno, merkez, depo1, depo2, depo3, depo4, eldeki, alinan, "
                     "verilen) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)");
    // Four of the nine entries are 1, so a single-unit pack is the most common koli_adedi.
    static const int kPacks[] = {1, 1, 1, 1, 2, 4, 5, 10, 20};
    const double now = today();
    // stokno runs consecutively from 1; the later lookups by stokno rely on there being no gaps.
    for (int stokno = 1; stokno <= m_parts; ++stokno) {
        const DemoCatalogue::PartType& type = pick(DemoCatalogue::partTypes());
        const QString brand = QString::fromUtf8(pick(DemoCatalogue::brands()));
        const QString vehicle = QString::fromUtf8(pick(DemoCatalogue::vehicles()));
        const QString prefix = SearchText::fold(brand).left(3);
        // Zero-padded to seven digits: stokno 42 gives STK0000042.
        const QString kod = QStringLiteral("STK%1").arg(stokno, 7, 10, QLatin1Char('0'));
        // The folded brand's first three characters, then a number. For stokno 1 that is 100000 +
        // 7 % 900000 + 0 = 100007; for stokno 200000, 1400000 % 900000 is 500000, giving 600000.
        const QString barkod =
            QStringLiteral("%1%2").arg(prefix).arg(100000 + stokno * 7 % 900000 + stokno / 900000 * 1000000);
        // EAN-13: "869", the stokno in nine digits, and a check digit. For stokno 1 the digits
        // 869000000001 get weights 1, 3, 1, 3, …, so sum = 8 + 18 + 9 + 3 = 38, the check digit is
        // (10 − 8) % 10 = 2, and the code is 8690000000012.
        QString ean = QStringLiteral("869") + QStringLiteral("%1").arg(stokno, 9, 10, QLatin1Char('0'));
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += (ean[i].unicode() - u'0') * (i % 2 ? 3 : 1);
        ean += QChar(u'0' + (10 - sum % 10) % 10);
        // Each call draws three numbers, so the conditional calls below change how many draws
        // follow for this part.
        auto oem = [&] {
            return QStringLiteral("%1 %2 %3")
                .arg(1000 + below(9000))
                .arg(100 + below(900))
                .arg(100 + below(900));
        };
        const QString oem1 = oem();
        // oem2 exists when below(2) is nonzero and oem3 when below(4) is 0; otherwise they stay
        // empty, and oem4 is always bound empty.
        const QString oem2 = below(2) ? oem() : QString();
        const QString oem3 = below(4) == 0 ? oem() : QString();
        const QString name = QString::fromUtf8(type.name) + QLatin1Char(' ') + vehicle;
        const QString finish = QStringLiteral("FN%1").arg(100000 + below(900000));
        const QString producer = prefix + QStringLiteral("-%1").arg(10000 + below(90000));
        // The base price is scaled by 0.6 + below(1200)/1000. For example, base 180 with a draw of
        // 400 gives a factor of 1.0 and a price of 180.00.
        const double price = Pricing::round2(type.basePrice * (0.6 + below(1200) / 1000.0));
        const bool campaign = below(20) == 0;
        const bool isNew = below(25) == 0;
        // The OEM numbers are listed both with and without their spaces, so a search typed either
        // way finds the part. Empty OEM fields add only separators to the joined, folded text
        // stored in arama.
        const QStringList searchable = {kod,
                                        barkod,
                                        ean,
                                        oem1,
                                        oem2,
                                        oem3,
                                        QString(oem1).remove(QLatin1Char(' ')),
                                        QString(oem2).remove(QLatin1Char(' ')),
                                        name,
                                        brand,
                                        producer,
                                        finish};
        // Parameter numbers follow the column list, with birim and kdv fixed in the SQL, so
        // kampanya_fiyat is parameter 22 and not 24.
        insert.bind(1, stokno)
            .bind(2, kod)
            .bind(3, barkod)
            .bind(4, ean)
            .bind(5, name)
            .bind(6, brand + QLatin1Char(' ') + QString::fromUtf8(type.name))
            .bind(7, brand)
            .bind(8, vehicle)
            .bind(9, finish)
            .bind(10, oem1)
            .bind(11, oem2)
            .bind(12, oem3)
            .bind(13, QString())
            .bind(14, producer)
            .bind(15, QStringLiteral("DP%1").arg(below(100)))
            .bind(16, QStringLiteral("P%1").arg(below(1000)))
            .bind(17, QString(QChar(u'A' + below(3))))
            .bind(18, QString::fromUtf8(type.group))
            .bind(19, QString::fromUtf8(type.group))
            .bind(20, QString::fromUtf8(type.name))
            .bind(21, price)
            .bind(22, campaign ? Pricing::round2(price * 0.85) : 0.0)
            .bind(23, isNew ? 1 : 0)
            .bind(24, campaign ? 1 : 0)
            .bind(25, now - below(60))
            .bind(26, pick(kPacks))
            .bind(27, SearchText::fold(searchable.join(QLatin1Char(' '))));
        insert.run();
        // Rebound in full on the next iteration; the reset only makes the statement runnable
        // again.
        insert.reset();
        // merkez takes an integer state code; the first three branches draw from branchStates and
        // depo4 draws from fourthBranchStates.
        stock.bind(1, stokno)
            .bind(2, pick(DemoCatalogue::centralStates()))
            .bind(3, QString::fromUtf8(pick(DemoCatalogue::branchStates())))
            .bind(4, QString::fromUtf8(pick(DemoCatalogue::branchStates())))
            .bind(5, QString::fromUtf8(pick(DemoCatalogue::branchStates())))
            .bind(6, QString::fromUtf8(pick(DemoCatalogue::fourthBranchStates())))
            .bind(7, double(below(500)))
            .bind(8, double(below(100)));
        stock.run();
        stock.reset();
    }
}

QByteArray DemoData::picture(const QString& title, const QString& subtitle, int width, int height,
                             const char* format) {
    // Draws a gradient between two random hues, a centred, word-wrapped title and an optional
    // subtitle, and returns the encoded image. The font size follows the height: 240 gives 20 for
    // the title and 13 for the subtitle, while a 40-pixel-high image falls back to the minimum of
    // 9.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(int(next() % 360), 90, 235));
    gradient.setColorAt(1, QColor::fromHsv(int(next() % 360), 160, 120));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), std::max(9, height / 12), QFont::Bold));
    // The title uses the upper two-thirds of the image and the subtitle the lower half, each inset
    // by 10 pixels.
    p.drawText(image.rect().adjusted(10, 10, -10, -height / 3), Qt::AlignCenter | Qt::TextWordWrap, title);
    if (!subtitle.isEmpty()) {
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), std::max(8, height / 18)));
        p.drawText(image.rect().adjusted(10, height / 2, -10, -10), Qt::AlignCenter | Qt::TextWordWrap,
                   subtitle);
    }
    // Painting is finished before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The 85 is passed to every format, including PNG and BMP.
    image.save(&buffer, format, 85);
    return bytes;
}

void DemoData::pictures() {
    // About one part in fifty has a picture, at most 400: JPEG and PNG alternate.
    const int step = 50;
    Statement names = m_db.prepare("SELECT adi, marka, barkod FROM parts WHERE stokno = ?");
    Statement insert = m_db.prepare("INSERT INTO part_pictures (stokno, mime, data) VALUES (?, ?, ?)");
    Statement flag = m_db.prepare("UPDATE parts SET resim = 1 WHERE stokno = ?");
    int made = 0;
    // Parts 1, 51, 101 and so on: 1000 parts give 20 pictures, and the cap of 400 is reached at
    // 20000 parts. The loop also stops at the first stokno with no row.
    for (int stokno = 1; stokno <= m_parts && made < 400; stokno += step, ++made) {
        names.bind(1, stokno);
        if (!names.step()) break;
        const QString title = names.text(0);
        const QString subtitle = names.text(1) + QStringLiteral(" • ") + names.text(2);
        // The texts are copied into QStrings before the reset, because the rows they come from are
        // only valid until then.
        names.reset();
        // made alternates, so stokno 1 gets a JPEG, 51 a PNG, 101 a JPEG.
        const bool jpeg = made % 2 == 0;
        insert.bind(1, stokno)
            .bind(2, QString::fromLatin1(jpeg ? "image/jpeg" : "image/png"))
            .bindBlob(3, picture(title, subtitle, 320, 240, jpeg ? "JPEG" : "PNG"))
            .run();
        insert.reset();
        // Marks the part as having a picture, in the same loop as the picture's insert.
        flag.bind(1, stokno).run();
        flag.reset();
    }
}

void DemoData::people() {
    m_db.exec(R"(
INSERT INTO salesreps (satici_no, adi, mail, telefon) VALUES
  (1, 'AHMET YILMAZ', 'ahmet.yilmaz@kelvar.com.tr', '0 (232) 555 10 11'),
  (2, 'AYŞE ÇELİK', 'ayse.celik@kelvar.com.tr', '0 (232) 555 10 12'),
  (3, 'MEHMET ÖZTÜRK', 'mehmet.ozturk@kelvar.com.tr', '0 (232) 555 10 13');
)");
    Statement customer = m_db.prepare(
        "INSERT INTO customers (carino, carikod, adi, tip, satici_no, adres1, adres2, ilce, sehir, tel1, "
        "tel2, gsm, fax1, "
        "email, vergi_dairesi, vergi_no, yetkili, ana_grup, alt_grup, ozel_kod, vade_gun) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement user =
        m_db.prepare("INSERT INTO users (sirano, adi, sifre, mail, carino, aktif) VALUES (?, ?, ?, ?, ?, ?)");
    // ON CONFLICT DO NOTHING lets the same workstation id be given twice, for example when the
    // configured own workstation equals kDealerWorkstation, without the insert failing.
    Statement station = m_db.prepare(
        "INSERT INTO workstations (bilgisayarid, user_sirano) VALUES (?, ?) ON CONFLICT DO NOTHING");
    Statement discount = m_db.prepare(
        "INSERT INTO customer_discounts (carino, marka, ind1, ind2, ind3, ind4) VALUES (?, ?, ?, ?, ?, ?)");
    // Every field that draws numbers adds to the shared sequence, so changing the fields changes
    // every later customer.
    auto addCustomer = [&](int carino, const QString& name, int type, int rep, int cityIndex) {
        const auto& city = kCities[cityIndex % int(std::size(kCities))];
        customer.bind(1, carino)
            .bind(2, QStringLiteral("120.01.%1").arg(carino, 3, 10, QLatin1Char('0')))
            .bind(3, name)
            .bind(4, type)
            .bind(5, rep)
            .bind(6, QStringLiteral("%1 Sanayi Sitesi %2. Blok No: %3")
                         .arg(QString::fromUtf8(city[1]))
                         .arg(1 + below(20))
                         .arg(1 + below(90)))
            .bind(7, QStringLiteral("Kat: %1").arg(below(3)))
            .bind(8, QString::fromUtf8(city[1]))
            .bind(9, QString::fromUtf8(city[0]))
            .bind(10, QStringLiteral("0 (232) %1 %2 %3")
                          .arg(300 + below(600))
                          .arg(10 + below(90))
                          .arg(10 + below(90)))
            .bind(11, QString())
            .bind(12, QStringLiteral("0 (5%1) %2 %3 %4")
                          .arg(30 + below(25))
                          .arg(100 + below(900))
                          .arg(10 + below(90))
                          .arg(10 + below(90)))
            .bind(13, QString())
            .bind(14, QStringLiteral("info%1@example.com.tr").arg(carino))
            .bind(15, QString::fromUtf8(city[1]) + QStringLiteral(" V.D."))
            .bind(16, QStringLiteral("%1").arg(1000000000 + carino * 7919))
            .bind(17, QStringLiteral("YETKİLİ %1").arg(carino))
            .bind(18, type <= 2 ? QStringLiteral("SATIŞ") : QStringLiteral("BAYİ"))
            .bind(19, QString::fromUtf8(city[0]))
            .bind(20, QString(QChar(u'A' + below(3))))
            .bind(21, 30 + 30 * below(3))
            .run();
        customer.reset();
    };
    auto addUser = [&](int sirano, const QString& name, const QString& password, int carino, int active,
                       const QStringList& stations) {
        user.bind(1, sirano)
            .bind(2, name)
            .bind(3, password)
            .bind(4, name.toLower() + QStringLiteral("@example.com.tr"))
            .bind(5, carino)
            .bind(6, active)
            .run();
        user.reset();
        for (const QString& id : stations) {
            if (id.isEmpty()) continue;
            station.bind(1, id).bind(2, sirano).run();
            station.reset();
        }
    };
    const int dealers = int(std::size(kDealerNames));
    for (int i = 0; i < dealers; ++i) {
        const int carino = i + 1;
        // Type 4 goes to dealer 2 and to 7, 14 and 21; every other dealer is type 3.
        const int type = carino == 2 || carino % 7 == 0 ? 4 : 3;
        const QString name = carino == 1 ? QStringLiteral("KELVAR DEMO OTO YEDEK PARÇA LTD. ŞTİ.")
                                         : QString::fromUtf8(kDealerNames[i]) + QStringLiteral(" LTD. ŞTİ.");
        // The representative cycles 1, 2, 3 through the dealers.
        addCustomer(carino, name, type, 1 + i % 3, i);
        // Two discount rows per dealer: one with an empty marka and drawn ind1 (multiples of 5)
        // and ind2 (0 or 5), and one fixed at 25 and 5 for a brand chosen by index.
        discount.bind(1, carino)
            .bind(2, QString())
            .bind(3, double(5 * below(5)))
            .bind(4, double(5 * below(2)))
            .bind(5, 0.0)
            .bind(6, 0.0)
            .run();
        discount.reset();
        discount.bind(1, carino)
            .bind(2,
                  QString::fromUtf8(DemoCatalogue::brands()[std::size_t(i) % DemoCatalogue::brands().size()]))
            .bind(3, 25.0)
            .bind(4, 5.0)
            .bind(5, 0.0)
            .bind(6, 0.0)
            .run();
        discount.reset();
    }
    // The representatives' own accounts: two of type 1, the sales manager of type 2.
    addCustomer(101, QStringLiteral("AHMET YILMAZ (SATIŞ TEMSİLCİSİ)"), 1, 1, 0);
    addCustomer(102, QStringLiteral("AYŞE ÇELİK (SATIŞ MÜDÜRÜ)"), 2, 2, 0);
    addCustomer(103, QStringLiteral("MEHMET ÖZTÜRK (SATIŞ TEMSİLCİSİ)"), 1, 3, 0);
    // Ahmet Yılmaz also looks after three of Mehmet Öztürk's dealers: the two lists overlap
    // there and are apart everywhere else.
    m_db.exec("INSERT INTO salesrep_customers (satici_no, carino) VALUES (1, 3), (1, 6), (1, 9)");

    // User 1 logs in as the demo dealer from both the configured own workstation and the fixed
    // demo workstation.
    addUser(1, QString::fromLatin1(kDealerUser), QString::fromLatin1(kDealerPassword), 1, 1,
            {m_settings.ownWorkstation.trimmed(), QString::fromLatin1(kDealerWorkstation)});
    addUser(2, QStringLiteral("BAYI2"), QStringLiteral("KELVAR2"), 2, 1, {QStringLiteral("DEMO-BAYI-2")});
    // Dealers 3 to 24 get BAYIn users whose sirano equals their carino.
    for (int carino = 3; carino <= dealers; ++carino)
        addUser(carino, QStringLiteral("BAYI%1").arg(carino), QStringLiteral("SIFRE%1").arg(carino), carino,
                1, {QStringLiteral("DEMO-BAYI-%1").arg(carino)});
    addUser(101, QStringLiteral("SATICI1"), QStringLiteral("KELVAR101"), 101, 1,
            {QStringLiteral("DEMO-SATICI-1")});
    addUser(102, QStringLiteral("MUDUR"), QStringLiteral("KELVAR102"), 102, 1,
            {QStringLiteral("DEMO-MUDUR")});
    addUser(103, QStringLiteral("SATICI3"), QStringLiteral("KELVAR103"), 103, 1,
            {QStringLiteral("DEMO-SATICI-3")});
    // sirano 104 is created inactive (aktif 0) and attached to customer 3.
    addUser(104, QStringLiteral("PASIF"), QStringLiteral("KELVAR104"), 3, 0, {QStringLiteral("DEMO-PASIF")});
}

void DemoData::orders() {
    const double now = today();
    // Lines use only the first 3000 parts at most. max(1, …) keeps below() from being given 0 when
    // there are no parts.
    const int pool = std::max(1, std::min(m_parts, 3000));
    Statement part = m_db.prepare("SELECT barkod, adi, liste_fiyat, kdv FROM parts WHERE stokno = ?");
    Statement order =
        m_db.prepare("INSERT INTO orders (carino, tarih, teslim_id, kargo_id, kargo_firma_id, aciklama, "
                     "verenid, durum, bizim_mesaj, satici_notu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement line = m_db.prepare(
        "INSERT INTO order_lines (siparis_sirano, stokno, barkod, stokadi, miktar, teslim_miktar, bakiye, "
        "kdv, fiyat, "
        "ind1, ind2, ilk_fiyat, verenid, tutar, net_birim, net_tutar, indirim_tutar, vergi_tutari) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement basket = m_db.prepare("INSERT INTO basket (carino, stokno, barkod, stokadi, miktar, kdv, "
                                    "fiyat, ind1, ind2, verenid, k, secim, tarih, "
                                    "tutar, net_birim, net_tutar, indirim_tutar, vergi_tutari) VALUES (?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)");
    static const char* const kMessages[] = {"", "", "Acil lütfen.", "Faturayı şirket adına kesiniz.",
                                            "Kargo ile gönderin, teşekkürler."};
    const int dealers = int(std::size(kDealerNames));
    for (int carino = 1; carino <= dealers; ++carino) {
        // The dealers the demo logs in as have orders in every state, with open balances.
        const bool demoDealer = carino <= 2;
        const int count = demoDealer ? 12 : 2 + below(5);
        for (int o = 0; o < count; ++o) {
            // For those two dealers, 12 orders with state 1 + o % 6 cover each of the six states
            // twice.
            const int state = demoDealer ? 1 + o % 6 : 1 + below(6);
            // A demo dealer's order o is o·6 + 1 days back (order 0 yesterday, order 11 67 days
            // back), at 9 plus a drawn number of hours, such as 9/24 for 09:00.
            const double date = now - (demoDealer ? o * 6 + 1 : below(120)) + (9 + below(8)) / 24.0;
            const int delivery = 1 + below(3);
            const int cargoType = 1 + below(3);
            // Matches the cargo_firms insert order: ids 1 to 4 are type 1, 5 and 6 are type 2, and
            // 7 is type 3.
            const int firm = cargoType == 3 ? 7 : (cargoType == 1 ? 1 + below(4) : 5 + below(2));
            order.bind(1, carino)
                .bind(2, date)
                .bind(3, delivery)
                .bind(4, cargoType)
                .bind(5, firm)
                .bind(6, QString::fromUtf8(pick(kMessages)))
                .bind(7, carino)
                .bind(8, state)
                .bind(9, state >= 2 ? QStringLiteral("Siparişiniz işleme alındı.") : QString())
                .bind(10,
                      state == 4 ? QStringLiteral("Eksik ürünler tedarik edilince gönderilecek.") : QString())
                .run();
            order.reset();
            // Read after the reset, which leaves the connection's last insert id as the order's.
            const std::int64_t orderNo = m_db.lastInsertId();
            for (int l = 0, lines = 1 + below(6); l < lines; ++l) {
                const int stokno = 1 + below(pool);
                part.bind(1, stokno);
                // A missing part skips the line, so an order can end up with fewer lines than
                // drawn; the reset leaves the lookup ready for the next stokno.
                if (!part.step()) {
                    part.reset();
                    continue;
                }
                const double miktar = double(1 + below(10));
                double delivered = 0;
                // State 6 delivers everything, except when below(4) is 0, when it delivers half
                // rounded down; state 4 always delivers half. miktar 7 then gives 3 delivered and
                // bakiye 4. Every other state delivers nothing.
                if (state == 6) delivered = below(4) == 0 ? std::floor(miktar / 2) : miktar;
                if (state == 4) delivered = std::floor(miktar / 2);
                const Pricing::Discounts d{double(5 * below(4)), 0, 0, 0};
                // Amounts from quantity, list price (column 2), VAT rate (column 3) and a single
                // ind1 discount of 5 × below(4).
                const Pricing::Line amounts = Pricing::line(miktar, part.real(2), part.real(3), d);
                line.bind(1, orderNo)
                    .bind(2, stokno)
                    .bind(3, part.text(0))
                    .bind(4, part.text(1))
                    .bind(5, miktar)
                    .bind(6, delivered)
                    .bind(7, miktar - delivered)
                    .bind(8, part.real(3))
                    .bind(9, part.real(2))
                    .bind(10, d.ind1)
                    .bind(11, 0.0)
                    .bind(12, part.real(2))
                    .bind(13, carino)
                    .bind(14, amounts.tutar)
                    .bind(15, amounts.netBirim)
                    .bind(16, amounts.netTutar)
                    .bind(17, amounts.indirimTutar)
                    .bind(18, amounts.vergiTutari)
                    .run();
                line.reset();
                // The part's texts and prices were read above, before this reset.
                part.reset();
            }
        }
        // A basket for the first dealers: some lines selected, some not.
        for (int b = 0, lines = carino <= 3 ? 3 + below(3) : (below(3) == 0 ? 1 + below(3) : 0); b < lines;
             ++b) {
            const int stokno = 1 + below(pool);
            part.bind(1, stokno);
            if (!part.step()) {
                part.reset();
                continue;
            }
            const double miktar = double(1 + below(5));
            const Pricing::Discounts d{10, 0, 0, 0};
            const Pricing::Line amounts = Pricing::line(miktar, part.real(2), part.real(3), d);
            basket.bind(1, carino)
                .bind(2, stokno)
                .bind(3, part.text(0))
                .bind(4, part.text(1))
                .bind(5, miktar)
                .bind(6, part.real(3))
                .bind(7, part.real(2))
                .bind(8, d.ind1)
                .bind(9, 0.0)
                .bind(10, carino)
                .bind(11, b == 0 ? 0 : 1)
                .bind(12, now - below(3) + 0.4)
                .bind(13, amounts.tutar)
                .bind(14, amounts.netBirim)
                .bind(15, amounts.netTutar)
                .bind(16, amounts.indirimTutar)
                .bind(17, amounts.vergiTutari)
                .run();
            basket.reset();
            part.reset();
        }
    }
    // alinan becomes the sum of open balances over all order lines of the part; COALESCE gives 0
    // to parts without lines.
    m_db.exec("UPDATE part_stock SET alinan = (SELECT COALESCE(SUM(l.bakiye), 0) FROM order_lines l "
              "WHERE l.stokno = part_stock.stokno)");
}

void DemoData::statements() {
    const double now = today();
    const int pool = std::max(1, std::min(m_parts, 3000));
    Statement part = m_db.prepare("SELECT liste_fiyat, kdv FROM parts WHERE stokno = ?");
    Statement invoice = m_db.prepare(
        "INSERT INTO invoices (carino, tarih, vade_gun, belge_no, tip, satici_adi, irsaliye_no, siparis_no, "
        "aciklama, "
        "ara_toplam, iskonto, kdv_tutar, genel_toplam) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement invoiceLine =
        m_db.prepare("INSERT INTO invoice_lines (idno, stokno, miktar, fiyat, ind1, ind2, kdv, tutar, "
                     "indirim, net_tutar, vergi) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)");
    Statement totals =
        m_db.prepare("UPDATE invoices SET ara_toplam = ?, iskonto = ?, kdv_tutar = ?, genel_toplam = ? "
                     "WHERE idno = ?");
    Statement collection = m_db.prepare("INSERT INTO collections (carino, tarih, belge_no, tip, aciklama, "
                                        "tutar, cins, vade, ref) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement receipt =
        m_db.prepare("INSERT INTO card_receipts (idno, tutar, kart_no, banka, taksit, onay_kodu) "
                     "VALUES (?, ?, ?, ?, ?, ?)");
    Statement setReceipt = m_db.prepare("UPDATE collections SET pos_sirano = ? WHERE idno = ?");
    Statement entry =
        m_db.prepare("INSERT INTO statement_entries (carino, tarih, vade, tip, belge_no, idno, aciklama, "
                     "borc, alacak) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    static const char* const kReps[] = {"AHMET YILMAZ", "AYŞE ÇELİK", "MEHMET ÖZTÜRK"};
    static const char* const kBanks[] = {"Ziraat Bankası", "İş Bankası", "Garanti BBVA", "Yapı Kredi",
                                         "Akbank"};
    // One counter for all dealers, for both invoices (FTR) and collections (THS), incremented
    // before each use, so the first document is 1001 and no number repeats within the run.
    int documentNo = 1000;
    // One dealer's year: the opening balance, then invoices spread over the year, each
    // followed by a collection most of the time, until the statement has `rows` rows.
    const auto dealer = [&](int carino, int rows) {
        const int vadeGun = 60;
        const double opening = Pricing::round2(1000.0 + below(20000));
        // The opening balance is a debt dated a year back, with idno 0.
        entry.bind(1, carino)
            .bind(2, now - 365)
            .bind(3, now - 365)
            .bind(4, QStringLiteral("Devir"))
            .bind(5, QStringLiteral("DVR%1").arg(carino))
            .bind(6, 0)
            .bind(7, QStringLiteral("Açılış bakiyesi"))
            .bind(8, opening)
            .bind(9, 0.0)
            .run();
        entry.reset();
        int written = 1;
        // rows 21 gives 12 invoices, one every 30 days; rows 300 gives 171, about one every 2.1
        // days.
        const int invoices = std::max(1, rows * 4 / 7); // about 7 rows for every 4 invoices
        const double step = 360.0 / invoices;
        // The loop ends on written, not on k, and an invoice plus its collection adds two rows, so
        // the count can end one past rows. Later invoices push the date forward, which std::min
        // clamps at today.
        for (int k = 0; written < rows; ++k) {
            // k = 0 with step 30 gives now − 360 plus a draw below 30 days, at 0.45 of the day,
            // 10:48.
            const double date = std::min(now, now - 360 + k * step + below(std::max(1, int(step)))) + 0.45;
            const bool isReturn = below(12) == 0;
            const QString type =
                isReturn ? QStringLiteral("İade Faturası") : QStringLiteral("Satış Faturası");
            const QString belge = QStringLiteral("FTR%1").arg(++documentNo, 6, 10, QLatin1Char('0'));
            // Inserted with zero totals because the lines need the invoice's idno first; the
            // totals statement fills them in afterwards.
            invoice.bind(1, carino)
                .bind(2, date)
                .bind(3, vadeGun)
                .bind(4, belge)
                .bind(5, type)
                .bind(6, QString::fromUtf8(kReps[(carino - 1) % 3]))
                .bind(7, QStringLiteral("IRS%1").arg(documentNo))
                .bind(8, QStringLiteral("SIP%1").arg(documentNo))
                .bind(9, QString())
                .bind(10, 0.0)
                .bind(11, 0.0)
                .bind(12, 0.0)
                .bind(13, 0.0)
                .run();
            invoice.reset();
            const std::int64_t idno = m_db.lastInsertId();
            double gross = 0, discount = 0, vat = 0;
            for (int l = 0, lines = 1 + below(5); l < lines; ++l) {
                const int stokno = 1 + below(pool);
                part.bind(1, stokno);
                if (!part.step()) {
                    part.reset();
                    continue;
                }
                const double miktar = double(1 + below(8));
                const Pricing::Discounts d{double(5 * below(4)), 0, 0, 0};
                const Pricing::Line a = Pricing::line(miktar, part.real(0), part.real(1), d);
                invoiceLine.bind(1, idno)
                    .bind(2, stokno)
                    .bind(3, miktar)
                    .bind(4, part.real(0))
                    .bind(5, d.ind1)
                    .bind(6, part.real(1))
                    .bind(7, a.tutar)
                    .bind(8, a.indirimTutar)
                    .bind(9, a.netTutar)
                    .bind(10, a.vergiTutari)
                    .run();
                invoiceLine.reset();
                part.reset();
                gross += a.tutar;
                discount += a.indirimTutar;
                vat += a.vergiTutari;
            }
            // The line sums are rounded once; for gross 100.00, discount 10.00 and VAT 18.00 the
            // total is 108.00.
            gross = Pricing::round2(gross);
            discount = Pricing::round2(discount);
            vat = Pricing::round2(vat);
            const double total = Pricing::round2(gross - discount + vat);
            totals.bind(1, gross).bind(2, discount).bind(3, vat).bind(4, total).bind(5, idno).run();
            totals.reset();
            // A sale is debt (borc) and a return a credit (alacak); the due date is the invoice
            // date plus 60 days.
            entry.bind(1, carino)
                .bind(2, date)
                .bind(3, date + vadeGun)
                .bind(4, type)
                .bind(5, belge)
                .bind(6, idno)
                .bind(7, QStringLiteral("%1 no'lu fatura").arg(belge))
                .bind(8, isReturn ? 0.0 : total)
                .bind(9, isReturn ? total : 0.0)
                .run();
            entry.reset();
            ++written;
            // The demo dealer pays half of each invoice and nothing of the last four months,
            // so he always has overdue debt to be warned about.
            if (carino == 1 && date > now - 120) continue;
            // Other dealers leave one invoice in four unpaid, when below(4) is 0.
            if (carino != 1 && below(4) == 0) continue;
            const bool byCard = below(3) == 0;
            // A refund is booked as Tediye, a debt, and only for dealers other than 1.
            const bool refund = carino != 1 && below(15) == 0;
            // Dealer 1 pays exactly half. Others pay 0.5 + below(60)/100 of the total: a draw of
            // 30 on 108.00 gives 86.40.
            const double amount = Pricing::round2(total * (carino == 1 ? 0.5 : 0.5 + below(60) / 100.0));
            // Paid 10 days plus a drawn number of days after the invoice; the due date equals the
            // payment date.
            const double paid = date + 10 + below(20);
            const QString cBelge = QStringLiteral("THS%1").arg(++documentNo, 6, 10, QLatin1Char('0'));
            const QString cType = refund ? QStringLiteral("Tediye") : QStringLiteral("Tahsilat");
            collection.bind(1, carino)
                .bind(2, paid)
                .bind(3, cBelge)
                .bind(4, cType)
                .bind(5, byCard ? QStringLiteral("Sanal POS ödemesi") : QStringLiteral("Havale"))
                .bind(6, amount)
                .bind(7, byCard ? QStringLiteral("Kredi Kartı") : QStringLiteral("Havale/EFT"))
                .bind(8, paid)
                .bind(9, QStringLiteral("REF%1").arg(100000 + below(900000)))
                .run();
            collection.reset();
            const std::int64_t cId = m_db.lastInsertId();
            // A card payment that is not a refund gets a receipt. The receipt is inserted first
            // and its id is then stored on the collection as pos_sirano.
            if (byCard && !refund) {
                receipt.bind(1, cId)
                    .bind(2, amount)
                    .bind(3, QStringLiteral("4543 %1** **** %2").arg(10 + below(90)).arg(1000 + below(9000)))
                    .bind(4, QString::fromUtf8(pick(kBanks)))
                    .bind(5, 1 + below(3) * 3)
                    .bind(6, QStringLiteral("%1").arg(100000 + below(900000)))
                    .run();
                receipt.reset();
                // lastInsertId is now the receipt's id, not the collection's.
                setReceipt.bind(1, m_db.lastInsertId()).bind(2, cId).run();
                setReceipt.reset();
            }
            // A refund goes to borc and a collection to alacak.
            entry.bind(1, carino)
                .bind(2, paid)
                .bind(3, paid)
                .bind(4, cType)
                .bind(5, cBelge)
                .bind(6, cId)
                .bind(7,
                      byCard ? QStringLiteral("Kredi kartı tahsilatı") : QStringLiteral("Havale tahsilatı"))
                .bind(8, refund ? amount : 0.0)
                .bind(9, refund ? 0.0 : amount)
                .run();
            entry.reset();
            ++written;
        }
    };
    // A few hundred rows for the demo dealer, a large statement for BAYI3, a year of
    // monthly invoices for the others.
    const int dealers = int(std::size(kDealerNames));
    // Dealer 1 gets 300 rows, kLargeStatementDealer gets demoStatementRows, and every other dealer
    // gets 21, which is 12 invoices.
    for (int carino = 1; carino <= dealers; ++carino)
        dealer(carino, carino == 1                       ? 300
                       : carino == kLargeStatementDealer ? m_settings.demoStatementRows
                                                         : 21);
}

// Movements of every part for every dealer over the last year: one or two for the demo
// dealer (BAYI), one for each other dealer. A catalogue far beyond the demo's (the search
// benchmark's million parts) gives them to the two dealers the demo logs in as only, so
// that its database stays a size the benchmark can make in minutes.
void DemoData::movements() {
    // At most 100000 parts every dealer gets movements; above that only dealers 1 and 2 do, so
    // 40000 parts give 24 dealers and a million parts give 2.
    constexpr int kEveryDealerUpTo = 100000; // parts
    const int dealers = int(std::size(kDealerNames));
    const double now = today();
    static const char* const kReps[] = {"AHMET YILMAZ", "AYŞE ÇELİK", "MEHMET ÖZTÜRK"};
    // Steps through all parts in stokno order while the inserts below run on the same connection.
    Statement part = m_db.prepare("SELECT stokno, liste_fiyat, kdv FROM parts ORDER BY stokno");
    Statement movement = m_db.prepare(
        "INSERT INTO part_movements (carino, stokno, tarih, tip, belge_no, miktar, fiyat, ind1, kdv, tutar, "
        "indirim, net_tutar, vergi, vade_gun, satici_adi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 60, "
        "?)");
    // Starts at 500000, apart from the statements' counter, which starts at 1000.
    int documentNo = 500000;
    const int withMovements = m_settings.demoParts <= kEveryDealerUpTo ? dealers : 2;
    while (part.step()) {
        const int stokno = part.int32(0);
        for (int carino = 1; carino <= withMovements; ++carino) {
            // Dealer 1 gets 1 + below(2) movements per part and every other dealer gets one.
            const int count = carino == 1 ? 1 + below(2) : 1;
            for (int i = 0; i < count; ++i) {
                const bool isReturn = below(15) == 0;
                const double miktar = double(1 + below(8));
                const Pricing::Discounts d{double(5 * below(4)), 0, 0, 0};
                const Pricing::Line a = Pricing::line(miktar, part.real(1), part.real(2), d);
                movement.bind(1, carino)
                    .bind(2, stokno)
                    .bind(3, now - 1 - below(360) + 0.4)
                    .bind(4, isReturn ? QStringLiteral("İade Faturası") : QStringLiteral("Satış Faturası"))
                    .bind(5, QStringLiteral("FTR%1").arg(++documentNo, 6, 10, QLatin1Char('0')))
                    .bind(6, miktar)
                    .bind(7, part.real(1))
                    .bind(8, d.ind1)
                    .bind(9, part.real(2))
                    .bind(10, a.tutar)
                    .bind(11, a.indirimTutar)
                    .bind(12, a.netTutar)
                    .bind(13, a.vergiTutari)
                    .bind(14, QString::fromUtf8(kReps[(carino - 1) % 3]))
                    .run();
                movement.reset();
            }
        }
    }
}

void DemoData::screens() {
    struct Screen {
        int kind; // 1 announcement, 2 opening advertisement
        const char* title;
        const char* search;
        // A null subtitle binds an empty blob in place of a picture.
        const char* subtitle; // null: no picture
    };
    // Four announcements (kind 1) and four opening advertisements (kind 2). arama holds the search
    // each screen opens, and may be empty.
    static const Screen kScreens[] = {
        {1, "Yeni Ürünler Geldi", "#YENİ#", "Yeni eklenen parçaları görmek için tıklayın"},
        {1, "Kış Kampanyası", "#KAMPANYA#", "Kampanyalı ürünlerde özel fiyatlar"},
        {1, "Fren Balatalarında İndirim", "BALATA", "Tüm markalarda geçerli"},
        {1, "Bayi Toplantısı 20 Ocak'ta", "", nullptr},
        {2, "Aynı Gün Kargo", "", "16:00'ya kadar verilen siparişler aynı gün yola çıkar"},
        {2, "Filtre Haftası", "FILTRE", "Yağ, hava ve polen filtrelerinde kampanya"},
        {2, "Kampanyalı Ürünler", "#KAMPANYA#", "Sınırlı stokla özel fiyatlar"},
        {2, "Bu Hafta Yeni Gelenler", "#YENİ#", "Yeni parçalar stokta"},
    };
    Statement insert = m_db.prepare(
        "INSERT INTO screens (tur, sira, baslik, arama, resim, tarih) VALUES (?, ?, ?, ?, ?, ?)");
    // sira numbers 1 to 8 across both kinds, not per kind.
    int order = 0;
    for (const Screen& s : kScreens) {
        insert.bind(1, s.kind)
            .bind(2, ++order)
            .bind(3, QString::fromUtf8(s.title))
            .bind(4, QString::fromUtf8(s.search))
            .bindBlob(5, s.subtitle ? picture(QString::fromUtf8(s.title), QString::fromUtf8(s.subtitle), 605,
                                              405, "JPEG")
                                    : QByteArray())
            .bind(6, today())
            .run();
        insert.reset();
    }
}
