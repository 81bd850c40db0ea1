/*
 * Table-driven test of LoginDecision::ver. Each row builds an account record with a fixed name and
 * password and varies only whether it was fetched, its registered flag, its active flag, its type
 * and its version. It then compares the decided result, the update flag and the remember flag with
 * the expected values.
 */
#include "app/LoginDecision.h"
#include "server/TSonucBilgisi.h"

#include <QTest>

// What the login does with the account record and the typed name and password.
class TstLoginDecision : public QObject {
    Q_OBJECT
private slots:
    void decide_data();
    void decide();
};

using Sonuc = LoginDecision::Sonuc;
// Registering the type is needed before Sonuc can be a QTest data column.
Q_DECLARE_METATYPE(Sonuc)

void TstLoginDecision::decide_data() {
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Sonuc>("sonuc");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("remember");
    QTest::newRow("dealer") << true << true << 1 << 3 << 6 << "BAYI"
                            << "KELVAR1" << Sonuc::Tamam << false << true;
    QTest::newRow("type 4 dealer") << true << true << 1 << 4 << 6 << "BAYI"
                                   << "KELVAR1" << Sonuc::Tamam << false << true;
    QTest::newRow("representative chooses") << true << true << 1 << 1 << 6 << "BAYI"
                                            << "KELVAR1" << Sonuc::MusteriSecimi << false << true;
    QTest::newRow("sales manager chooses") << true << true << 1 << 2 << 6 << "BAYI"
                                           << "KELVAR1" << Sonuc::MusteriSecimi << false << true;
    QTest::newRow("wrong password") << true << true << 1 << 3 << 6 << "BAYI"
                                    << "KELVAR2" << Sonuc::Hatali << false << false;
    // The typed name differs from the stored one only in case, and the row expects a refusal.
    QTest::newRow("names compare exactly") << true << true << 1 << 3 << 6 << "bayi"
                                           << "KELVAR1" << Sonuc::Hatali << false << false;
    // The account is inactive, and the row expects a refusal while the remember flag stays set.
    QTest::newRow("inactive account: refused, still remembered")
        << true << true << 0 << 3 << 6 << "BAYI"
        << "KELVAR1" << Sonuc::Hatali << false << true;
    QTest::newRow("unregistered workstation") << true << false << 1 << 3 << 6 << "BAYI"
                                              << "KELVAR1" << Sonuc::KayitIstegi << false << false;
    // Version 7 differs from the running 6, so the row expects an update together with a
    // successful login.
    QTest::newRow("another version: the update first") << true << true << 1 << 3 << 7 << "BAYI"
                                                       << "KELVAR1" << Sonuc::Tamam << true << true;
    // With empty credentials the row still expects a registration request, and an update for
    // version 5.
    QTest::newRow("unregistered and another version") << true << false << 1 << 3 << 5 << ""
                                                      << "" << Sonuc::KayitIstegi << true << false;
    // Without a fetched record the row expects no connection and no update, although the version
    // differs.
    QTest::newRow("no record") << false << true << 1 << 3 << 7 << "BAYI"
                               << "KELVAR1" << Sonuc::BaglantiYok << false << false;
}

void TstLoginDecision::decide() {
    QFETCH(bool, fetched);
    QFETCH(bool, registered);
    QFETCH(int, active);
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(Sonuc, sonuc);
    QFETCH(bool, update);
    QFETCH(bool, remember);
    TSonucBilgisi hesap;
    hesap.setVarmi(registered);
    hesap.setAKTIF(active);
    hesap.setMusteriTipi(type);
    hesap.setVersion(version);
    hesap.setADI(QStringLiteral("BAYI"));
    hesap.setSIFRE(QStringLiteral("KELVAR1"));
    // The last argument is the running version: rows whose record has 6 expect no update, and rows
    // with 5 or 7 expect one.
    const LoginDecision karar = LoginDecision::ver(fetched, hesap, name, password, 6);
    QCOMPARE(karar.sonuc, sonuc);
    QCOMPARE(karar.guncelle, update);
    QCOMPARE(karar.hatirla, remember);
}

QTEST_GUILESS_MAIN(TstLoginDecision)
#include "tst_logindecision.moc"
