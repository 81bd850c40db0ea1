/*
 * Implements the admin command line. addOptions registers the options, wanted says whether a
 * command option is set, and run hands the first command set, in a fixed order, to a function that
 * reads or writes the database and prints tab-separated lines. Output goes through out() and
 * err(), which point at the caller's streams only while the four-argument run is in progress, and
 * otherwise at stdout and stderr. Stored text passes through printable() before it is printed. A
 * DatabaseError becomes a message and exit code 1, and a malformed --approve-request or --type
 * number gives 2. stageFaults turns the test fault options into Faults settings, on loopback only.
 */
#include "appserver/admin/AdminCommands.h"

#include "appserver/db/Database.h"
#include "appserver/db/DatabaseError.h"
#include "appserver/http/Faults.h"
#include "kit/data/DayCount.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {
// Option names. The first eight are the commands that wanted() and runCommand() look for; the rest
// are their arguments and the test faults.
const QString kListAccounts = QStringLiteral("list-accounts");
const QString kListOutbox = QStringLiteral("list-outbox");
const QString kListAudit = QStringLiteral("list-audit");
const QString kApproveRequest = QStringLiteral("approve-request");
const QString kAddCustomer = QStringLiteral("add-customer");
const QString kAddUser = QStringLiteral("add-user");
const QString kRegister = QStringLiteral("register-workstation");
const QString kUnregister = QStringLiteral("unregister-workstation");
const QString kType = QStringLiteral("type");
const QString kRep = QStringLiteral("rep");
const QString kPassword = QStringLiteral("password");
const QString kCustomer = QStringLiteral("customer");
const QString kUser = QStringLiteral("user");
const QString kFaultRefuse = QStringLiteral("fault-refuse");
const QString kFaultDelay = QStringLiteral("fault-delay");
const QString kFaultFail = QStringLiteral("fault-fail");
const QString kFaultShort = QStringLiteral("fault-short-streams");

// The streams a command writes to: stdout and stderr unless the caller gives its own.
QTextStream* g_out = nullptr;
QTextStream* g_err = nullptr;

// The standard stream is built once, on first use, and reused; a stream set in g_out takes its
// place while the pointer is set.
QTextStream& out() {
    static QTextStream standard(stdout);
    return g_out ? *g_out : standard;
}

QTextStream& err() {
    static QTextStream standard(stderr);
    return g_err ? *g_err : standard;
}

