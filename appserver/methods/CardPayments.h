#pragma once

#include <QString>
#include <optional>

class Database;

// Card payments a dealer makes on the payment page: a collection on his statement with its
// card receipt (what "PDF Al" fetches with SAnalPosPdfVer), written in one transaction.
class CardPayments {
public:
    struct Receipt {
        int sirano = 0; // the card receipt
        int idno = 0;   // the collection
        QString belgeNo;
        QString onayKodu;
    };
    // The name of a dealer (customer type 3 or 4) who may pay; none for anyone else.
    static std::optional<QString> dealerName(Database& db, int carino);
    static Receipt record(Database& db, int carino, qint64 kurus, const QString& maskedCard);
    // The receipt of a payment recorded before (its collection's number); none when there
    // is no such card payment.
    static std::optional<Receipt> recorded(Database& db, int idno);
};
