#include "appserver/admin/AdminCommands.h"

#include "appserver/db/Database.h"
#include "appserver/db/DatabaseError.h"
#include "appserver/http/Faults.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {
const QString kListAccounts = QStringLiteral("list-accounts");
const QString kListOutbox = QStringLiteral("list-outbox");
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

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

int listAccounts(Database& db) {
    Statement q =
        db.prepare("SELECT COALESCE(w.bilgisayarid, ''), u.adi, u.sifre, u.aktif, c.carino, c.adi, c.tip "
                   "FROM users u JOIN customers c ON c.carino = u.carino "
                   "LEFT JOIN workstations w ON w.user_sirano = u.sirano ORDER BY u.sirano, w.bilgisayarid");
    while (q.step()) {
        QStringList fields;
        for (int i = 0; i < 7; ++i)
            fields << q.text(i);
        out() << fields.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

int listOutbox(Database& db) {
    Statement q = db.prepare("SELECT id, tur, idsi, baslik, govde FROM outbox ORDER BY id");
    while (q.step())
        out() << q.text(0) << '\t' << q.text(1) << '\t' << q.text(2) << '\t' << q.text(3) << '\t'
              << q.text(4).replace(QLatin1Char('\n'), QStringLiteral(" | ")) << '\n';
    return 0;
}

int addCustomer(const QCommandLineParser& p, Database& db) {
    bool ok = false;
    const int type = p.value(kType).toInt(&ok);
    if (!ok || type < 1 || type > 4) {
        err() << "--type 1, 2, 3 ya da 4 olmalı\n";
        return 2;
    }
    const QString name = p.value(kAddCustomer);
    int next = 0;
    {
        Statement q = db.prepare("SELECT COALESCE(MAX(carino), 0) + 1 FROM customers");
        if (q.step()) next = q.int32(0);
    }
    Statement insert =
        db.prepare("INSERT INTO customers (carino, carikod, adi, tip, satici_no) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, next)
        .bind(2, QStringLiteral("120.%1").arg(next, 5, 10, QLatin1Char('0')))
        .bind(3, name)
        .bind(4, type);
    if (p.isSet(kRep))
        insert.bind(5, p.value(kRep).toInt());
    else
        insert.bindNull(5);
    insert.run();
    out() << next << '\n';
    return 0;
}

int addUser(const QCommandLineParser& p, Database& db) {
    db.prepare("INSERT INTO users (adi, sifre, carino, aktif) VALUES (?, ?, ?, 1)")
        .bind(1, p.value(kAddUser).toUpper())
        .bind(2, p.value(kPassword))
        .bind(3, p.value(kCustomer).toInt())
        .run();
    out() << db.lastInsertId() << '\n';
    return 0;
}

int registerWorkstation(const QCommandLineParser& p, Database& db) {
    Statement user = db.prepare("SELECT sirano FROM users WHERE adi = ?");
    user.bind(1, p.value(kUser).toUpper());
    if (!user.step()) {
        err() << "Kullanıcı yok: " << p.value(kUser) << '\n';
        return 1;
    }
    db.prepare("INSERT OR REPLACE INTO workstations (bilgisayarid, user_sirano) VALUES (?, ?)")
        .bind(1, p.value(kRegister))
        .bind(2, user.int64(0))
        .run();
    return 0;
}
} // namespace

void AdminCommands::addOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {kListAccounts, QStringLiteral("Giriş hesaplarını listeler (sekmeyle ayrılmış) ve çıkar.")},
        {kListOutbox, QStringLiteral("Gönderilen e-postaları listeler ve çıkar.")},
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

bool AdminCommands::wanted(const QCommandLineParser& parser) {
    for (const QString& name : {kListAccounts, kListOutbox, kAddCustomer, kAddUser, kRegister, kUnregister})
        if (parser.isSet(name)) return true;
    return false;
}

int AdminCommands::run(const QCommandLineParser& parser, Database& db) {
    try {
        if (parser.isSet(kListAccounts)) return listAccounts(db);
        if (parser.isSet(kListOutbox)) return listOutbox(db);
        if (parser.isSet(kAddCustomer)) return addCustomer(parser, db);
        if (parser.isSet(kAddUser)) return addUser(parser, db);
        if (parser.isSet(kRegister)) return registerWorkstation(parser, db);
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
