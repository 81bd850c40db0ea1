/*
 * Builds the card-payment page address: a slash is added to the base when it lacks one, then the
 * page name and query follow, with the customer number plain and the name and balance
 * percent-encoded.
 */
#include "account/PaymentAddress.h"

#include <QUrl>

namespace {
QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QString PaymentAddress::build(const QString& base, int carino, const QString& cariAdi,
                              const QString& bakiye) {
    QString address = base;
    if (!address.endsWith(QLatin1Char('/'))) address += QLatin1Char('/');
    return address + QStringLiteral("velmira.html?carino=") + QString::number(carino) +
           QStringLiteral("&sube=MERKEZ&firmasi=") + encoded(cariAdi) + QStringLiteral("&bakiye=") +
           encoded(bakiye);
}
