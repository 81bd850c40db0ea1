// The storage under the server's methods, the same on both engines: an SQLite file and a
// PostgreSQL database of the test's own cluster (skipped with its reason when PostgreSQL
// cannot be started here).
#include "appserver/db/Database.h"
#include "appserver/db/DatabaseError.h"
#include "appserver/db/Migrator.h"
#include "appserver/db/PostgresBackend.h"
#include "appserver/db/SearchText.h"
#include "kit/data/DayCount.h"
#include "server/Pricing.h"
#include "tests/support/PostgresCluster.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

// Each case runs on a new, empty database from location(), so no case sees rows written by
// another. Cases with an "engine" column run once per engine.
class TstStorage : public QObject {
    Q_OBJECT

private slots:
    // Starts the PostgreSQL cluster once for the whole run. If it cannot start, the reason stays
    // in m_noCluster and every PostgreSQL row or case later skips with that text, while SQLite
    // rows still run.
    void initTestCase();
    void placeholdersBecomePostgresParameters_data();
    void placeholdersBecomePostgresParameters();
    // Each _data function that calls engines() gives its case two rows, SQLite and PostgreSQL,
    // read back with QFETCH(QString, engine).
    void valuesComeBackAsTheyWent_data() { engines(); }
    void valuesComeBackAsTheyWent();
    void transactionsAreAllOrNothing_data() { engines(); }
    void transactionsAreAllOrNothing();
    void concurrentWritersLoseNoUpdate_data() { engines(); }
    void concurrentWritersLoseNoUpdate();
    void aStatementEndsAtTheDeadline_data() { engines(); }
    void aStatementEndsAtTheDeadline();
    void functionsComputeWhatTheServerComputes_data() { engines(); }
    void functionsComputeWhatTheServerComputes();
    // These three cases need PostgreSQL only, so they take no data rows and skip themselves when
    // there is no cluster.
    void aRestartedServerIsReachedAgain();
    void aSpoiltTransactionIsNotCommitted();
    void aConflictIsRunAgain();

private:
    void engines();
    // Empty only for "postgresql" when no cluster is running; the callers skip on the empty
    // result.
    QString location(const QString& engine); // a new, empty database
    static bool postgres(const QString& location) { return Database::isPostgres(location); }
    static void schema(Database& db);

    QTemporaryDir m_dir;
    std::unique_ptr<PostgresCluster> m_cluster;
    QString m_noCluster;
    // Numbers the databases so each name is new within the run. The counter moves on every call,
    // including calls that end in a skip.
    int m_databases = 0;
};

void TstStorage::initTestCase() {
    m_cluster = PostgresCluster::start(&m_noCluster);
    if (!m_cluster) qWarning("PostgreSQL cases skipped: %s", qPrintable(m_noCluster));
}

void TstStorage::engines() {
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << "sqlite";
    QTest::newRow("PostgreSQL") << "postgresql";
}

// Example: the third call with "sqlite" gives "t3.sqlite" in the temporary directory. With
// "postgresql" it creates database "t3" in the cluster, or returns empty without one.
QString TstStorage::location(const QString& engine) {
    const QString name = QStringLiteral("t%1").arg(++m_databases);
    if (engine == QLatin1String("sqlite")) return m_dir.filePath(name + QStringLiteral(".sqlite"));
    if (!m_cluster) return {};
    return m_cluster->createDatabase(name);
}

// Both engines get the same columns. BIGSERIAL and INTEGER PRIMARY KEY both number new rows from
// 1, which valuesComeBackAsTheyWent relies on through lastInsertId.
void TstStorage::schema(Database& db) {
    db.exec(db.postgres()
                ? "CREATE TABLE t (id BIGSERIAL PRIMARY KEY, n BIGINT, r DOUBLE PRECISION, s TEXT, b BYTEA)"
                : "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, r REAL, s TEXT, b BLOB)");
}

// Declares `where` and `db` in the calling test function and needs an "engine" data column.
// concurrentWritersLoseNoUpdate uses `where` to open further connections. QSKIP returns from the
// calling function, so nothing after the macro runs on a skipped row.
#define OPEN(db)                                                                                             \
    QFETCH(QString, engine);                                                                                 \
    const QString where = location(engine);                                                                  \
    if (where.isEmpty()) QSKIP(qPrintable(m_noCluster));                                                     \
    Database db(where);                                                                                      \
    schema(db)

