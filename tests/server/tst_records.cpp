/*
 * Checks how records are written to and read from JSON by RecordWriter and RecordReader. Written
 * forms are compared byte for byte with golden files from GOLDEN_DIR, and read-backs must write
 * the same JSON again. The reader's rejections are matched by a phrase of their error text,
 * repeated objects are written as references, and Kopyala must copy every field. The Filler helper
 * gives each field its own value through visitFields, so a field dropped by writing, reading or
 * copying shows as a difference.
 */
#include "kit/net/NetError.h"
#include "kit/net/RecordFields.h"
#include "kit/net/RecordReader.h"
#include "kit/net/RecordWriter.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"

#include <QTest>

using kit::RecordReader;
using kit::RecordWriter;

namespace {
// Reads a golden file and trims surrounding whitespace such as a final newline, so it compares
// with the writer's output; a missing file aborts the whole run through qFatal.
QByteArray golden(const char* name) {
    QFile file(QStringLiteral(GOLDEN_DIR "/%1").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing golden file %s", name);
    return file.readAll().trimmed();
}

// The writer's output as bytes; a null record writes as null.
QByteArray json(const kit::JsonRecord* record) {
    return QByteArray::fromStdString(RecordWriter::toJson(record));
}

// Sets many fields to distinct values, the password with a quote, backslash, tab and control
// character so that escaping is pinned down by the golden file.
TSonucBilgisi filledLogin() {
    TSonucBilgisi b;
    b.setBILGISAYARID(QStringLiteral("966633885137130"));
    b.setSaticiMail(QStringLiteral("satis@kelvar.com.tr"));
    b.setSirano(17);
    b.setCariAdi(QStringLiteral("ÖZGÜR OTO YEDEK PARÇA LTD. ŞTİ."));
    b.setSIFRE(QStringLiteral("a\"b\\c\td\x01"));
    b.setSaticiNo(3);
    b.setCARINO(1203);
    b.setAKTIF(1);
    b.setKullanicimail(QStringLiteral("ozgur@example.com"));
    b.setADI(QStringLiteral("ÖZGÜR"));
    b.setSaticiTelefon(QStringLiteral("0 (232) 555 12 12"));
    b.setcarikod(QStringLiteral("120.01.203"));
    b.setVarmi(true);
    b.setSaticiAdi(QStringLiteral("Ayşe Çelik"));
    b.setBilgiSayarAdi(QStringLiteral("BAYI-PC"));
    b.setDisip(QStringLiteral("85.105.1.2"));
    b.setIcip(QStringLiteral("192.168.1.20"));
    b.setBilgisayarKullanici(QStringLiteral("muhasebe"));
    b.setMusteriTipi(3);
    b.setVersion(6);
    return b;
}

// Returns a shared pointer so that the same screen object can be placed in a list twice.
std::shared_ptr<TAcilisEkran> screen(int no, const QString& title, const QString& search) {
    auto s = std::make_shared<TAcilisEkran>();
    s->setSiraNo(no);
    s->setResim(QStringLiteral("89504E47"));
    s->setBaslik(title);
    s->setArama(search);
    return s;
}

// Every field of a record set to a value of its own, from its name and place.
class Filler : public kit::RecordFields {
public:
    // Each string gets its field's name plus non-ASCII letters and a quote, so every value is
    // distinct and needs escaping.
    void field(const char* name, QString& value) override {
        value = QString::fromLatin1(name) + QStringLiteral(" ş\"ı");
    }
    // Ints and doubles count up in the order visitFields meets them, e.g. a first int gets 1 and a
    // double after it 2.25, so two fields swapped in writing or copying show.
    void field(const char*, int& value) override { value = ++m_next; }
    void field(const char*, double& value) override { value = ++m_next + 0.25; }
    void field(const char*, bool& value) override { value = true; }
    // List fields are left at their defaults.
    void field(const char*, kit::RecordList&) override {}

private:
    int m_next = 0;
};

template <class R>
R filled() {
    R record;
    Filler filler;
    record.visitFields(filler);
    return record;
}

// Returns the reader's error text, or a marker string when reading succeeded, so cases can look
// for a phrase in it.
QString readError(const QByteArray& text, kit::JsonRecord& into) {
    try {
        RecordReader::fromJson(text.toStdString(), into);
        return QStringLiteral("no error");
    } catch (const kit::NetError& e) {
        return e.text();
    }
}
} // namespace

class TstRecords : public QObject {
    Q_OBJECT
private slots:
    void loginRecordMatchesGoldenFiles();
    void openingScreensMatchGoldenFiles();
    void readerRules();
    void referencesShareTheEarlierObject();
    void kopyalaCopiesEveryField();
};

void TstRecords::loginRecordMatchesGoldenFiles() {
    TSonucBilgisi empty;
    // Both the default and the filled login must match their golden files exactly.
    QCOMPARE(json(&empty), golden("sonucbilgisi_default.json"));
    const TSonucBilgisi filled = filledLogin();
    QCOMPARE(json(&filled), golden("sonucbilgisi_filled.json"));

    TSonucBilgisi back;
    // Reading the golden text back and writing it again gives the same bytes, so writer and reader
    // agree on every field.
    QVERIFY(RecordReader::fromJson(golden("sonucbilgisi_filled.json").toStdString(), back));
    QCOMPARE(json(&back), json(&filled));
    QCOMPARE(back.SIFRE(), QStringLiteral("a\"b\\c\td\x01"));
    QCOMPARE(back.CariAdi(), filled.CariAdi());
    QCOMPARE(json(nullptr), QByteArray("null"));
}

void TstRecords::openingScreensMatchGoldenFiles() {
    TAcilisEkranlariki two;
    two.setEkranlar({screen(1, QStringLiteral("Yeni Ürünler"), QStringLiteral("#YENİ#")),
                     screen(2, QStringLiteral("Kış Kampanyası"), QStringLiteral("#KAMPANYA#"))});
    QCOMPARE(json(&two), golden("acilisekranlari_two.json"));
    TAcilisEkranlariki none;
    QCOMPARE(json(&none), golden("acilisekranlari_none.json"));

    TAcilisEkranlariki back;
    QVERIFY(RecordReader::fromJson(golden("acilisekranlari_two.json").toStdString(), back));
    QCOMPARE(back.Ekranlar().size(), 2);
    QCOMPARE(back.Ekranlar()[1]->Arama(), QStringLiteral("#KAMPANYA#"));
    QCOMPARE(json(&back), json(&two));
    QVERIFY(RecordReader::fromJson(golden("acilisekranlari_none.json").toStdString(), back));
    QVERIFY(back.Ekranlar().isEmpty());
}

void TstRecords::readerRules() {
    // A member the JSON leaves out keeps its default; order does not matter.
    TSonucBilgisi partial;
    QVERIFY(RecordReader::fromJson(
        R"({"fields":{"FCARINO":5,"FVarmi":true},"id":1,"type":"baglantiu.TSonucBilgisi"})", partial));
    QCOMPARE(partial.CARINO(), 5);
    QCOMPARE(partial.Varmi(), true);
    // Members absent from the JSON keep the constructor defaults, 1 for both MusteriTipi and
    // Version.
    QCOMPARE(partial.MusteriTipi(), 1);
    QCOMPARE(partial.Version(), 1);

    TSonucBilgisi nothing;
    // A null document reads as false without throwing.
    QVERIFY(!RecordReader::fromJson("null", nothing));

    struct Case {
        const char* json;
        const char* expected;
    };
    // Each case must throw: an unknown field, a wrong record type, a string or a fraction for an
    // int, a number for a bool, an unknown top-level member, no type, truncated JSON, and data
    // after the object.
    const Case cases[] = {
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FYOK":1}})", "FYOK alanı yok"},
        {R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{}})", "TSonucBilgisi bekleniyordu"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":"5"}})", "tam sayı bekleniyordu"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":1.5}})", "tam sayı bekleniyordu"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FVarmi":1}})",
         "mantıksal değer bekleniyordu"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"extra":0,"fields":{}})", "bilinmeyen üye: extra"},
        {R"({"id":1,"fields":{}})", "türü yok"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FADI":"x"})", "bozuk"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{}} [])", "yapı hatalı"},
    };
    for (const Case& c : cases) {
        TSonucBilgisi target;
        const QString error = readError(c.json, target);
        QVERIFY2(error.contains(QString::fromUtf8(c.expected)),
                 qPrintable(QStringLiteral("%1 -> %2").arg(c.json, error)));
    }
}