// A stored text as a listing prints it: what dealers and callers wrote reaches the admin's
// terminal, so control characters (an escape sequence could rewrite the screen or the
// terminal's title) and direction overrides are shown as \x1b or \u202e, and a backslash as
// \\, so the line reads back unambiguously.
QString printable(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Embeddings and overrides (U+202A to U+202E), isolates (U+2066 to U+2069) and the three
        // direction marks.
        const bool bidi = (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) || u == 0x200e ||
                          u == 0x200f || u == 0x061c;
        if (u == '\\')
            shown += QStringLiteral("\\\\");
        else if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (bidi || u == 0x2028 || u == 0x2029)
            shown += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// Prints one line per user and registered workstation, ordered by user, then workstation. A user
// with two workstations gives two lines; one with none gives a single line whose first field is
// empty. Users without a matching customer row are left out by the inner join.
int listAccounts(Database& db) {
    Statement q =
        db.prepare("SELECT COALESCE(w.bilgisayarid, ''), u.adi, u.sifre, u.aktif, c.carino, c.adi, c.tip "
                   "FROM users u JOIN customers c ON c.carino = u.carino "
                   "LEFT JOIN workstations w ON w.user_sirano = u.sirano ORDER BY u.sirano, w.bilgisayarid");
    while (q.step()) {
        QStringList fields;
        // Every column is read as text, numbers included, and escaped.
        for (int i = 0; i < 7; ++i)
            fields << printable(q.text(i));
        out() << fields.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

// One line per mail or request: number, kind, state (requests), workstation, title, body
// (its lines joined by " | "). Passwords are never in the body.
// The writes the remote calls made, oldest first: number, date, address, user, method.
int listAudit(Database& db) {
    // The LEFT JOIN keeps entries whose user is unknown, printing an empty name for them. The date
    // column holds a real number that kit::DayCount::dateTimeText turns into text, and the detail
    // column comes last.
    Statement q =
        db.prepare("SELECT a.id, a.tarih, a.address, COALESCE(u.adi, ''), a.method, a.detail FROM audit a "
                   "LEFT JOIN users u ON u.sirano = a.user_sirano ORDER BY a.id");
    while (q.step())
        out() << q.text(0) << '\t' << kit::DayCount::dateTimeText(q.real(1)) << '\t' << printable(q.text(2))
              << '\t' << printable(q.text(3)) << '\t' << printable(q.text(4)) << '\t' << printable(q.text(5))
              << '\n';
    return 0;
}

// Six tab-separated fields per outbox row, in id order. Newlines in govde are replaced by " | "
// before escaping, so each row stays on one line; other control characters, such as a carriage
// return, still show as \x escapes.
int listOutbox(Database& db) {
    Statement q = db.prepare("SELECT id, tur, durum, idsi, baslik, govde FROM outbox ORDER BY id");
    while (q.step())
        out() << q.text(0) << '\t' << printable(q.text(1)) << '\t' << printable(q.text(2)) << '\t'
              << printable(q.text(3)) << '\t' << printable(q.text(4)) << '\t'
              << printable(q.text(5).replace(QLatin1Char('\n'), QStringLiteral(" | "))) << '\n';
    return 0;
}

// Applies a password-change request: the password it asks for becomes the password of the
// account registered to the workstation that sent it, when the user name it gives is that
// account's; the request is marked done and its password cleared. Anything else is refused
// with the reason and changes nothing.
int approveRequest(const QCommandLineParser& p, Database& db) {
    bool ok = false;
    // The value must be a whole number. Anything else, empty text included, prints usage and
    // returns 2 before the database is touched.
    const std::int64_t id = p.value(kApproveRequest).toLongLong(&ok);
    if (!ok) {
        err() << "--approve-request bir istek numarası olmalı\n";
        return 2;
    }
    QString refusal;
    QString user;
    // All reads and both updates run in one transaction. A refusal sets refusal and returns
    // normally instead of throwing, so the transaction commits having written nothing.
    db.transaction([&] {
        Statement request =
            db.prepare("SELECT tur, durum, idsi, kullanici, istenen_sifre FROM outbox WHERE id = ?");
        request.bind(1, id);
        if (!request.step()) {
            refusal = QStringLiteral("İstek yok: %1").arg(id);
            return;
        }
        const QString idsi = request.text(2);
        const QString kullanici = request.text(3);
        // A NULL or empty requested password counts as none, so a request whose password has
        // already been cleared cannot set an empty one.
        const bool hasPassword = !request.isNull(4) && !request.text(4).isEmpty();
        const QString sifre = request.text(4);
        // The checks run in order: the kind must be istek, the request must not already be
        // applied, and a password must be present. Only the first one that fails is reported.
        if (request.text(0) != QLatin1String("istek")) {
            refusal = QStringLiteral("%1 bir şifre değiştirme isteği değil").arg(id);
        } else if (request.text(1) == QStringLiteral("uygulandı")) {
            refusal = QStringLiteral("İstek zaten uygulanmış: %1").arg(id);
        } else if (!hasPassword) {
            refusal = QStringLiteral("İstekte şifre yok: %1").arg(id);
        }
        // Reset before the next statements, for the same reason registerWorkstation gives: no read
        // stays open when the transaction writes.
        request.reset();
        if (!refusal.isEmpty()) return;
        Statement account =
            db.prepare("SELECT u.sirano, u.adi FROM workstations w JOIN users u ON u.sirano = "
                       "w.user_sirano WHERE w.bilgisayarid = ?");
        // The workstation id stored on the request picks the account through its registration; an
        // unregistered workstation gets a refusal.
        account.bind(1, idsi);
        if (!account.step()) {
            refusal = QStringLiteral("İsteği gönderen bilgisayar kayıtlı değil: %1").arg(printable(idsi));
            return;
        }
        const std::int64_t sirano = account.int64(0);
        user = account.text(1);
        account.reset();
        // The requested name is trimmed and upper-cased before comparing, the way add-user stores
        // names: " ali " matches ALI.
        if (kullanici.trimmed().toUpper() != user) {
            refusal = QStringLiteral("İstekteki kullanıcı adı (%1) bu bilgisayarın hesabı (%2) değil")
                          .arg(printable(kullanici), printable(user));
            return;
        }
        // Reached only after every check passes. The password change and the request's applied
        // state with its cleared password commit together or not at all.
        db.prepare("UPDATE users SET sifre = ? WHERE sirano = ?").bind(1, sifre).bind(2, sirano).run();
        db.prepare("UPDATE outbox SET durum = 'uygulandı', istenen_sifre = NULL WHERE id = ?")
            .bind(1, id)
            .run();
    });
    // A refusal goes to err() with code 1; success prints the account name.
    if (!refusal.isEmpty()) {
        err() << refusal << '\n';
        return 1;
    }
    out() << "Şifre değiştirildi: " << printable(user) << '\n';
    return 0;
}

int addCustomer(const QCommandLineParser& p, Database& db) {
    bool ok = false;
    // Only 1 to 4 is accepted, and anything else returns 2 before any query.
    const int type = p.value(kType).toInt(&ok);
    if (!ok || type < 1 || type > 4) {
        err() << "--type 1, 2, 3 ya da 4 olmalı\n";
        return 2;
    }
    const QString name = p.value(kAddCustomer);
    int next = 0;
    {
        // One more than the highest carino, or 1 for an empty table, since COALESCE turns the
        // missing MAX into 0.
        Statement q = db.prepare("SELECT COALESCE(MAX(carino), 0) + 1 FROM customers");
        if (q.step()) next = q.int32(0);
    }
    Statement insert =
        db.prepare("INSERT INTO customers (carino, carikod, adi, tip, satici_no) VALUES (?, ?, ?, ?, ?)");
    // The code is 120. followed by the number padded to five digits: 42 gives 120.00042. Longer
    // numbers are not cut, so 123456 gives 120.123456.
    insert.bind(1, next)
        .bind(2, QStringLiteral("120.%1").arg(next, 5, 10, QLatin1Char('0')))
        .bind(3, name)
        .bind(4, type);
    // Without --rep, satici_no is NULL. A non-numeric --rep binds 0, because toInt returns 0 on
    // failure.
    if (p.isSet(kRep))
        insert.bind(5, p.value(kRep).toInt());
    else
        insert.bindNull(5);
    insert.run();
    out() << next << '\n';
    return 0;
}

// Stores the name upper-cased and the account active (aktif 1), then prints the new row id read
// back with lastInsertId().
int addUser(const QCommandLineParser& p, Database& db) {
    db.prepare("INSERT INTO users (adi, sifre, carino, aktif) VALUES (?, ?, ?, 1)")
        .bind(1, p.value(kAddUser).toUpper())
        .bind(2, p.value(kPassword))
        .bind(3, p.value(kCustomer).toInt())
        .run();
    out() << db.lastInsertId() << '\n';
    return 0;
}

// Looks the user up by upper-cased name; an unknown name prints a message and returns 1. The
// upsert adds the workstation or moves an existing registration to this user, so each workstation
// id stays with a single account.
int registerWorkstation(const QCommandLineParser& p, Database& db) {
    Statement user = db.prepare("SELECT sirano FROM users WHERE adi = ?");
    user.bind(1, p.value(kUser).toUpper());
    if (!user.step()) {
        err() << "Kullanıcı yok: " << p.value(kUser) << '\n';
        return 1;
    }
    const std::int64_t sirano = user.int64(0);
    user.reset(); // a read still open would turn the write into a lock upgrade that never waits
    db.prepare("INSERT INTO workstations (bilgisayarid, user_sirano) VALUES (?, ?) "
               "ON CONFLICT (bilgisayarid) DO UPDATE SET user_sirano = excluded.user_sirano")
        .bind(1, p.value(kRegister))
        .bind(2, sirano)
        .run();
    return 0;
}
} // namespace

// Options given a value name (N, NAME, ID, TEXT, METHOD=...) take a value. The list options and
// fault-short-streams are plain flags.
void AdminCommands::addOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {kListAccounts, QStringLiteral("Giriş hesaplarını listeler (sekmeyle ayrılmış) ve çıkar.")},
        {kListOutbox, QStringLiteral("Bayilerin gönderdiği e-posta ve istekleri listeler ve çıkar.")},
        {kListAudit,
         QStringLiteral("Uzak çağrıların yaptığı değişiklikleri (kim, ne, nereden) listeler ve çıkar.")},
        {kApproveRequest, QStringLiteral("N numaralı şifre değiştirme isteğini uygular ve çıkar."),
         QStringLiteral("N")},
        {kAddCustomer, QStringLiteral("Cari ekler (--type, isteğe bağlı --rep); numarasını yazar."),
         QStringLiteral("NAME")},
        {kAddUser, QStringLiteral("Kullanıcı ekler (--password, --customer)."), QStringLiteral("NAME")},
        {kRegister, QStringLiteral("Bilgisayar numarasını bir kullanıcıya kaydeder (--user)."),
         QStringLiteral("ID")},
        {kUnregister, QStringLiteral("Bilgisayar kaydını siler."), QStringLiteral("ID")},
        {kType, QStringLiteral("Müşteri tipi (1-4)."), QStringLiteral("N")},
        {kRep, QStringLiteral("Satıcı numarası."), QStringLiteral("N")},
        {kPassword, QStringLiteral("Şifre."), QStringLiteral("TEXT")},
        {kCustomer, QStringLiteral("Cari numarası."), QStringLiteral("N")},
        {kUser, QStringLiteral("Kullanıcı adı."), QStringLiteral("NAME")},
        {kFaultRefuse, QStringLiteral("Test: ilk N çağrıyı reddeder."), QStringLiteral("N")},
        {kFaultDelay, QStringLiteral("Test: METOT=MS, metodu geciktirir."), QStringLiteral("METHOD=MS")},
        {kFaultFail, QStringLiteral("Test: METOT=METİN, metodu bu metinle hata verdirir."),
         QStringLiteral("METHOD=TEXT")},
        {kFaultShort, QStringLiteral("Test: akışları bildirilenden kısa gönderir.")},
    });
}