// The rows give the rewriting rules. Bare "?" is numbered in order, "?N" keeps N, and a bare "?"
// after "?2" takes the next number past the highest seen ($3). A "?" inside a single-quoted
// literal (even with a doubled quote), a double-quoted name or a comment is left alone. count is
// the highest parameter number, which is 3 for "?2, ?" although only two marks appear.
void TstStorage::placeholdersBecomePostgresParameters_data() {
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("postgres");
    QTest::addColumn<int>("count");
    QTest::newRow("in order") << "SELECT ? + ?"
                              << "SELECT $1 + $2" << 2;
    QTest::newRow("numbered, reused") << "WHERE a = ?1 AND b = ?2 OR c = ?1"
                                      << "WHERE a = $1 AND b = $2 OR c = $1" << 2;
    QTest::newRow("after a numbered one") << "?2, ?"
                                          << "$2, $3" << 3;
    QTest::newRow("inside a literal") << "SELECT 'a?b', ?"
                                      << "SELECT 'a?b', $1" << 1;
    QTest::newRow("a quote doubled inside") << "SELECT 'it''s ?', ?"
                                            << "SELECT 'it''s ?', $1" << 1;
    QTest::newRow("a quoted name") << "SELECT \"a?\" FROM t WHERE x = ?"
                                   << "SELECT \"a?\" FROM t WHERE x = $1" << 1;
    QTest::newRow("comments") << "SELECT ? -- why?\n/* ? */ + ?"
                              << "SELECT $1 -- why?\n/* ? */ + $2" << 2;
}

void TstStorage::placeholdersBecomePostgresParameters() {
    QFETCH(QString, ours);
    QFETCH(QString, postgres);
    QFETCH(int, count);
    // Placeholder rewriting is checked as a function on the text alone, so this case needs no
    // database and no engine column.
    const auto [text, parameters] = PostgresBackend::placeholders(ours.toStdString());
    QCOMPARE(QString::fromStdString(text), postgres);
    QCOMPARE(parameters, count);
}

void TstStorage::valuesComeBackAsTheyWent() {
    OPEN(db);
    // The length is given because the literal contains a NUL, which would otherwise end the byte
    // array at zero bytes. The NUL, 0xff, quote and "?" show that a blob travels as bytes and is
    // never read as text or SQL.
    const QByteArray bytes("\0\x01\xffz'?", 6);
    db.prepare("INSERT INTO t (n, r, s, b) VALUES (?, ?, ?, ?)")
        .bind(1, std::int64_t(9007199254740993))
        .bind(2, 1234.56)
        .bind(3, QStringLiteral("İĞÜŞÖÇ ığüşöç 'a?b'"))
        .bindBlob(4, bytes)
        .run();
    QCOMPARE(db.lastInsertId(), 1);
    db.prepare("INSERT INTO t (n, r, s, b) VALUES (?, ?, ?, ?)")
        .bindNull(1)
        .bindNull(2)
        .bindNull(3)
        .bindNull(4)
        .run();
    QCOMPARE(db.lastInsertId(), 2);

    // "?1" appears twice and must bind to one value, while the "?" inside 'x?y' must stay literal
    // text.
    Statement q =
        db.prepare("SELECT n, r, s, b FROM t WHERE id = ?1 OR (id > ?1 AND s <> 'x?y') ORDER BY id");
    q.bind(1, 1);
    QVERIFY(q.step());
    QCOMPARE(q.int64(0), std::int64_t(9007199254740993));
    QCOMPARE(q.real(1), 1234.56);
    QCOMPARE(q.text(2), QStringLiteral("İĞÜŞÖÇ ığüşöç 'a?b'"));
    QCOMPARE(q.blob(3), bytes);
    QVERIFY(!q.isNull(0));
    QVERIFY(!q.step()); // the second row's s is NULL: "s <> 'x?y'" is not true for it
    // After reset the statement runs again with its bindings kept, so the first row comes back.
    q.reset();
    QVERIFY(q.step()); // the same values again after a reset
    QCOMPARE(q.int64(0), std::int64_t(9007199254740993));

    Statement nulls = db.prepare("SELECT n, r, s, b FROM t WHERE id = 2");
    QVERIFY(nulls.step());
    for (int c = 0; c < 4; ++c)
        QVERIFY(nulls.isNull(c));
    // A NULL column read as text gives a null QString.
    QCOMPARE(nulls.text(2), QString());

    db.prepare("UPDATE t SET n = 7").run();
    // Counts the rows the last statement touched, here both rows.
    QCOMPARE(db.changes(), 2);
    // A statement naming an unknown column fails already at prepare, not at the first step.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.prepare("SELECT nothing FROM t"));
}

