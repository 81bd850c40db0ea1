/*
 * Serves the demo card payment page at /velmira.html. When the page is enabled, a GET shows the
 * form for a customer who is bound to the caller's address. A POST with islem=kontrol validates
 * the form, stores a pending confirmation under a random token in payment_tokens and shows a
 * confirmation page. A POST with islem=onayla looks that token up in a transaction, records the
 * payment, marks the token with the payment's idno and shows the receipt. The token rows are the
 * only state between the two posts. They hold the masked card, never the full number or the CVV.
 */
#include "appserver/web/PaymentPage.h"

#include "appserver/db/Database.h"
#include "appserver/db/DatabasePool.h"
#include "appserver/http/AuditLog.h"
#include "appserver/methods/AccountBalance.h"
#include "appserver/methods/AddressBinding.h"
#include "appserver/methods/CardPayments.h"
#include "appserver/web/CardChecks.h"

#include <QDate>
#include <QRandomGenerator>
#include <QUrl>
#include <httplib.h>
#include <optional>

namespace {
const char* kHtml = "text/html; charset=utf-8";
// Longest branch name accepted from the request. Anything longer falls back to MERKEZ.
constexpr int kSubeMax = 40;
const QString kAuditMethod = QStringLiteral("SanalPosOdeme");

// Every request-derived or database text goes through this before it is placed in HTML.
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString param(const httplib::Request& req, const char* key) {
    return QString::fromStdString(req.get_param_value(key));
}

// The customer number as the address or the form gives it; 0 when it is not one.
int customerOf(const httplib::Request& req) {
    bool ok = false;
    // A failed parse and a non-positive number both give 0, which `findCustomer` answers as an
    // unknown customer.
    const int carino = param(req, "carino").trimmed().toInt(&ok);
    return ok && carino > 0 ? carino : 0;
}

QString sube(const httplib::Request& req) {
    const QString s = param(req, "sube").trimmed();
    // An empty or over-long branch falls back to MERKEZ and does not raise an error.
    return s.isEmpty() || s.size() > kSubeMax ? QStringLiteral("MERKEZ") : s;
}

// `body` is inserted as HTML without escaping, so callers must escape what it contains. Only the
// title is escaped here.
void send(httplib::Response& res, int status, const QString& title, const QString& body,
          bool demoNote = true) {
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>%1</title><style>"
            "body{font-family:'DejaVu Sans',sans-serif;margin:0;background:#eef1f5;color:#1d2b3a}"
            "header{background:#1d2b3a;color:#fff;padding:14px 32px;font-size:20px}"
            "header b{color:#ff5a5f}main{max-width:640px;margin:24px auto;background:#fff;padding:24px 32px;"
            "border-radius:6px;box-shadow:0 1px 4px "
            "rgba(0,0,0,.15)}h1{color:#b3121b;font-size:22px;margin-top:0}"
            ".demo{background:#fff6d6;border:1px solid #e0c060;padding:8px "
            "12px;border-radius:4px;font-size:13px;margin-top:0}"
            ".hata{background:#fde8e8;border:1px solid #d33;color:#a00;padding:8px 12px;border-radius:4px}"
            "table{border-collapse:collapse;width:100%}td{padding:6px 8px;border-bottom:1px solid #e3e6ea}"
            "td:first-child{width:40%;color:#556}input{font-size:16px;padding:6px;width:95%;font-family:"
            "inherit}"
            "button,a.dugme{font-family:inherit;font-size:16px;padding:8px "
            "22px;margin-right:12px;border-radius:4px}"
            "button{background:#b3121b;color:#fff;border:0}a.dugme{border:1px solid #889;color:#1d2b3a;"
            "text-decoration:none}.tutar{font-size:20px;font-weight:bold}</style></head><body>"
            "<header><b>KELVAR</b> Otomotiv &middot; Sanal POS</header><main>%2%3</main></body></html>")
            .arg(esc(title),
                 demoNote ? QStringLiteral(
                                "<p class=\"demo\" id=\"gosterim\"><b>Gösterim sayfası:</b> gerçek kart "
                                "işlemi yapılmaz, kartınızdan para çekilmez. Kart numarası ve güvenlik kodu "
                                "saklanmaz; dekontta kartın yalnızca son dört hanesi yer alır. Deneme için "
                                "4111 1111 1111 1111 numarası kullanılabilir.</p>")
                          : QString(),
                 body);
    res.status = status;
    // no-store keeps the form and receipt pages out of caches.
    res.set_header("Cache-Control", "no-store");
    // The policy allows no scripts and only inline styles, and it lets forms post back to the same
    // origin only.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action "
                                              "'self'; base-uri 'none'; frame-ancestors 'none'");
    res.set_content(html.toStdString(), kHtml);
}

