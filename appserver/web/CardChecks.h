#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The server's checks of the demo payment page's form. Whatever the page sent is checked
// here again, so a forged post gets no further than a typed one.
class CardChecks {
public:
    static constexpr qint64 kMaxKurus = 10'000'000'000; // 100.000.000,00 TL in one payment
    static constexpr int kHolderMax = 60;

    struct Form {
        QString kartSahibi;  // name on the card
        QString kartNo;      // blanks and dashes allowed between digits
        QString sonKullanma; // "AA/YY" or "AA/YYYY"
        QString cvv;
        QString tutar; // "1250", "1250,5", "1.250,00" or "1250.00"
    };
    struct Result {
        QStringList errors;  // the card's messages, in the form's order
        QString amountError; // the amount's message, which the page shows above the amount field
        qint64 kurus = 0;    // the amount, when valid
        QString kartNo;      // the digits alone, when valid
        bool valid() const { return errors.isEmpty() && amountError.isEmpty(); }
    };
    static Result check(const Form& form, const QDate& today);
    // A payment pays at most the open balance (owed today, in kuruş): the message when the
    // amount is beyond it, else empty.
    static QString beyondBalance(qint64 kurus, qint64 openKurus);

    // The amount in kuruş, or none when the text is not an amount (it may be out of range).
    static std::optional<qint64> amount(const QString& text);
    static QString amountText(qint64 kurus); // "1.250,00"
    static bool luhn(const QString& digits);
    // What a receipt shows of a card: its last four digits.
    static QString masked(const QString& digits);
};