void TstStorage::transactionsAreAllOrNothing() {
    OPEN(db);
    const auto count = [&] {
        Statement q = db.prepare("SELECT COUNT(*) FROM t");
        q.step();
        return q.int64(0);
    };
    db.transaction([&] { db.prepare("INSERT INTO t (n) VALUES (1)").run(); });
    QCOMPARE(count(), 1);
    // An exception thrown in the callback rolls the transaction back and leaves it as the same
    // type it was thrown as. The count afterwards stays 1.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, db.transaction([&] {
        db.prepare("INSERT INTO t (n) VALUES (2)").run();
        throw std::runtime_error("refused");
    }));
    QCOMPARE(count(), 1);
    // An inner failure undoes the inner work alone; a failed statement does not spoil the rest.
    db.transaction([&] {
        db.prepare("INSERT INTO t (n) VALUES (3)").run();
        try {
            // The nested transaction undoes only its own insert of 4 when the duplicate key fails.
            // The outer inserts 3 and 5 are then committed.
            db.transaction([&] {
                db.prepare("INSERT INTO t (n) VALUES (4)").run();
                // id 1 already belongs to the first row.
                db.prepare("INSERT INTO t (id) VALUES (1)").run(); // a key taken: fails
            });
        } catch (const DatabaseError&) {
        }
        db.prepare("INSERT INTO t (n) VALUES (5)").run();
    });
    Statement q = db.prepare("SELECT n FROM t ORDER BY n");
    QList<qint64> kept;
    while (q.step())
        kept << q.int64(0);
    QCOMPARE(kept, (QList<qint64>{1, 3, 5}));
}

// Each writer reads the counter and writes it back plus one, in one transaction: any lost
// update would leave the counter below the number of transactions that reported success.
void TstStorage::concurrentWritersLoseNoUpdate() {
    OPEN(db);
    db.prepare("INSERT INTO t (id, n) VALUES (1, 0)").run();
    // Each of the two threads runs 40 transactions, 80 in all.
    constexpr int kEach = 40;
    std::atomic<int> done = 0;
    std::atomic<int> failed = 0;
    auto writer = [&] {
        // Each thread opens its own connection to the same database, so the two really compete.
        Database own(where);
        for (int i = 0; i < kEach; ++i) {
            try {
                own.transaction([&] {
                    Statement read = own.prepare("SELECT n FROM t WHERE id = 1");
                    read.step();
                    const std::int64_t n = read.int64(0);
                    read.reset();
                    own.prepare("UPDATE t SET n = ? WHERE id = 1").bind(1, n + 1).run();
                });
                ++done;
            } catch (const DatabaseError&) {
                ++failed; // a conflict still there after every attempt: reported, nothing written
            }
        }
    };
    std::thread a(writer);
    std::thread b(writer);
    a.join();
    b.join();
    Statement q = db.prepare("SELECT n FROM t WHERE id = 1");
    QVERIFY(q.step());
    // Every successful transaction added exactly one, so the counter must equal `done`. A lost
    // update would leave it lower.
    QCOMPARE(q.int64(0), std::int64_t(done.load()));
    // At least half of the 80 attempts must succeed, so conflicts have to be run again rather than
    // all reported as failures.
    QVERIFY2(done >= kEach,
             qPrintable(QStringLiteral("%1 done, %2 failed").arg(done.load()).arg(failed.load())));
}

