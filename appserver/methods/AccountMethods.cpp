#include "appserver/methods/AccountMethods.h"

#include "appserver/db/Database.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/Faults.h"
#include "appserver/http/ServerSettings.h"
#include "kit/data/DayCount.h"
#include "server/TMobilCariBilgisi.h"
#include "server/TSonucBilgisi.h"

#include <QDateTime>

namespace {
// The account of a workstation; an unknown workstation gets a record with Varmi false.
void login(CallContext& ctx) {
    const QString idsi = ctx.params.text();
    ctx.params.finish();
    TSonucBilgisi b;
    b.setBILGISAYARID(idsi);
    b.setVersion(ctx.faults.expectedVersion().value_or(ctx.settings.expectVersion));
    Statement q = ctx.db.prepare(R"(
SELECT u.sirano, u.adi, u.sifre, u.mail, u.aktif, c.carino, c.carikod, c.adi, c.tip,
       COALESCE(r.satici_no, 0), COALESCE(r.adi, ''), COALESCE(r.mail, ''), COALESCE(r.telefon, '')
FROM workstations w JOIN users u ON u.sirano = w.user_sirano JOIN customers c ON c.carino = u.carino
LEFT JOIN salesreps r ON r.satici_no = c.satici_no WHERE w.bilgisayarid = ?)");
    q.bind(1, idsi);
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
    ctx.result.addRecord(&b);
}

// The card of the customer behind a workstation (the number parameter is not used).
void customerCard(CallContext& ctx) {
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
        m.setTLBORC(q.real(26));
        m.setTLALACAK(q.real(27));
        m.setTLBAKIYE(q.real(26) - q.real(27));
    }
    ctx.result.addRecord(&m);
}

// A mail to the distributor goes to the outbox, where the admin command lists it.
void mail(CallContext& ctx, bool withSubject) {
    static const char* labels[] = {"Firma",         "Adres 1", "Adres 2",       "İlçe",        "Şehir",
                                   "Telefon",       "Faks",    "Vergi Dairesi", "Vergi No",    "Yetkili",
                                   "Kullanıcı Adı", "Şifre",   "E-posta",       "Kargo Ambarı"};
    const QString idsi = ctx.params.text();
    const QString baslik = ctx.params.text();
    QStringList body;
    for (const char* label : labels)
        body << QString::fromUtf8(label) + QStringLiteral(": ") + ctx.params.text();
    if (withSubject) body << QString() << ctx.params.text();
    ctx.params.finish();
    ctx.db.prepare("INSERT INTO outbox (tarih, tur, idsi, baslik, govde) VALUES (?, ?, ?, ?, ?)")
        .bind(1, kit::DayCount::fromDateTime(QDateTime::currentDateTime()))
        .bind(2, QString::fromLatin1(withSubject ? "mesaj" : "istek"))
        .bind(3, idsi)
        .bind(4, baslik)
        .bind(5, body.join(QLatin1Char('\n')))
        .run();
    ctx.result.addInt(1);
}
} // namespace

void AccountMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("BuyukGetir"), login);
    methods.add(QStringLiteral("MobilCariBilgisiGetir"), customerCard);
    methods.add(QStringLiteral("MailGonserCari"), [](CallContext& ctx) { mail(ctx, false); });
    methods.add(QStringLiteral("MailGonserCariNormal"), [](CallContext& ctx) { mail(ctx, true); });
}
