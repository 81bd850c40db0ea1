/*
 * Runs the table of calls one by one against a TestHttpServer whose handler stores each request's
 * prefixed headers and body under a mutex and answers with an error the test swallows. After each
 * call exactly one stored request is expected; it becomes a golden line and its method name is
 * collected. The collected names must cover every method parsed out of the client's header. The
 * lines are then written to the golden file when asked and compared with it line by line.
 */
#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "server/proxim.h"
#include "tests/support/TestHttpServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>
#include <httplib.h>
#include <mutex>

// Every method of the client called once with fixed arguments, each request held to the
// form in golden/requests.jsonl: one line per call, its name, the Kelvar-* headers it sent
// (when any) and its body exactly as the client wrote it. The arguments of a call are all
// different, so two of them swapped in the client show here. A deliberate change of the
// wire form rewrites the file: KELVAR_REWRITE_GOLDEN_REQUESTS=1 (docs/protocol.md).
namespace {
// GOLDEN_DIR is a macro joined to the file name by string literal concatenation.
const char* kGolden = GOLDEN_DIR "/requests.jsonl";
const char* kRewrite = "KELVAR_REWRITE_GOLDEN_REQUESTS";

struct Call {
    QString name; // the method, with a suffix for a second form of it
    // Makes one call on the given client; its result is ignored, only the request it sends
    // matters.
    std::function<void(TServerMethods1Client&)> run;
};

// The record passed by every call that takes one; its password holds a quote and a backslash so
// their escaping is fixed in the golden lines.
TSonucBilgisi record() {
    TSonucBilgisi b;
    b.setBILGISAYARID(QStringLiteral("WS-9"));
    b.setSirano(17);
    b.setADI(QStringLiteral("BAYİ"));
    b.setSIFRE(QStringLiteral("p\"a\\ss"));
    b.setCARINO(1203);
    b.setCariAdi(QStringLiteral("ÖZGÜR OTO"));
    b.setMusteriTipi(3);
    return b;
}

// Integers, doubles and texts in each call differ from one another (doubles exact in
// binary, so their text is stable).
QList<Call> calls() {
    // Static so the capture-less lambdas can use it and take its address; it lives past calls()
    // while the lambdas run.
    static const TSonucBilgisi b = record();
    using C = TServerMethods1Client;
    return {
        {"BuyukGetir", [](C& c) { c.BuyukGetir(QStringLiteral("WS-1")); }},
        {"StokAraGetirKelvar", [](C& c) { c.StokAraGetirKelvar(QStringLiteral("FİLTRE"), &b); }},
        {"EnVer", [](C& c) { c.EnVer(101); }},
        {"YenilerVer2", [](C& c) { c.YenilerVer2(102); }},
        {"KampanyaliVer2", [](C& c) { c.KampanyaliVer2(103, 104); }},
        {"StokHareketVer", [](C& c) { c.StokHareketVer(105, 106); }},
        {"SepetVer2", [](C& c) { c.SepetVer2(107); }},
        {"SepetEkle2",
         [](C& c) {
             // Doubles such as 3.125 and 7.0625 are sums of powers of two, exact in binary, so
             // they print the same everywhere.
             c.SepetEkle2(&b, 201, 202, QStringLiteral("BRK-1"), QStringLiteral("STOK ADI"), 1.5, 2.25, 3.125,
                          4.5, 203, 204, 5.75, 6.875, 7.0625);
         }},
        {"SepetGuncelle2",
         [](C& c) {
             c.SepetGuncelle2(&b, 211, 212, QStringLiteral("BRK-2"), QStringLiteral("STOK İKİ"), 1.25, 2.5,
                              3.75, 4.125, 213, 214, 5.5, 6.25, 7.125);
         }},
        {"SepetSatirSil", [](C& c) { c.SepetSatirSil(&b, 221, QStringLiteral("silindi")); }},
        {"SepetHepsiniSil", [](C& c) { c.SepetHepsiniSil(&b); }},
        {"SepetSecimGuncelle", [](C& c) { c.SepetSecimGuncelle(231, 232); }},
        {"KargolarVer", [](C& c) { c.KargolarVer(233); }},
        {"KargoVer", [](C& c) { c.KargoVer(); }},
        {"TeslimVer", [](C& c) { c.TeslimVer(); }},
        {"SiparisKaydet",
         [](C& c) { c.SiparisKaydet(&b, 241, 242, 243, QStringLiteral("açıklama \"1\""), 244, 245); }},
        {"SiparisKaydet onaylı",
         [](C& c) {
             // The second form of SiparisKaydet also passes an Onay, so both forms of the request
             // are held.
             c.SiparisKaydet(&b, 246, 247, 248, QStringLiteral("açıklama 2"), 249, 250,
                             C::Onay{QStringLiteral("anahtar-1"), 1234.5});
         }},
        {"OncekiSiparisler", [](C& c) { c.OncekiSiparisler(301); }},
        {"SiparisAyrintisi2", [](C& c) { c.SiparisAyrintisi2(302, 303); }},
        {"SiparisAytintisiDip", [](C& c) { c.SiparisAytintisiDip(304, 305); }},
        {"CariEkstreVer", [](C& c) { c.CariEkstreVer(306); }},
        {"FaturaGetir", [](C& c) { c.FaturaGetir(307, 308); }},
        {"FaturaAltGetir", [](C& c) { c.FaturaAltGetir(309); }},
        {"Tahsilat", [](C& c) { c.Tahsilat(310); }},
        {"SanalposSiranoVer", [](C& c) { c.SanalposSiranoVer(311); }},
        {"SAnalPosPdfVer",
         [](C& c) {
             // The out-parameter is only needed by the signature; its value is not checked.
             qint64 size = 0;
             c.SAnalPosPdfVer(312, size);
         }},
        {"CariDurumVer", [](C& c) { c.CariDurumVer(313); }},
        {"CariVadeGunGecmismiBul", [](C& c) { c.CariVadeGunGecmismiBul(314); }},
        {"TumSiparislerVer", [](C& c) { c.TumSiparislerVer(315, 316); }},
        {"AcilisEkranlarVer2", [](C& c) { c.AcilisEkranlarVer2(); }},
        {"KayanYaziGetir", [](C& c) { c.KayanYaziGetir(); }},
        {"BannerResimVer",
         [](C& c) {
             qint64 size = 0;
             c.BannerResimVer(size);
         }},
        {"BannerResimVer2",
         [](C& c) {
             qint64 size = 0;
             c.BannerResimVer2(size);
         }},
        {"BannerResimVer3",
         [](C& c) {
             qint64 size = 0;
             c.BannerResimVer3(size);
         }},
        {"BalonGetir", [](C& c) { c.BalonGetir(&b); }},
        {"AcilisReklamAdet", [](C& c) { c.AcilisReklamAdet(); }},
        {"AcilisREklamVer", [](C& c) { c.AcilisREklamVer(401); }},
        {"CariAra", [](C& c) { c.CariAra(&b, QStringLiteral("ŞİMŞEK")); }},
        {"CariAra boş kayıt", [](C& c) { c.CariAra(nullptr, QStringLiteral("YOK")); }},
        {"CariSepetVer", [](C& c) { c.CariSepetVer(&b, 402); }},
        {"SepetSayisi", [](C& c) { c.SepetSayisi(&b); }},
        {"TusSonuclariVer", [](C& c) { c.TusSonuclariVer(&b); }},
        {"RaporGetir",
         [](C& c) {
             qint64 size = 0;
             // The two doubles are the date arguments, distinct from each other and from the ints.
             c.RaporGetir(403, 404, 405, 406, QStringLiteral("AHMET YILMAZ"), 45000.25, 45030.75, size);
         }},
        {"RaporAlinanSiparisler", [](C& c) { c.RaporAlinanSiparisler(&b, 45001.5, 45002.125); }},
        {"RaporEnCokSatilanStoklar", [](C& c) { c.RaporEnCokSatilanStoklar(&b, 45003.5, 45004.625); }},
        {"BakiyelerVer2", [](C& c) { c.BakiyelerVer2(501); }},
        {"BakiyeDuzenle",
         [](C& c) { c.BakiyeDuzenle(&b, 502, 503, 504, 8.5, 9.25, QStringLiteral("BRK-3")); }},
        {"BakiyeDegistir",
         [](C& c) { c.BakiyeDegistir(&b, 505, 506, 507, 10.5, 11.25, QStringLiteral("BRK-4")); }},
        {"BakiyeFiyatDegistir",
         [](C& c) {
             c.BakiyeFiyatDegistir(&b, 508, 509, 510, 12.5, 13.25, QStringLiteral("BRK-5"), 14.125, 15.0625);
         }},
        {"MailGonserCari",
         [](C& c) {
             c.MailGonserCari(
                 QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m3"), QStringLiteral("m4"),
                 QStringLiteral("m5"), QStringLiteral("m6"), QStringLiteral("m7"), QStringLiteral("m8"),
                 QStringLiteral("m9"), QStringLiteral("m10"), QStringLiteral("m11"), QStringLiteral("m12"),
                 QStringLiteral("m13"), QStringLiteral("m14"), QStringLiteral("m15"), QStringLiteral("m16"));
         }},
        {"MailGonserCariNormal",
         [](C& c) {
             c.MailGonserCariNormal(QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3"),
                                    QStringLiteral("n4"), QStringLiteral("n5"), QStringLiteral("n6"),
                                    QStringLiteral("n7"), QStringLiteral("n8"), QStringLiteral("n9"),
                                    QStringLiteral("n10"), QStringLiteral("n11"), QStringLiteral("n12"),
                                    QStringLiteral("n13"), QStringLiteral("n14"), QStringLiteral("n15"),
                                    QStringLiteral("n16"), QStringLiteral("Merhaba,\"iki kelime\""));
         }},
        {"MobilCariBilgisiGetir", [](C& c) { c.MobilCariBilgisiGetir(601, QStringLiteral("WS-2")); }},
        {"StokKodlariEslestir",
         [](C& c) {
             // A string list argument, one entry holding spaces, so the golden line shows how
             // lists are written.
             c.StokKodlariEslestir({QStringLiteral("STK0000001"), QStringLiteral("1234 567 890")}, &b);
         }},
    };
}

// The methods the client declares: the public member functions of proxim.h named with a
// capital, the constructor aside.
QSet<QString> declaredMethods() {
    // PROXIM_HEADER is the path to the client's header; an unreadable file gives an empty set,
    // which the test rejects.
    QFile header(QStringLiteral(PROXIM_HEADER));
    if (!header.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(header.readAll());
    // Keeps the text after the first public: up to the next private:, so private members are not
    // counted.
    text = text.section(QStringLiteral("public:"), 1).section(QStringLiteral("private:"), 0, 0);
    // A capitalised name directly followed by an opening parenthesis counts as a method, e.g. int
    // EnVer( gives EnVer; lines that start with // are skipped.
    static const QRegularExpression declaration(QStringLiteral(R"(\b([A-Z][A-Za-z0-9_]*)\()"));
    QSet<QString> names;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("//"))) continue;
        for (const auto& m : declaration.globalMatch(line))
            names.insert(m.captured(1));
    }
    // The constructor matches the pattern too but sends no request.
    names.remove(QStringLiteral("TServerMethods1Client"));
    return names;
}