void TstStorage::aStatementEndsAtTheDeadline() {
    OPEN(db);
    // On SQLite a recursive CTE with no stop condition counts forever, so only the deadline can
    // end it.
    const std::string endless = db.postgres()
                                    ? "SELECT pg_sleep(30)"
                                    : "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                      "SELECT COUNT(*) FROM c";
    // The deadline is set to 200 ms from now.
    db.setDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.prepare(endless).step());
    QVERIFY(db.pastDeadline());
    // The 10 s bound is far above 200 ms, so a slow machine does not fail the case, yet a
    // statement that ignored the deadline would.
    QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
    // Cleared so the next statement runs freely. Its answer of 42 shows the connection still works
    // after the interruption.
    db.clearDeadline();
    Statement q = db.prepare("SELECT 41 + 1");
    QVERIFY(q.step());
    QCOMPARE(q.int64(0), 42);
}

// The functions the queries call are C++ on SQLite and SQL on PostgreSQL (its migration):
// both must give what the server's own code gives, near-halves and Turkish letters included.
void TstStorage::functionsComputeWhatTheServerComputes() {
    QFETCH(QString, engine);
    const QString where = location(engine);
    if (where.isEmpty()) QSKIP(qPrintable(m_noCluster));
    Database db(where);
    // The SQL functions on PostgreSQL come from the migrations, so the schema is migrated here
    // instead of using schema().
    Migrator::migrate(db);

    // Values such as 1.005 and 2.675 are near halves whose binary value lies off the half,
    // together with negatives, zero and 1e16. Whatever rule Pricing::round2 follows, the SQL
    // function must follow it too.
    for (const double v : {0.0, 1.005, 2.675, 332165.845, -1.005, 0.125, 1234.5649999, 99.994999999999, 1e16,
                           -0.004, 12.3456}) {
        Statement q = db.prepare("SELECT round2(?)");
        q.bind(1, v);
        QVERIFY(q.step());
        QCOMPARE(q.real(0), Pricing::round2(v));
    }
    // Each entry gives the four rates ind1 to ind4. The rows include no discount, a 100 % second
    // rate, a repeating fraction and a very small fourth rate.
    const Pricing::Discounts discounts[] = {{0, 0, 0, 0},    {10, 0, 0, 0},
                                            {10, 5, 2.5, 0}, {33.333333, 0, 12.5, 7},
                                            {0, 100, 0, 0},  {0.5, 0, 0, 0.0001}};
    for (const double price : {0.0, 19.99, 1234.5678, 1e6 / 3}) {
        for (const Pricing::Discounts& d : discounts) {
            // ?2 to ?5 are reused for the second function, so each rate is bound once for both
            // calls.
            Statement q = db.prepare("SELECT net4(?, ?, ?, ?, ?), indirimyazi(?2, ?3, ?4, ?5)");
            q.bind(1, price).bind(2, d.ind1).bind(3, d.ind2).bind(4, d.ind3).bind(5, d.ind4);
            QVERIFY(q.step());
            QCOMPARE(q.real(0), Pricing::net(price, d));
            QCOMPARE(q.text(1), Pricing::discountText(d));
        }
    }
    // The inputs are Turkish dotted and dotless letters, other accented letters, punctuation and
    // digits, and a null string.
    for (const QString& text :
         {QStringLiteral("ışık İĞÜŞÖÇ ığüşöç"), QStringLiteral("filtre éàß 12-ab_c%"), QString()}) {
        Statement q = db.prepare("SELECT fold(?)");
        q.bind(1, text);
        QVERIFY(q.step());
        QCOMPARE(q.text(0), SearchText::fold(text));
    }
    // The fractional part of the day count is the time of day. The values include fractions close
    // to a day's end and to a minute boundary, a negative count and a very large one.
    for (const double day : {46000.0, 46000.5, 46000.999999, 46000.0006944, -2.25, 3000000.0}) {
        Statement q = db.prepare("SELECT saat(?)");
        q.bind(1, day);
        QVERIFY(q.step());
        QCOMPARE(q.text(0), kit::DayCount::toDateTime(day).toString(QStringLiteral("HH:mm")));
    }
}