QString row(const QString& label, const QString& valueHtml) {
    // The label is escaped, but `valueHtml` is raw, so callers escape values themselves.
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(esc(label), valueHtml);
}

QString input(const char* name, const QString& label, const QString& value, const char* extra) {
    // Only `value` can come from the request. `name` and `extra` are always literals at the call
    // sites.
    return row(label, QStringLiteral("<input id=\"%1\" name=\"%1\" value=\"%2\" %3>")
                          .arg(QLatin1String(name), esc(value), QLatin1String(extra)));
}

// The balance text of the address as the amount to prefill: what reads as a positive
// amount, else nothing.
QString prefill(const QString& bakiye) {
    const auto kurus = CardChecks::amount(bakiye);
    // Only an amount that `check` would accept for range is prefilled, rewritten in Turkish form.
    // "1250.00" becomes "1.250,00".
    return kurus && *kurus > 0 && *kurus <= CardChecks::kMaxKurus ? CardChecks::amountText(*kurus)
                                                                  : QString();
}

QString balanceOf(DatabasePool& pool, int carino) {
    // The sign is added here and `amountText` gets the magnitude: -150 kuruş shows as "-1,50 TL".
    const qint64 kurus = AccountBalance::todayKurus(pool.local(), carino);
    return (kurus < 0 ? QStringLiteral("-") : QString()) +
           CardChecks::amountText(kurus < 0 ? -kurus : kurus) + QStringLiteral(" TL");
}

struct Customer {
    int carino = 0;
    QString name;
};

// The form, as typed, with the card's messages above it and the amount's right above the
// amount field.
QString formHtml(const Customer& c, const QString& sube, const CardChecks::Form& values,
                 const QStringList& errors, const QString& amountError, const QString& balance) {
    QString html = QStringLiteral("<h1>Kredi Kartı ile Ödeme</h1>");
    if (!errors.isEmpty()) {
        html += QStringLiteral("<div class=\"hata\" id=\"hatalar\"><b>Ödeme alınamadı:</b><ul>");
        for (const QString& e : errors)
            html += QStringLiteral("<li>%1</li>").arg(esc(e));
        html += QStringLiteral("</ul></div>");
    }
    // The customer's number, name, branch and current balance are shown above the fields.
    html += QStringLiteral("<table>") + row(QStringLiteral("Cari No"), QString::number(c.carino)) +
            row(QStringLiteral("Firma"), esc(c.name)) + row(QStringLiteral("Şube"), esc(sube)) +
            row(QStringLiteral("Güncel Bakiye"), esc(balance)) + QStringLiteral("</table>");
    // The customer and branch travel as hidden fields, so the kontrol post goes through
    // `findCustomer` again.
    html += QStringLiteral("<form method=\"post\" action=\"/velmira.html\" autocomplete=\"off\">"
                           "<input type=\"hidden\" name=\"islem\" value=\"kontrol\">"
                           "<input type=\"hidden\" name=\"carino\" value=\"%1\">"
                           "<input type=\"hidden\" name=\"sube\" value=\"%2\"><table>")
                .arg(c.carino)
                .arg(esc(sube));
    html +=
        input("kartsahibi", QStringLiteral("Kart Üzerindeki İsim"), values.kartSahibi, "maxlength=\"60\"");
    html += input("kartno", QStringLiteral("Kart Numarası"), values.kartNo,
                  "inputmode=\"numeric\" maxlength=\"23\"");
    html += input("sonkullanma", QStringLiteral("Son Kullanma (AA/YY)"), values.sonKullanma,
                  "maxlength=\"7\" placeholder=\"AA/YY\"");
    // The security code is never put back into the page. It always starts empty.
    html += input("cvv", QStringLiteral("Güvenlik Kodu (CVV)"), QString(),
                  "inputmode=\"numeric\" maxlength=\"4\"");
    if (!amountError.isEmpty())
        html += QStringLiteral("<tr><td colspan=\"2\"><div class=\"hata\" id=\"tutarhata\"><ul><li>%1</li>"
                               "</ul></div></td></tr>")
                    .arg(esc(amountError));
    // The field lengths here match the truncation in `check`, so a redisplayed value fits its
    // field.
    html += input("tutar", QStringLiteral("Ödenecek Tutar (TL)"), values.tutar, "maxlength=\"16\"");
    html += QStringLiteral("</table><p><button type=\"submit\" id=\"devam\">Devam</button></p></form>");
    return html;
}

