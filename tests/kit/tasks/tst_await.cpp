/*
 * Checks kit::Async with its Await completion, and kit::GuiThread::invoke. Async runs a function
 * away from the GUI thread, and Await queues a completion that runs once, on the GUI thread, after
 * it. This holds even when Await is called from a worker, so the QTRY_* macros must turn the event
 * loop before a completion can run. An exception escaping either step shows up as an error report
 * in FakePlatform before the next step runs. A completion whose owner was deleted is dropped.
 * GuiThread::invoke blocks the calling worker until the function has run on the GUI thread, and
 * rethrows its exception there.
 */
#include "../../support/FakePlatform.h"
#include "kit/tasks/GuiThread.h"
#include "kit/tasks/IAwait.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>

using kit::Async;

class TestAwait : public QObject {
    Q_OBJECT
private slots:
    void completionRunsOnceAfterBackgroundOnGuiThread();
    void escapingErrorIsReportedThenCompletionRuns();
    void completionOfAGoneOwnerIsDropped();
    void awaitFromAWorkerStillCompletesOnGuiThread();
    void pairsRunSideBySide();
    void handOffRunsOnGuiThreadAndWaits();
    void handOffCarriesErrorsBack();
};

void TestAwait::completionRunsOnceAfterBackgroundOnGuiThread() {
    // Atomics, because these are written on the background thread and read on the GUI thread.
    std::atomic<bool> backgroundDone{false};
    // Starts true, so the false read at the end can only have come from the background step
    // itself.
    std::atomic<bool> backgroundOnGui{true};
    int completions = 0;
    bool sawBackgroundDone = false;
    bool completionOnGui = false;
    Async([&] {
        backgroundOnGui = kit::GuiThread::isCurrent();
        QThread::msleep(50);
        backgroundDone = true;
    })->Await([&] {
        ++completions;
        sawBackgroundDone = backgroundDone;
        completionOnGui = kit::GuiThread::isCurrent();
    });
    // Await does not run the completion inline, so the count is still 0 until QTRY_COMPARE lets
    // the event loop turn.
    QCOMPARE(completions, 0); // Await returns at once
    QTRY_COMPARE(completions, 1);
    QVERIFY(!backgroundOnGui);
    QVERIFY(sawBackgroundDone);
    QVERIFY(completionOnGui);
    // Another 50 ms of event processing gives a duplicate completion the chance to show up; the
    // count must stay 1.
    QTest::qWait(50);
    QCOMPARE(completions, 1);
}

void TestAwait::escapingErrorIsReportedThenCompletionRuns() {
    FakePlatform platform;
    int reportsAtCompletion = -1;
    bool completed = false;
    // The message holds non-ASCII letters, so the comparison below also requires the report to
    // decode what() as UTF-8.
    Async([] { throw std::runtime_error("Sunucu hatası: bağlantı koptu"); })->Await([&] {
        // The number of reports already shown when the completion runs; 1 proves the report came
        // first.
        reportsAtCompletion = int(platform.shown().size());
        completed = true;
    });
    QTRY_VERIFY(completed);
    QCOMPARE(reportsAtCompletion, 1); // reported before the completion step
    const auto shown = platform.shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, FakePlatform::Kind::ErrorReport);
    QCOMPARE(shown[0].text, QStringLiteral("Sunucu hatası: bağlantı koptu"));
    QVERIFY(shown[0].onGuiThread);

    // An error in the completion step itself goes to the same report.
    bool after = false;
    // The second Async runs after a completion that threw, showing that the throw does not stop
    // later completions.
    Async([] {})->Await([] { throw std::runtime_error("tamamlama hatası"); });
    Async([] {})->Await([&] { after = true; });
    QTRY_VERIFY(after);
    // QTRY, because the report of the completion's error may still be queued when `after` turns
    // true.
    QTRY_COMPARE(platform.texts().last(), QStringLiteral("tamamlama hatası"));
}

void TestAwait::completionOfAGoneOwnerIsDropped() {
    // Holds the background step until the owner is deleted, so the deletion always happens before
    // the step finishes.
    QSemaphore release;
    std::atomic<bool> backgroundFinished{false};
    bool completed = false;
    auto* owner = new QObject;
    Async([&] {
        release.acquire();
        backgroundFinished = true;
    })->Await([&] { completed = true; }, owner);
    delete owner; // the window closes while the load runs
    release.release();
    QTRY_VERIFY(backgroundFinished.load());
    // The step has finished; 100 ms of event processing gives a queued completion time to arrive,
    // and it must not.
    QTest::qWait(100);
    QVERIFY(!completed);
}

void TestAwait::awaitFromAWorkerStillCompletesOnGuiThread() {
    bool completed = false;
    bool onGui = false;
    // The worker is joined before any event is processed, so the completion can only run later,
    // when QTRY_VERIFY turns the GUI thread's loop.
    std::thread([&] {
        Async([] {})->Await([&] {
            onGui = kit::GuiThread::isCurrent();
            completed = true;
        });
    }).join();
    QTRY_VERIFY(completed);
    QVERIFY(onGui);
}

void TestAwait::pairsRunSideBySide() {
    // Two loads in flight at once: each waits for the other to start.
    QSemaphore first, second;
    std::atomic<bool> firstSawSecond{false}, secondSawFirst{false};
    int done = 0;
    Async([&] {
        first.release();
        firstSawSecond = second.tryAcquire(1, 5000);
    })->Await([&] { ++done; });
    Async([&] {
        second.release();
        secondSawFirst = first.tryAcquire(1, 5000);
    })->Await([&] { ++done; });
    QTRY_COMPARE(done, 2);
    QVERIFY(firstSawSecond.load());
    QVERIFY(secondSawFirst.load());
}

void TestAwait::handOffRunsOnGuiThreadAndWaits() {
    QThread* gui = QThread::currentThread();
    QThread* ranOn = nullptr;
    bool valueSeenByWorker = false;
    std::atomic<bool> finished{false};
    // invoke blocks this worker until the GUI thread processes events. Joining before QTRY_VERIFY
    // below would therefore deadlock, with the GUI thread waiting on a worker that waits on it.
    std::thread worker([&] {
        int value = 0;
        kit::GuiThread::invoke([&] {
            ranOn = QThread::currentThread();
            value = 42;
        });
        valueSeenByWorker = value == 42; // the worker waited for the GUI thread
        finished = true;
    });
    QTRY_VERIFY(finished.load());
    worker.join();
    QCOMPARE(ranOn, gui);
    QVERIFY(valueSeenByWorker);
}

void TestAwait::handOffCarriesErrorsBack() {
    QString caught;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        try {
            // The exception is thrown on the GUI thread and must reach this worker as a
            // std::exception with the same message.
            kit::GuiThread::invoke([] { throw std::runtime_error("arayüzde hata"); });
        } catch (const std::exception& e) {
            caught = QString::fromUtf8(e.what());
        }
        finished = true;
    });
    QTRY_VERIFY(finished.load());
    worker.join();
    QCOMPARE(caught, QStringLiteral("arayüzde hata"));
}

// An application object is created here, because Async completions and invoke need the GUI event
// loop.
QTEST_MAIN(TestAwait)
#include "tst_await.moc"