// PostgreSQL restarted under a server: the statement that met the cut fails, the next one
// runs on a new session, its prepared statements made again.
void TstStorage::aRestartedServerIsReachedAgain() {
    if (!m_cluster) QSKIP(qPrintable(m_noCluster));
    Database db(location(QStringLiteral("postgresql")));
    schema(db);
    db.prepare("INSERT INTO t (n) VALUES (?)").bind(1, 7).run();
    Statement first = db.prepare("SELECT n FROM t");
    QVERIFY(first.step());
    // The first statement is reset before the restart, so it is not in the middle of a step when
    // the session breaks.
    first.reset();
    QVERIFY(m_cluster->restart());
    bool failedOnce = false;
    // At most one attempt may fail, the one that meets the broken session. The second must succeed
    // on a new session, with its statement prepared again.
    for (int i = 0; i < 2; ++i) {
        try {
            Statement q = db.prepare("SELECT n FROM t");
            QVERIFY(q.step());
            QCOMPARE(q.int64(0), 7);
            break;
        } catch (const DatabaseError&) {
            QVERIFY(!failedOnce);
            failedOnce = true;
        }
    }
    // A transaction also works after the reconnect. The two rows counted are 7 and 8.
    db.transaction([&] { db.prepare("INSERT INTO t (n) VALUES (?)").bind(1, 8).run(); });
    Statement count = db.prepare("SELECT COUNT(*) FROM t");
    QVERIFY(count.step());
    QCOMPARE(count.int64(0), 2);
}

// On PostgreSQL a failed statement spoils its transaction: work that caught the error and
// went on must not be reported as stored (PostgreSQL answers that COMMIT with a rollback).
void TstStorage::aSpoiltTransactionIsNotCommitted() {
    if (!m_cluster) QSKIP(qPrintable(m_noCluster));
    Database db(location(QStringLiteral("postgresql")));
    schema(db);
    // The transaction must throw even though the callback caught the failed insert. The final
    // count of 0 shows the first insert, which ran before the failure, was not kept either.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.transaction([&] {
        db.prepare("INSERT INTO t (n) VALUES (?)").bind(1, 1).run();
        try {
            db.prepare("INSERT INTO t (n) VALUES ('not a number')").run();
        } catch (const DatabaseError&) {
        }
        db.prepare("INSERT INTO t (n) VALUES (?)").bind(1, 2).run();
    }));
    Statement count = db.prepare("SELECT COUNT(*) FROM t");
    QVERIFY(count.step());
    QCOMPARE(count.int64(0), 0);
}

// A write outside the writers' turn (another session's plain UPDATE) that changes what a
// serializable transaction read undoes that transaction; it runs again, on the new value.
void TstStorage::aConflictIsRunAgain() {
    if (!m_cluster) QSKIP(qPrintable(m_noCluster));
    const QString where = location(QStringLiteral("postgresql"));
    Database db(where);
    schema(db);
    db.prepare("INSERT INTO t (id, n) VALUES (1, 10)").run();
    // A second connection on the same database, whose UPDATE runs outside db's transaction.
    Database other(where);
    int attempts = 0;
    db.transaction([&] {
        ++attempts;
        Statement read = db.prepare("SELECT n FROM t WHERE id = 1");
        QVERIFY(read.step());
        const std::int64_t n = read.int64(0);
        read.reset();
        // Only on the first attempt, so the rerun meets no interference and can commit.
        if (attempts == 1) other.prepare("UPDATE t SET n = n + 5 WHERE id = 1").run();
        db.prepare("UPDATE t SET n = ? WHERE id = 1").bind(1, n * 2).run();
    });
    // 2 shows the transaction ran its callback again after the conflict, instead of failing.
    QCOMPARE(attempts, 2);
    Statement q = db.prepare("SELECT n FROM t WHERE id = 1");
    QVERIFY(q.step());
    QCOMPARE(q.int64(0), 30); // (10 + 5) * 2: the second attempt read the other's write
}

// These cases need no GUI.
QTEST_GUILESS_MAIN(TstStorage)
#include "tst_storage.moc"