QString receiptHtml(qint64 kurus, const QString& kart, const CardPayments::Receipt& r,
                    const QString& balance) {
    // The receipt shows the payment's document number, receipt number and approval code beside the
    // masked card and the new balance.
    return QStringLiteral("<h1>Ödemeniz alındı</h1><table>") +
           row(QStringLiteral("Tutar"), QStringLiteral("<span class=\"tutar\" id=\"tutar\">%1 TL</span>")
                                            .arg(CardChecks::amountText(kurus))) +
           row(QStringLiteral("Evrak No"),
               QStringLiteral("<span id=\"evrakno\">%1</span>").arg(esc(r.belgeNo))) +
           row(QStringLiteral("Dekont No"), QStringLiteral("<span id=\"dekontno\">%1</span>").arg(r.sirano)) +
           row(QStringLiteral("Onay Kodu"), esc(r.onayKodu)) + row(QStringLiteral("Kart"), esc(kart)) +
           row(QStringLiteral("Güncel Bakiye"), esc(balance)) +
           QStringLiteral("</table><p>Ödeme Cari Ekstre'de tahsilat olarak görünür; dekontu oradan "
                          "\"PDF Al\" ile alabilirsiniz.</p>");
}
} // namespace

PaymentPage::PaymentPage(DatabasePool& pool, CallerAddress caller, bool enabled)
    : m_pool(pool)
    , m_caller(std::move(caller))
    , m_enabled(enabled) {}

void PaymentPage::install(httplib::Server& server) {
    // When the page is off, GET and POST both answer 404 without the demo note, and the other
    // handlers are never registered.
    if (!m_enabled) {
        // A deployment that takes payments elsewhere: the address answers as a feature that
        // is not there, and says so.
        const auto off = [](const httplib::Request&, httplib::Response& res) {
            send(res, 404, QStringLiteral("Ödeme sayfası kapalı"),
                 QStringLiteral("<h1>Kredi kartı ile ödeme bu sunucuda kapalı</h1><p>Ödemeniz için lütfen "
                                "firmamızla iletişime geçiniz.</p>"),
                 false);
        };
        server.Get("/velmira.html", off);
        server.Post("/velmira.html", off);
        return;
    }
    server.Get("/velmira.html",
               [this](const httplib::Request& req, httplib::Response& res) { showForm(req, res); });
    server.Post("/velmira.html", [this](const httplib::Request& req, httplib::Response& res) {
        // The hidden islem field picks the step. Any other value, including a missing one, gets a
        // 400.
        const std::string islem = req.get_param_value("islem");
        if (islem == "kontrol")
            check(req, res);
        else if (islem == "onayla")
            confirm(req, res);
        else
            send(res, 400, QStringLiteral("Geçersiz istek"), QStringLiteral("<h1>Geçersiz istek</h1>"));
    });
}

