#pragma once

#include <QString>

// The card-payment page's address for a customer and his balance: the page on the payment
// base, with the customer number, the branch "MERKEZ", the customer's name and the balance
// text as they are, each value percent-encoded (UTF-8), so a name holding "&", "#", "=",
// "+" or "%" arrives whole.
class PaymentAddress {
public:
    static QString build(const QString& base, int carino, const QString& cariAdi, const QString& bakiye);
};