void TstRecords::referencesShareTheEarlierObject() {
    // The writer numbers objects per run and writes an object met again as a reference.
    auto shared = screen(7, QStringLiteral("Duyuru"), QStringLiteral("FİLTRE"));
    TAcilisEkranlariki list;
    list.setEkranlar({shared, shared});
    const QByteArray text = json(&list);
    // The second occurrence is written as a ref to the id given at its first; that id is 2 because
    // the list itself took 1.
    QVERIFY2(text.contains(R"({"type":"mobilstokunit.TAcilisEkran","ref":2})"), text);

    TAcilisEkranlariki back;
    QVERIFY(RecordReader::fromJson(text.toStdString(), back));
    QCOMPARE(back.Ekranlar().size(), 2);
    // The ref is resolved to the very same object, not a copy.
    QCOMPARE(back.Ekranlar()[0].get(), back.Ekranlar()[1].get());
    QCOMPARE(back.Ekranlar()[1]->Arama(), QStringLiteral("FİLTRE"));

    TAcilisEkranlariki broken;
    // A ref to an id never defined is an error, and so is a ref to an object of another type than
    // the list holds.
    QVERIFY(
        readError(
            R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[{"type":"mobilstokunit.TAcilisEkran","ref":9}]}})",
            broken)
            .contains(QStringLiteral("bilinmeyen nesne başvurusu: 9")));
    QVERIFY(
        readError(
            R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[{"type":"mobilstokunit.TAcilisEkranlariki","ref":1}]}})",
            broken)
            .contains(QStringLiteral("bekleniyordu")));
}