namespace {
// The checks run in order: a valid number, then a known dealer, then an address binding. `c.name`
// is filled only when all three pass. On failure, the response has already been sent and the
// caller just returns.
bool findCustomer(DatabasePool& pool, const CallerAddress& caller, const httplib::Request& req,
                  httplib::Response& res, Customer& c) {
    c.carino = customerOf(req);
    // A zero number skips the database lookup and counts as not found.
    const auto name = c.carino > 0 ? CardPayments::dealerName(pool.local(), c.carino) : std::nullopt;
    if (!name) {
        send(res, 400, QStringLiteral("Cari bulunamadı"),
             QStringLiteral("<h1>Cari bulunamadı</h1><p>Ödeme sayfası bir bayi carisi için açılmalıdır. "
                            "Lütfen ödemeyi programın Sanal Pos sekmesinden başlatın.</p>"));
        return false;
    }
    // The page is the client's: it opens for a customer of a user logged in from this address.
    if (!AddressBinding::customerBound(pool.local(), QString::fromStdString(caller.of(req)), c.carino)) {
        send(res, 403, QStringLiteral("Yetkisiz"),
             QStringLiteral(
                 "<h1>Bu cari için ödeme sayfası açılamaz</h1><p>Lütfen ödemeyi programın Sanal Pos "
                 "sekmesinden başlatın.</p>"));
        return false;
    }
    c.name = *name;
    return true;
}
} // namespace

void PaymentPage::showForm(const httplib::Request& req, httplib::Response& res) {
    Customer c;
    if (!findCustomer(m_pool, m_caller, req, res, c)) return;
    CardChecks::Form values;
    // Only the amount is prefilled, from the bakiye parameter. The other fields start empty.
    values.tutar = prefill(param(req, "bakiye"));
    send(res, 200, QStringLiteral("Kelvar Sanal POS"),
         formHtml(c, sube(req), values, {}, {}, balanceOf(m_pool, c.carino)));
}

void PaymentPage::check(const httplib::Request& req, httplib::Response& res) {
    Customer c;
    if (!findCustomer(m_pool, m_caller, req, res, c)) return;
    CardChecks::Form form{param(req, "kartsahibi"), param(req, "kartno"), param(req, "sonkullanma"),
                          param(req, "cvv"), param(req, "tutar")};
    CardChecks::Result result = CardChecks::check(form, QDate::currentDate());
    // The balance is checked only when the amount itself is valid. The amount is parsed again from
    // the text because `check` zeroes `result.kurus` whenever a card field has an error.
    if (result.amountError.isEmpty()) {
        const qint64 typed = CardChecks::amount(form.tutar).value_or(0);
        result.amountError =
            CardChecks::beyondBalance(typed, AccountBalance::todayKurus(m_pool.local(), c.carino));
    }
    if (!result.valid()) {
        // Shown again as typed, within the field lengths; the security code never.
        form.kartSahibi.truncate(CardChecks::kHolderMax);
        // These limits match the form's maxlength values of 23, 7 and 16, so a long forged post is
        // cut before redisplay.
        form.kartNo.truncate(23);
        form.sonKullanma.truncate(7);
        form.tutar.truncate(16);
        send(res, 200, QStringLiteral("Kelvar Sanal POS"),
             formHtml(c, sube(req), form, result.errors, result.amountError, balanceOf(m_pool, c.carino)));
        return;
    }
    // Only the masked card goes into the pending row. The digits themselves and the CVV are not
    // stored.
    Pending pending{c.carino, result.kurus, CardChecks::masked(result.kartNo), sube(req),
                    form.kartSahibi.trimmed()};
    const QString token = keep(pending);
    // The branch is percent-encoded for the URL, then escaped for the attribute, and the
    // separators are written as &amp;. The amount is passed as bakiye so that Vazgeç brings back
    // the form with the same amount prefilled.
    const QString back = QStringLiteral("/velmira.html?carino=%1&amp;sube=%2&amp;bakiye=%3")
                             .arg(c.carino)
                             .arg(esc(QString::fromLatin1(QUrl::toPercentEncoding(pending.sube))),
                                  CardChecks::amountText(result.kurus));
    QString html =
        QStringLiteral("<h1>Ödeme Onayı</h1><p>Lütfen bilgileri kontrol edip ödemeyi onaylayın.</p>"
                       "<table>") +
        row(QStringLiteral("Cari No"), QString::number(c.carino)) +
        row(QStringLiteral("Firma"), esc(c.name)) +
        row(QStringLiteral("Kart Sahibi"), esc(form.kartSahibi.trimmed())) +
        row(QStringLiteral("Kart"), esc(pending.kart)) +
        row(QStringLiteral("Tutar"), QStringLiteral("<span class=\"tutar\" id=\"tutar\">%1 TL</span>")
                                         .arg(CardChecks::amountText(result.kurus))) +
        QStringLiteral("</table><form method=\"post\" action=\"/velmira.html\">"
                       "<input type=\"hidden\" name=\"islem\" value=\"onayla\">"
                       "<input type=\"hidden\" name=\"token\" value=\"%1\">"
                       "<p><button type=\"submit\" id=\"onayla\">Ödemeyi Onayla</button>"
                       "<a class=\"dugme\" href=\"%2\">Vazgeç</a></p></form>")
            .arg(token, back);
    send(res, 200, QStringLiteral("Kelvar Sanal POS - Onay"), html);
}

