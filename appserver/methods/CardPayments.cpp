/*
 * Card payments are recorded for a customer and read back. record writes four things in one
 * transaction: a collections row, a card_receipts row, the link between the two, and a credit
 * entry on the customer's statement. It then returns the numbers a receipt shows. recorded
 * rebuilds a receipt from the collections row alone. dealerName finds a customer only when its
 * type is 3 or 4.
 */
#include "appserver/methods/CardPayments.h"

#include "appserver/db/Database.h"
#include "kit/data/DayCount.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
const QString kBank = QStringLiteral("Kelvar Sanal POS (gösterim)");
const QString kAciklama = QStringLiteral("Sanal POS ödemesi");
} // namespace

std::optional<QString> CardPayments::dealerName(Database& db, int carino) {
    Statement q = db.prepare("SELECT adi FROM customers WHERE carino = ? AND tip IN (3, 4)");
    q.bind(1, carino);
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

CardPayments::Receipt CardPayments::record(Database& db, int carino, qint64 kurus,
                                           const QString& maskedCard) {
    // The amount arrives in kuruş, so 12345 kuruş is stored as 123.45.
    const double tutar = double(kurus) / 100.0;
    const double now = kit::DayCount::fromDateTime(QDateTime::currentDateTime());
    Receipt r;
    // bounded(900000) gives 0 to 899999, so the approval code always has six digits, from 100000
    // to 999999.
    r.onayKodu = QString::number(100000 + QRandomGenerator::global()->bounded(900000));
    db.transaction([&] {
        {
            // The next idno is read inside the transaction, so the number and the inserts that use
            // it are written together. An empty table gives 1.
            Statement next = db.prepare("SELECT COALESCE(MAX(idno), 0) + 1 FROM collections");
            next.step();
            r.idno = next.int32(0);
        }
        // An idno of 42 gives the document number SPS000042. Numbers longer than six digits are
        // not padded.
        r.belgeNo = QStringLiteral("SPS%1").arg(r.idno, 6, 10, QLatin1Char('0'));
        db.prepare("INSERT INTO collections (idno, carino, tarih, belge_no, tip, aciklama, tutar, cins, "
                   "vade, ref) "
                   "VALUES (?, ?, ?, ?, 'Tahsilat', ?, ?, 'Kredi Kartı', ?, ?)")
            .bind(1, r.idno)
            .bind(2, carino)
            .bind(3, now)
            .bind(4, r.belgeNo)
            .bind(5, kAciklama)
            .bind(6, tutar)
            .bind(7, now)
            .bind(8, r.onayKodu)
            .run();
        db.prepare("INSERT INTO card_receipts (idno, tutar, kart_no, banka, taksit, onay_kodu) "
                   "VALUES (?, ?, ?, ?, 1, ?)")
            .bind(1, r.idno)
            .bind(2, tutar)
            .bind(3, maskedCard)
            .bind(4, kBank)
            .bind(5, r.onayKodu)
            .run();
        // This is the card receipt's own row id, written back onto the collection as pos_sirano.
        r.sirano = int(db.lastInsertId());
        db.prepare("UPDATE collections SET pos_sirano = ? WHERE idno = ?")
            .bind(1, r.sirano)
            .bind(2, r.idno)
            .run();
        db.prepare("INSERT INTO statement_entries (carino, tarih, vade, tip, belge_no, idno, aciklama, borc, "
                   "alacak) "
                   "VALUES (?, ?, ?, 'Tahsilat', ?, ?, ?, 0, ?)")
            .bind(1, carino)
            .bind(2, now)
            .bind(3, now)
            .bind(4, r.belgeNo)
            .bind(5, r.idno)
            .bind(6, kAciklama)
            .bind(7, tutar)
            .run();
    });
    return r;
}

std::optional<CardPayments::Receipt> CardPayments::recorded(Database& db, int idno) {
    Statement q = db.prepare("SELECT belge_no, ref, COALESCE(pos_sirano, 0) FROM collections WHERE idno = ? "
                             "AND cins = 'Kredi Kartı'");
    q.bind(1, idno);
    if (!q.step()) return std::nullopt;
    Receipt r;
    r.idno = idno;
    r.belgeNo = q.text(0);
    // The collection's ref holds the approval code that record stored.
    r.onayKodu = q.text(1);
    r.sirano = q.int32(2);
    return r;
}
