/*
 * Checks kit::LoadGuard. A request made while idle runs at once. While busy, only the latest
 * request is kept waiting, and it starts when finished() is called.
 */
#include "kit/tasks/LoadGuard.h"

#include <QTest>

class TestLoadGuard : public QObject {
    Q_OBJECT
private slots:
    void secondRequestWaitsAndCollapses();
};

void TestLoadGuard::secondRequestWaitsAndCollapses() {
    kit::LoadGuard guard;
    QStringList started;
    guard.request([&] { started << "1"; });
    QVERIFY(guard.isBusy());
    guard.request([&] { started << "2"; });
    guard.request([&] { started << "3"; }); // replaces the waiting one
    QCOMPARE(started, QStringList{"1"});
    QVERIFY(guard.hasPending());

    guard.finished(); // load 1 done: the latest request starts
    QCOMPARE(started, (QStringList{"1", "3"}));
    QVERIFY(guard.isBusy());
    QVERIFY(!guard.hasPending());

    // Nothing is waiting now, so this finished() leaves the guard idle.
    guard.finished();
    QVERIFY(!guard.isBusy());
    guard.request([&] { started << "4"; }); // idle again: starts at once
    QCOMPARE(started, (QStringList{"1", "3", "4"}));
}

QTEST_APPLESS_MAIN(TestLoadGuard)
#include "tst_loadguard.moc"