// Kopyala copies every field, and every record's JSON form is as the server reads it.
void TstRecords::kopyalaCopiesEveryField() {
    // Copying a default record over a filled one must reset every field, so the result writes the
    // same as a fresh record.
    TSonucBilgisi target = filledLogin();
    target.Kopyala(TSonucBilgisi());
    TSonucBilgisi fresh;
    QCOMPARE(json(&target), json(&fresh)); // workstation fields reset too

    const TSonucBilgisi login = filled<TSonucBilgisi>();
    target.Kopyala(login);
    QCOMPARE(json(&target), json(&login));

    // For each record type a Filler-made record must copy exactly and match its golden file; the
    // card is also read back to check the reader agrees.
    const auto card = filled<TMobilCariBilgisi>();
    TMobilCariBilgisi cardCopy;
    cardCopy.Kopyala(card);
    QCOMPARE(json(&cardCopy), json(&card));
    QCOMPARE(json(&card), golden("mobilcaribilgisi_filled.json"));
    TMobilCariBilgisi cardRead;
    QVERIFY(RecordReader::fromJson(json(&card).toStdString(), cardRead));
    QCOMPARE(json(&cardRead), json(&card));

    const auto counters = filled<TTusSonuclari>();
    TTusSonuclari counterCopy;
    counterCopy.Kopyala(counters);
    QCOMPARE(json(&counterCopy), json(&counters));
    QCOMPARE(json(&counters), golden("tussonuclari_filled.json"));

    const auto footer = filled<TSiparisDipAyrinti>();
    TSiparisDipAyrinti footerCopy;
    footerCopy.Kopyala(footer);
    QCOMPARE(json(&footerCopy), json(&footer));
    QCOMPARE(json(&footer), golden("siparisdipayrinti_filled.json"));
}

QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