QString PaymentPage::keep(const Pending& pending) {
    // Four system-random 32-bit words give a 128-bit token, written as 32 hex digits with zero
    // padding.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString token;
    for (const quint32 w : words)
        token += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Database& db = m_pool.local();
    db.transaction([&] {
        // Untaken rows expire after `kPendingSeconds`. A row with an idno is removed only once it
        // is older than both limits, so a repeated confirm post can still find its receipt.
        db.prepare("DELETE FROM payment_tokens WHERE created < ? AND (idno IS NULL OR created < ?)")
            .bind(1, std::int64_t(now - kPendingSeconds))
            .bind(2, std::int64_t(now - kTakenSeconds))
            .run();
        // The customer's oldest waiting confirmations make room for this one: its page then
        // answers "Ödeme bulunamadı", and the payment is started again from the form.
        QStringList waiting;
        {
            // Newest first, with ties broken by token so the order is fixed. For example, with
            // `kPendingPerCustomer` at 3 and five rows waiting, indices 2 to 4 are deleted, and
            // the new row makes three again.
            Statement q = db.prepare("SELECT token FROM payment_tokens WHERE carino = ? AND idno IS NULL "
                                     "ORDER BY created DESC, token");
            q.bind(1, pending.carino);
            while (q.step())
                waiting << q.text(0);
        }
        for (qsizetype i = kPendingPerCustomer - 1; i < waiting.size(); ++i)
            db.prepare("DELETE FROM payment_tokens WHERE token = ?").bind(1, waiting[i]).run();
        db.prepare("INSERT INTO payment_tokens (token, carino, kurus, kart, sube, created, kart_sahibi) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .bind(1, token)
            .bind(2, pending.carino)
            .bind(3, std::int64_t(pending.kurus))
            .bind(4, pending.kart)
            .bind(5, pending.sube)
            .bind(6, std::int64_t(now))
            .bind(7, pending.kartSahibi)
            .run();
    });
    return token;
}

void PaymentPage::confirm(const httplib::Request& req, httplib::Response& res) {
    // Missing covers an unknown token, an expired token and a recorded payment that cannot be
    // found. Taken and TakenBefore both end on the receipt page.
    enum class Outcome { Missing, Taken, TakenBefore, Refused };
    const QString token = param(req, "token");
    const QString from = QString::fromStdString(m_caller.of(req));
    Outcome outcome = Outcome::Missing;
    Pending pending;
    CardPayments::Receipt receipt;
    QString refusal;
    Database& db = m_pool.local();
    // The token is marked taken in the same transaction that records the payment: one
    // payment per confirmation, also when the page is posted twice at once or to another
    // server process; the later post finds the mark and shows that payment.
    db.transaction([&] {
        // Reset inside the transaction body, so the outcome and refusal come only from this run of
        // it.
        outcome = Outcome::Missing;
        refusal.clear();
        int taken = 0;
        {
            Statement q = db.prepare("SELECT carino, kurus, kart, sube, created, COALESCE(idno, 0), "
                                     "kart_sahibi FROM payment_tokens WHERE token = ?");
            q.bind(1, token);
            if (!q.step()) return;
            taken = q.int32(5);
            // Only untaken tokens expire here. A taken one still shows its payment until the
            // cleanup in `keep` removes it.
            if (taken == 0 && QDateTime::currentSecsSinceEpoch() - q.int64(4) > kPendingSeconds) return;
            pending = Pending{q.int32(0), q.int64(1), q.text(2), q.text(3), q.text(6)};
        }
        // The user bound to this address and customer is looked up only for the audit entries.
        const int user = AddressBinding::boundUser(db, from, pending.carino);
        const QString what =
            QStringLiteral("cari %1, %2 TL: ").arg(pending.carino).arg(CardChecks::amountText(pending.kurus));
        if (taken != 0) {
            const auto before = CardPayments::recorded(db, taken);
            // The token is marked but its payment cannot be read back, so the page answers as
            // Missing.
            if (!before) return;
            receipt = *before;
            outcome = Outcome::TakenBefore;
            AuditLog::write(db, from, user, kAuditMethod,
                            what + QStringLiteral("daha önce alınmış, %1").arg(receipt.belgeNo));
            return;
        }
        // The balance may have changed since the amount was checked (another payment).
        refusal = CardChecks::beyondBalance(pending.kurus, AccountBalance::todayKurus(db, pending.carino));
        if (!refusal.isEmpty()) {
            outcome = Outcome::Refused;
            AuditLog::write(db, from, user, kAuditMethod, what + QStringLiteral("reddedildi, ") + refusal);
            return;
        }
        // The payment is recorded first and the token is then marked with its idno, inside the
        // same transaction.
        receipt = CardPayments::record(db, pending.carino, pending.kurus, pending.kart);
        db.prepare("UPDATE payment_tokens SET idno = ? WHERE token = ?")
            .bind(1, receipt.idno)
            .bind(2, token)
            .run();
        outcome = Outcome::Taken;
        AuditLog::write(db, from, user, kAuditMethod,
                        what + QStringLiteral("alındı, %1").arg(receipt.belgeNo));
    });
    switch (outcome) {
    case Outcome::Missing:
        // Nothing was recorded in this case, and the customer is sent back to start again from the
        // program.
        send(res, 404, QStringLiteral("Kelvar Sanal POS"),
             QStringLiteral("<h1>Ödeme bulunamadı</h1><p>Bu onay bulunamadı ya da süresi dolmuş; ödeme "
                            "alınmadı. Lütfen ödeme sayfasını programın Sanal Pos sekmesinden yeniden "
                            "açın.</p>"));
        return;
    case Outcome::Refused: {
        // The form again as it was typed, except the card's number and security code,
        // which are never kept.
        Customer c{pending.carino, CardPayments::dealerName(db, pending.carino).value_or(QString())};
        CardChecks::Form values;
        values.kartSahibi = pending.kartSahibi;
        // The amount comes back in Turkish form, with the refusal shown above the amount field and
        // no card-level errors.
        values.tutar = CardChecks::amountText(pending.kurus);
        send(res, 200, QStringLiteral("Kelvar Sanal POS"),
             formHtml(c, pending.sube, values, {}, refusal, balanceOf(m_pool, pending.carino)));
        return;
    }
    case Outcome::Taken:
    case Outcome::TakenBefore:
        // A repeated post shows the same receipt as the first one, from the stored pending row and
        // the recorded payment.
        send(res, 200, QStringLiteral("Kelvar Sanal POS - Ödeme Alındı"),
             receiptHtml(pending.kurus, pending.kart, receipt, balanceOf(m_pool, pending.carino)));
        return;
    }
}
