/*
 * Parses typed figures. read() strips the client's unit marks and accepts either Turkish grouped
 * thousands or a plain number with one separator. whole() and decimal() add their range checks on
 * top of it. On a refusal, reddet builds the Turkish message from why the text failed, followed by
 * the range hint.
 */
#include "core/NumberEntry.h"

#include "kit/data/NumberFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace {
QString sayi(double v) {
    return kit::NumberFormat::general(v);
}

// Reads the text again to tell the cases apart: blank, not a number, or a number outside the range
// or not whole.
NumberEntry::Reading reddet(const QString& field, const QString& text, const QString& beklenen) {
    const QString yazilan = text.trimmed();
    QString neden;
    if (yazilan.isEmpty())
        neden = QStringLiteral("%1 boş bırakılamaz.").arg(field);
    else if (!NumberEntry::read(yazilan))
        neden = QStringLiteral("%1: \"%2\" bir sayı değil.").arg(field, yazilan);
    else
        neden = QStringLiteral("%1: %2 kabul edilmez.").arg(field, yazilan);
    return {std::nullopt, neden + u' ' + beklenen};
}
} // namespace

std::optional<double> NumberEntry::read(const QString& text) {
    QString t = text.trimmed();
    // The units the client's own fields show: a trailing " TL", a percent sign either side.
    if (t.endsWith(QLatin1String("TL"), Qt::CaseInsensitive)) t.chop(2);
    t = t.trimmed();
    if (t.startsWith(u'%'))
        t.remove(0, 1);
    else if (t.endsWith(u'%'))
        t.chop(1);
    t = t.trimmed();
    // "1.234" and "1.234,56" group thousands the Turkish way; otherwise one separator is
    // the decimal point, whichever it is.
    static const QRegularExpression gruplu(QStringLiteral("^[+-]?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]+)?$"));
    static const QRegularExpression duz(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    // Example: "1.234,56" matches gruplu and becomes 1234.56. "1.5" fails gruplu, which needs
    // three digits per group, and matches duz as 1.5. "1.234" is read as 1234.
    if (gruplu.match(t).hasMatch())
        t.remove(u'.');
    else if (!duz.match(t).hasMatch())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A failed conversion and a non-finite result are both refused.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

NumberEntry::Reading NumberEntry::whole(const QString& field, const QString& text, double min, double max) {
    const QString beklenen =
        QStringLiteral("%1 ile %2 arasında bir tam sayı giriniz.").arg(sayi(min), sayi(max));
    const std::optional<double> v = read(text);
    // trunc equals the value only for whole numbers, so "12,5" is refused even when it lies within
    // the range, and the refusal says "kabul edilmez".
    if (!v || *v != std::trunc(*v) || *v < min || *v > max) return reddet(field, text, beklenen);
    return {v, {}};
}

NumberEntry::Reading NumberEntry::decimal(const QString& field, const QString& text, double min,
                                          std::optional<double> max) {
    const QString beklenen =
        max ? QStringLiteral("%1 ile %2 arasında bir sayı giriniz.").arg(sayi(min), sayi(*max))
            : QStringLiteral("%1 ya da daha büyük bir sayı giriniz.").arg(sayi(min));
    const std::optional<double> v = read(text);
    // With no max, only the lower bound is checked.
    if (!v || *v < min || (max && *v > *max)) return reddet(field, text, beklenen);
    return {v, {}};
}