// Encodes text as a JSON string literal by writing a one-element array and cutting the brackets
// off: a becomes ["a"], then "a" with its quotes and escapes.
QString jsonText(const QString& text) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// One golden line: {"call":name,"headers":{...},"request":body}, the body as it came.
QString line(const QString& name, const QJsonObject& headers, const std::string& body) {
    // The headers member is left out when empty; the body goes in raw, not re-encoded, so any
    // change to its bytes shows.
    QString out = QStringLiteral("{\"call\":") + jsonText(name);
    if (!headers.isEmpty())
        out += QStringLiteral(",\"headers\":") +
               QString::fromUtf8(QJsonDocument(headers).toJson(QJsonDocument::Compact));
    return out + QStringLiteral(",\"request\":") + QString::fromStdString(body) + QLatin1Char('}');
}
} // namespace

class TstRequestGolden : public QObject {
    Q_OBJECT
private slots:
    void everyRequestIsWrittenAsItsGoldenForm();
};

void TstRequestGolden::everyRequestIsWrittenAsItsGoldenForm() {
    std::mutex mutex;
    std::vector<std::pair<QJsonObject, std::string>> received;
    TestHttpServer server([&](const httplib::Request& req, httplib::Response& res) {
        QJsonObject headers;
        // Header names are matched by prefix regardless of case; all other headers are left out of
        // the golden line.
        for (const auto& [name, value] : req.headers)
            if (QString::fromStdString(name).startsWith(QLatin1String("Kelvar-"), Qt::CaseInsensitive))
                headers.insert(QString::fromStdString(name), QString::fromStdString(value));
        {
            const std::lock_guard lock(mutex);
            received.emplace_back(headers, req.body);
        }
        // Every call fails the same way: only the request is looked at here.
        res.status = 500;
        res.set_content(R"({"error":"kaydedildi"})", "application/json");
    });
    kit::Connection connection;
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(server.portText());
    connection.open();
    TServerMethods1Client client(connection);

    QStringList written;
    QSet<QString> commands;
    for (const Call& call : calls()) {
        try {
            // The error reply makes every call throw a NetError, which is expected and ignored;
            // any other exception fails the test.
            call.run(client);
        } catch (const kit::NetError&) {
        }
        const std::lock_guard lock(mutex);
        // Each call must send exactly one request; none or a second one fails here, naming the
        // call. The lock is held until the list is cleared for the next call.
        QVERIFY2(received.size() == 1, qPrintable(call.name));
        const auto& [headers, body] = received.front();
        written << line(call.name, headers, body);
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
        // The command has the form class.method; the part after the dot is kept, e.g.
        // TServerMethods1.EnVer gives EnVer.
        commands.insert(request.value(QStringLiteral("command")).toString().section(QLatin1Char('.'), 1));
        received.clear();
    }
    // A method added to the client without a line here is a request nobody holds.
    const QSet<QString> declared = declaredMethods();
    // An empty set means the header could not be read or parsed, which would make the coverage
    // check below pass for nothing.
    QVERIFY(!declared.isEmpty());
    QVERIFY2(commands.contains(declared), qPrintable(QStringList((declared - commands).values()).join(u' ')));

    // With the variable set to 1 the file is rewritten first, so the comparison below then runs
    // against the new content.
    if (qEnvironmentVariableIntValue(kRewrite) == 1) {
        QFile out(QString::fromLatin1(kGolden));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((written.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        qWarning("%s rewritten (%lld calls)", kGolden, qlonglong(written.size()));
    }
    QFile golden(QString::fromLatin1(kGolden));
    QVERIFY2(golden.open(QIODevice::ReadOnly), kGolden);
    const QStringList expected =
        QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList differences;
    // Compares position by position up to the longer list, with (none) for a missing line, so
    // added, removed and changed calls all show in one report.
    for (qsizetype i = 0; i < std::max(expected.size(), written.size()); ++i) {
        const QString want = i < expected.size() ? expected[i] : QStringLiteral("(none)");
        const QString got = i < written.size() ? written[i] : QStringLiteral("(none)");
        if (want != got) differences << QStringLiteral("golden:  %1\nwritten: %2").arg(want, got);
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("\n"))));
}

QTEST_GUILESS_MAIN(TstRequestGolden)
#include "tst_requestgolden.moc"
