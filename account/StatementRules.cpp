/*
 * Keeps the statement's logic apart from widgets. EvrakTuruBul maps a row's type name to the
 * detail it opens, alanlariDenetle checks the fields, and BakiyeHesapla fills the running balance
 * and its side. BakiyeHesapla calls alanlariDenetle first, so a missing or mistyped field throws
 * DatasetError before any column is touched.
 */
#include "account/StatementRules.h"

#include "kit/data/Dataset.h"
#include "kit/data/DatasetError.h"
#include "server/Pricing.h"

#include <vector>

StatementRules::EvrakTuru StatementRules::EvrakTuruBul(const QString& turAdi) {
    // The two exact names are checked before the substring test, and both open a collection.
    if (turAdi == QLatin1String("Tediye") || turAdi == QLatin1String("Tahsilat")) return Tahsilat;
    // Any name containing "Fatura" matches, case-sensitively; for example "Satış Faturası" opens
    // an invoice.
    if (turAdi.contains(QLatin1String("Fatura"))) return Fatura;
    return Hicbiri;
}

void StatementRules::alanlariDenetle(const kit::Dataset& ekstre) {
    const auto denetle = [&](const char* alan, bool (*uygun)(kit::FieldType)) {
        const kit::Column* c = ekstre.findField(QString::fromLatin1(alan));
        if (!c || !uygun(c->type()))
            throw kit::DatasetError(QStringLiteral("Cari ekstrenin %1 alanı eksik ya da türü uygun değil.")
                                        .arg(QLatin1String(alan))
                                        .toStdString());
    };
    denetle("BORC", [](kit::FieldType t) { return kit::isNumericType(t); });
    denetle("ALACAK", [](kit::FieldType t) { return kit::isNumericType(t); });
    denetle("BAKIYE", [](kit::FieldType t) { return kit::isNumericType(t); });
    denetle("D", [](kit::FieldType t) { return t == kit::FieldType::String; });
}

void StatementRules::BakiyeHesapla(kit::Dataset& ekstre) {
    if (!ekstre.isActive()) return;
    alanlariDenetle(ekstre);
    const kit::Column& borc = ekstre.fieldByName(QStringLiteral("BORC"));
    const kit::Column& alacak = ekstre.fieldByName(QStringLiteral("ALACAK"));
    kit::Column& d = ekstre.fieldByName(QStringLiteral("D"));
    const int satirlar = ekstre.recordCount();

    // Both columns are written whole: one pass, no per-cell edits.
    std::vector<double> bakiyeler(static_cast<std::size_t>(satirlar));
    double bakiye = 0;
    // Example: BORC 100, ALACAK 30 gives 70 and "B"; a next row of BORC 0, ALACAK 70 gives 0 and "
    // "; a third of BORC 0, ALACAK 10 gives -10 and "A".
    for (int r = 0; r < satirlar; ++r) {
        // A null cell reads as 0. Rounded after every row, so a balance that is zero in
        // money terms is zero here and carries no side.
        bakiye = Pricing::round2(bakiye + (borc.doubleAt(r) - alacak.doubleAt(r)));
        bakiyeler[std::size_t(r)] = bakiye;
    }
    // Both columns are rewritten between disableControls and enableControls, and columnsRewritten
    // announces the new contents before the cursor returns to the first row.
    ekstre.disableControls();
    // retypeField hands back BAKIYE as a Float column. It is reserved and then appended one value
    // per row, in the same order as D.
    kit::Column& bakiyeAlani = ekstre.retypeField(QStringLiteral("BAKIYE"), kit::FieldType::Float);
    bakiyeAlani.reserve(satirlar);
    d.clear();
    d.reserve(satirlar, std::size_t(satirlar));
    for (const double b : bakiyeler) {
        bakiyeAlani.appendDouble(b);
        d.appendBytes(b > 0 ? "B" : b < 0 ? "A" : " ");
    }
    ekstre.columnsRewritten();
    ekstre.first();
    ekstre.enableControls();
}
