/*
 * Registers four client calls: a workstation login that returns the user, customer and sales-rep
 * record, a customer card for a workstation, and two writers to the outbox for messages and
 * password-change requests. Login throttles each address by counting its failed look-ups of
 * unknown workstations. On success it binds the address to the user, so that number-only calls
 * from that address pass AddressBinding. The outbox writers accept only identifiers found in
 * workstations and answer 0 or 1 instead of failing.
 */
#include "appserver/methods/AccountMethods.h"

#include "appserver/db/Database.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/Faults.h"
#include "appserver/http/MethodError.h"
#include "appserver/http/Policy.h"
#include "appserver/http/ServerSettings.h"
#include "appserver/methods/AddressBinding.h"
#include "kit/data/DayCount.h"
#include "server/CommaText.h"
#include "server/TMobilCariBilgisi.h"
#include "server/TSonucBilgisi.h"

#include <QDateTime>

namespace {
// Look-ups of unknown workstations an address may make in a minute: a client that is not
// registered asks once per start; guessing identifiers asks thousands of times.
constexpr int kFailedLookupsPerMinute = 20;

// The account of a workstation; an unknown workstation gets a record with Varmi false.
void login(CallContext& ctx) {
    const QString idsi = ctx.params.text();
    ctx.params.finish();
    // Time is a day count, so one minute is 1/(24*60) of a day and one hour is 1/24.
    const double t = kit::DayCount::fromDateTime(QDateTime::currentDateTime());
    const QString from = QString::fromStdString(ctx.from);
    {
        Statement failed =
            ctx.db.prepare("SELECT COUNT(*) FROM failed_lookups WHERE address = ? AND tarih > ?");
        failed.bind(1, from).bind(2, t - 1.0 / (24 * 60));
        // Once 20 failures from this address fall within the last minute, every further login from
        // it, even one for a registered workstation, gets 429 until the oldest failure leaves the
        // window.
        if (failed.step() && failed.int32(0) >= kFailedLookupsPerMinute)
            throw MethodError(
                QStringLiteral("Çok fazla başarısız deneme. Lütfen bir dakika sonra tekrar deneyiniz."), 429);
    }
    TSonucBilgisi b;
    b.setBILGISAYARID(idsi);
    // A staged fault may override the version put in the record; otherwise the --expect-version
    // setting applies.
    b.setVersion(ctx.faults.expectedVersion().value_or(ctx.settings.expectVersion));
    Statement q = ctx.db.prepare(R"(
SELECT u.sirano, u.adi, u.sifre, u.mail, u.aktif, c.carino, c.carikod, c.adi, c.tip,
       COALESCE(r.satici_no, 0), COALESCE(r.adi, ''), COALESCE(r.mail, ''), COALESCE(r.telefon, '')
FROM workstations w JOIN users u ON u.sirano = w.user_sirano JOIN customers c ON c.carino = u.carino
LEFT JOIN salesreps r ON r.satici_no = c.satici_no WHERE w.bilgisayarid = ?)");
    q.bind(1, idsi);
    // Only the first row is read; with no row the record keeps its defaults and Varmi stays false.
    if (q.step()) {
        b.setSirano(q.int32(0));
        b.setADI(q.text(1));
        b.setSIFRE(q.text(2));
        b.setKullanicimail(q.text(3));
        b.setAKTIF(q.int32(4));
        b.setCARINO(q.int32(5));
        b.setcarikod(q.text(6));
        b.setCariAdi(q.text(7));
        b.setMusteriTipi(q.int32(8));
        b.setSaticiNo(q.int32(9));
        b.setSaticiAdi(q.text(10));
        b.setSaticiMail(q.text(11));
        b.setSaticiTelefon(q.text(12));
        b.setVarmi(true);
    }
    q.reset();
    // Only an active known user binds the address; a known but inactive one neither binds nor
    // counts as a failed look-up.
    if (b.Varmi() && b.AKTIF() == 1) {
        AddressBinding::bind(ctx, b.Sirano());
    } else if (!b.Varmi()) {
        // Failure rows older than an hour are pruned only when a new failure is recorded, which
        // keeps the table limited to recent failures.
        ctx.db.prepare("DELETE FROM failed_lookups WHERE tarih < ?").bind(1, t - 1.0 / 24).run();
        ctx.db.prepare("INSERT INTO failed_lookups (address, tarih) VALUES (?, ?)")
            .bind(1, from)
            .bind(2, t)
            .run();
    }
    // The record is returned whether or not the workstation was found, so an unknown one still
    // gets BILGISAYARID, the version and Varmi false.
    ctx.result.addRecord(&b);
}

// The card of the customer behind a workstation (the number parameter is not used).
void customerCard(CallContext& ctx) {
    // The leading number is read and dropped so that the text after it is the one read.
    ctx.params.int32();
    const QString idsi = ctx.params.text();
    ctx.params.finish();
    TMobilCariBilgisi m;
    m.setBILGISAYARID(idsi);
    Statement q = ctx.db.prepare(R"(
SELECT c.carino, c.carikod, c.adi, c.sehir, c.ilce, c.adres1, c.adres2, c.ulke, c.tel1, c.tel2, c.gsm, c.fax1, c.fax2,
       c.email, c.vergi_dairesi, c.vergi_no, c.yetkili, c.ana_grup, c.alt_grup, c.ozel_kod, u.adi, u.sifre, u.mail,
       COALESCE(r.adi, ''), COALESCE(r.mail, ''), COALESCE(r.telefon, ''),
       (SELECT COALESCE(SUM(borc), 0) FROM statement_entries e WHERE e.carino = c.carino),
       (SELECT COALESCE(SUM(alacak), 0) FROM statement_entries e WHERE e.carino = c.carino)
FROM workstations w JOIN users u ON u.sirano = w.user_sirano JOIN customers c ON c.carino = u.carino
LEFT JOIN salesreps r ON r.satici_no = c.satici_no WHERE w.bilgisayarid = ?)");
    q.bind(1, idsi);
    if (q.step()) {
        m.setCARINO(q.int32(0));
        m.setCARIKOD(q.text(1));
        m.setCARIADI(q.text(2));
        m.setSEHIR(q.text(3));
        m.setILCE(q.text(4));
        m.setADRES1(q.text(5));
        m.setADRES2(q.text(6));
        m.setULKE(q.text(7));
        m.setTEL1(q.text(8));
        m.setTEL2(q.text(9));
        m.setGSM(q.text(10));
        m.setFAX1(q.text(11));
        m.setFAX2(q.text(12));
        m.setEMAIL(q.text(13));
        m.setVERGIDAIRESI(q.text(14));
        m.setVERGINO(q.text(15));
        m.setYETKILI(q.text(16));
        m.setAnaGrup(q.text(17));
        m.setAltGrup(q.text(18));
        m.setOzelKod(q.text(19));
        m.setKULLANICIADI(q.text(20));
        m.setSIFRE(q.text(21));
        m.setMAIL(q.text(22));
        m.setSATICIADI(q.text(23));
        m.setSATICIMAIL(q.text(24));
        m.setSATICITELEFON(q.text(25));
        // Debit and credit are sums over all of the customer's statement rows with no date limit,
        // and the balance is their difference.
        m.setTLBORC(q.real(26));
        m.setTLALACAK(q.real(27));
        m.setTLBAKIYE(q.real(26) - q.real(27));
    }
    ctx.result.addRecord(&m);
}

// Longest texts a mail or request may carry; anything longer is refused, not cut.
constexpr qsizetype kFieldMax = 200;
constexpr qsizetype kTextMax = 20000;

// A field is one line of the body: control characters (line breaks) become blanks, so a
// value cannot add lines of its own.
QString oneLine(QString text) {
    // Any UTF-16 unit below a space, including tab, CR and LF, becomes a space.
    for (QChar& c : text)
        if (c.unicode() < u' ') c = u' ';
    return text;
}

// A mail (MailGonserCariNormal) or a password-change request (MailGonserCari) to the
// distributor goes to the outbox, where the admin commands list it. Only a registered
// workstation may write there. The body never holds a password: a mail's "sifre" is not
// read, and a request's (the password asked for) is kept beside the body until an
// administrator applies it. 1 when stored, 0 when refused.
void mail(CallContext& ctx, bool isMail) {
    struct Field {
        const char* label;
        bool inBody;
    };
    // Each entry consumes one text parameter in this order, so reordering shifts every value;
    // kKullanici and kSifre are indices into this array.
    static const Field fields[] = {
        {"Firma", true},    {"Adres 1", true},      {"Adres 2", true},       {"İlçe", true},
        {"Şehir", true},    {"Telefon", true},      {"Faks", true},          {"Vergi Dairesi", true},
        {"Vergi No", true}, {"Yetkili", true},      {"Kullanıcı Adı", true}, {"Şifre", false},
        {"E-posta", true},  {"Kargo Ambarı", true},
    };
    constexpr int kKullanici = 10;
    constexpr int kSifre = 11;
    const QString idsi = ctx.params.text();
    const QString baslik = oneLine(ctx.params.text());
    QStringList values;
    for (std::size_t i = 0; i < std::size(fields); ++i)
        values << oneLine(ctx.params.text());
    // Only a mail carries a free text after the fields; it skips oneLine because it reaches the
    // body through CommaText::split.
    const QString konu = isMail ? ctx.params.text() : QString();
    ctx.params.finish();

    // Lengths count UTF-16 units, and a title made only of blanks is refused.
    bool valid = idsi.size() <= kFieldMax && baslik.size() <= kFieldMax && konu.size() <= kTextMax &&
                 !baslik.trimmed().isEmpty();
    for (const QString& value : values)
        valid = valid && value.size() <= kFieldMax;
    if (isMail)
        valid = valid && !konu.trimmed().isEmpty();
    else
        valid = valid && !values[kKullanici].trimmed().isEmpty() && !values[kSifre].isEmpty();
    Statement registered = ctx.db.prepare("SELECT 1 FROM workstations WHERE bilgisayarid = ?");
    registered.bind(1, idsi);
    // The registration query runs only when the values passed, and an unregistered identifier gets
    // the same 0 as a malformed call.
    valid = valid && registered.step();
    registered.reset();
    if (!valid) {
        ctx.result.addInt(0);
        return;
    }

    QStringList body;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // Fields with inBody false, which is only Şifre, stay out of the body.
        if (fields[i].inBody)
            body << QString::fromUtf8(fields[i].label) + QStringLiteral(": ") + values[int(i)];
    }
    // A blank line separates the fields from the message text.
    if (isMail) body << QString() << CommaText::split(konu);
    Statement insert = ctx.db.prepare(
        "INSERT INTO outbox (tarih, tur, idsi, baslik, govde, kullanici, istenen_sifre, durum) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, kit::DayCount::fromDateTime(QDateTime::currentDateTime()))
        .bind(2, QString::fromLatin1(isMail ? "mesaj" : "istek"))
        .bind(3, idsi)
        .bind(4, baslik)
        .bind(5, body.join(QLatin1Char('\n')));
    // A mail stores no user, a NULL password and an empty status; a request stores the trimmed
    // user name, the raw password and the status bekliyor.
    if (isMail)
        insert.bind(6, QString()).bindNull(7).bind(8, QString());
    else
        insert.bind(6, values[kKullanici].trimmed())
            .bind(7, values[kSifre])
            .bind(8, QStringLiteral("bekliyor"));
    insert.run();
    ctx.result.addInt(1);
}
} // namespace

void AccountMethods::registerAll(Dispatcher& methods) {
    // Each method is registered with who may call it and whether it writes; all four are open to
    // anyone, and only the two outbox writers write.
    methods.add(QStringLiteral("BuyukGetir"), {Who::Anyone, Writes::No}, login);
    methods.add(QStringLiteral("MobilCariBilgisiGetir"), {Who::Anyone, Writes::No}, customerCard);
    methods.add(QStringLiteral("MailGonserCari"), {Who::Anyone, Writes::Yes},
                [](CallContext& ctx) { mail(ctx, false); });
    methods.add(QStringLiteral("MailGonserCariNormal"), {Who::Anyone, Writes::Yes},
                [](CallContext& ctx) { mail(ctx, true); });
}
