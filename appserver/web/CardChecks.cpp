/*
 * Checks and formats the fields of the card payment form on the server. `check` runs each field's
 * rule and collects the card's messages in form order, with the amount's message kept apart. It
 * uses `luhn` for the card number and `amount` for the sum, and reports with `amountText`.
 * `beyondBalance` is a separate step for the caller, which compares a valid amount with the
 * customer's open balance. `masked` turns the digits that `check` accepts into the form a receipt
 * shows.
 */
#include "appserver/web/CardChecks.h"

#include <QRegularExpression>

namespace {
// Only ASCII digits count, so full-width or other script digits fail. An empty text is also
// rejected, so `luhn` and the CVV check never pass on no input.
bool allDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return !text.isEmpty();
}
} // namespace

std::optional<qint64> CardChecks::amount(const QString& input) {
    const QString text = input.trimmed();
    // Turkish form (dots between thousands, a comma before kuruş) or a plain decimal point.
    static const QRegularExpression turkish(
        QStringLiteral(R"(^([0-9]{1,9}|[0-9]{1,3}(?:\.[0-9]{3}){1,2})(?:,([0-9]{1,2}))?$)"));
    // The plain decimal point is tried first. "12.50" reads as 12,50 TL. "1.250" can only match
    // the Turkish form, where a dot needs exactly three digits after it, so it reads as 1.250,00
    // TL.
    static const QRegularExpression point(QStringLiteral(R"(^([0-9]{1,9})\.([0-9]{1,2})$)"));
    QRegularExpressionMatch m = point.match(text);
    if (!m.hasMatch()) m = turkish.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // Thousands dots are dropped before conversion, so "1.250" gives 1250 lira. The Turkish form
    // allows up to 999.999.999 lira, which can exceed `kMaxKurus`. Range is the caller's check.
    const qint64 lira = m.captured(1).remove(QLatin1Char('.')).toLongLong();
    QString kurus = m.captured(2);
    // A missing or one-digit kuruş part is right-padded: "1250,5" gives 50 kuruş and 125050 in
    // all, and "1250" gives 125000.
    while (kurus.size() < 2)
        kurus += QLatin1Char('0');
    return lira * 100 + kurus.toLongLong();
}

QString CardChecks::amountText(qint64 kurus) {
    QString lira = QString::number(kurus / 100);
    // Dots are inserted from the right every three digits. "1234567" becomes "1234.567" and then
    // "1.234.567". A three-digit value gets no dot.
    for (qsizetype i = lira.size() - 3; i > 0; i -= 3)
        lira.insert(i, QLatin1Char('.'));
    return lira + QLatin1Char(',') + QStringLiteral("%1").arg(kurus % 100, 2, 10, QLatin1Char('0'));
}

bool CardChecks::luhn(const QString& digits) {
    if (!allDigits(digits)) return false;
    int sum = 0;
    bool twice = false;
    // Walks from the rightmost digit and doubles every second one. A doubled 7 gives 14, minus 9
    // is 5. The number passes when the sum is a multiple of ten.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i].unicode() - u'0';
        if (twice) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

QString CardChecks::masked(const QString& digits) {
    return QStringLiteral("**** **** **** ") + digits.right(4);
}

CardChecks::Result CardChecks::check(const Form& form, const QDate& today) {
    Result r;
    const QString holder = form.kartSahibi.trimmed();
    if (holder.isEmpty())
        r.errors << QStringLiteral("Kart üzerindeki isim boş olamaz.");
    else if (holder.size() > kHolderMax)
        r.errors << QStringLiteral("Kart üzerindeki isim en çok %1 karakter olabilir.").arg(kHolderMax);

    QString digits = form.kartNo;
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    // Length is checked after blanks and dashes are removed, so "4111 1111 1111 1111" counts as 16
    // digits.
    if (digits.size() < 12 || digits.size() > 19 || !luhn(digits))
        r.errors << QStringLiteral("Kart numarası geçersiz.");
    else
        r.kartNo = digits;

    static const QRegularExpression expiry(QStringLiteral(R"(^([0-9]{1,2})\s*/\s*([0-9]{2}|[0-9]{4})$)"));
    const QRegularExpressionMatch e = expiry.match(form.sonKullanma.trimmed());
    const int month = e.hasMatch() ? e.captured(1).toInt() : 0;
    if (month < 1 || month > 12) {
        r.errors << QStringLiteral("Son kullanma tarihi AA/YY biçiminde olmalı.");
    } else {
        int year = e.captured(2).toInt();
        // A two-digit year is read as 20YY.
        if (year < 100) year += 2000;
        // Months are compared as year*12+month. A card that expires in the current month still
        // passes, because the test is strict.
        if (year * 12 + month < today.year() * 12 + today.month())
            r.errors << QStringLiteral("Kartın son kullanma tarihi geçmiş.");
        else if (year > today.year() + 20)
            r.errors << QStringLiteral("Son kullanma tarihi AA/YY biçiminde olmalı.");
    }

    const QString cvv = form.cvv.trimmed();
    if (!allDigits(cvv) || cvv.size() < 3 || cvv.size() > 4)
        r.errors << QStringLiteral("Güvenlik kodu (CVV) 3 ya da 4 haneli olmalı.");

    const std::optional<qint64> kurus = amount(form.tutar);
    if (!kurus)
        r.amountError = QStringLiteral("Tutar geçersiz. Örnek: 1.250,00");
    else if (*kurus <= 0)
        r.amountError = QStringLiteral("Tutar sıfırdan büyük olmalı.");
    else if (*kurus > kMaxKurus)
        r.amountError = QStringLiteral("Tutar en çok %1 TL olabilir.").arg(amountText(kMaxKurus));
    else
        r.kurus = *kurus;
    // On any error, the amount and card digits are cleared, so a caller cannot use a half-checked
    // result.
    if (!r.valid()) {
        r.kurus = 0;
        r.kartNo.clear();
    }
    return r;
}

QString CardChecks::beyondBalance(qint64 kurus, qint64 openKurus) {
    // A zero or negative balance refuses any amount. An amount equal to the balance passes.
    if (openKurus <= 0) return QStringLiteral("Açık bakiyeniz bulunmuyor; ödenecek bir tutar yok.");
    if (kurus > openKurus)
        return QStringLiteral("Tutar açık bakiyeden fazla olamaz. En çok %1 TL ödenebilir.")
            .arg(amountText(openKurus));
    return {};
}