// True only for the eight command options; argument or fault options alone give false.
bool AdminCommands::wanted(const QCommandLineParser& parser) {
    for (const QString& name : {kListAccounts, kListOutbox, kListAudit, kApproveRequest, kAddCustomer,
                                kAddUser, kRegister, kUnregister})
        if (parser.isSet(name)) return true;
    return false;
}

// Both streams are flushed after the command, so all output is written before the caller reads it
// or the process exits.
int AdminCommands::run(const QCommandLineParser& parser, Database& db) {
    const int rc = runCommand(parser, db);
    out().flush();
    err().flush();
    return rc;
}

int AdminCommands::run(const QCommandLineParser& parser, Database& db, QTextStream& output,
                       QTextStream& errors) {
    // out() and err() use these streams for this one run, then fall back to stdout and stderr. The
    // pointers are globals shared by every call, not kept per call.
    g_out = &output;
    g_err = &errors;
    const int rc = run(parser, db);
    g_out = g_err = nullptr;
    return rc;
}

// Only the first command set, in this order, runs: with --list-accounts and --add-user both given,
// only the listing happens. Only DatabaseError is caught, so other exceptions reach the caller.
// With no command set, the result is 0.
int AdminCommands::runCommand(const QCommandLineParser& parser, Database& db) {
    try {
        if (parser.isSet(kListAccounts)) return listAccounts(db);
        if (parser.isSet(kListOutbox)) return listOutbox(db);
        if (parser.isSet(kListAudit)) return listAudit(db);
        if (parser.isSet(kApproveRequest)) return approveRequest(parser, db);
        if (parser.isSet(kAddCustomer)) return addCustomer(parser, db);
        if (parser.isSet(kAddUser)) return addUser(parser, db);
        if (parser.isSet(kRegister)) return registerWorkstation(parser, db);
        // An unknown id is not an error: no row is deleted and 0 is returned.
        if (parser.isSet(kUnregister)) {
            db.prepare("DELETE FROM workstations WHERE bilgisayarid = ?")
                .bind(1, parser.value(kUnregister))
                .run();
            return 0;
        }
    } catch (const DatabaseError& e) {
        err() << "Veritabanı hatası: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

// With no fault option given, this returns true whatever the address. Each --fault-delay or
// --fault-fail value is split at its first '=': x=250 delays x by 250 ms, and x=a=b fails x with
// the text a=b. A value without '=' gives a delay of 0 or an empty text.
bool AdminCommands::stageFaults(const QCommandLineParser& parser, Faults& faults, bool loopback) {
    const bool any = parser.isSet(kFaultRefuse) || parser.isSet(kFaultDelay) || parser.isSet(kFaultFail) ||
                     parser.isSet(kFaultShort);
    if (!any) return true;
    if (!loopback) {
        err() << "Hata düzenekleri yalnızca yerel adreste (127.0.0.1) kurulabilir.\n";
        return false;
    }
    if (parser.isSet(kFaultRefuse)) faults.refuseCalls(parser.value(kFaultRefuse).toInt());
    for (const QString& fault : parser.values(kFaultDelay))
        faults.delayMethod(fault.section(QLatin1Char('='), 0, 0), fault.section(QLatin1Char('='), 1).toInt());
    for (const QString& fault : parser.values(kFaultFail))
        faults.failMethod(fault.section(QLatin1Char('='), 0, 0), fault.section(QLatin1Char('='), 1));
    if (parser.isSet(kFaultShort)) faults.shortenStreams(true);
    return true;
}
