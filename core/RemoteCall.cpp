/*
 * Runs one server call's work on a worker thread and returns its outcome to the GUI thread. start
 * hands work() to kit::Async, and Await runs done on the owner's thread. work() opens the
 * connection, runs m_work on a TServerMethods1Client, turns exceptions into the outcome and closes
 * the connection. On each failed connection attempt, askToGoOn blocks the worker until the GUI
 * thread answers or cancel() wakes it; the two share m_answerMutex and m_answered.
 * shared_from_this keeps the object alive across both threads.
 */
#include "core/RemoteCall.h"

#include "core/utils.h"
#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "kit/sys/Platform.h"
#include "kit/tasks/GuiThread.h"
#include "kit/tasks/IAwait.h"
#include "kit/tasks/UserAction.h"
#include "server/proxim.h"

RemoteCall::RemoteCall(std::unique_ptr<kit::Connection> connection, Work work, bool plainOpen)
    : m_connection(std::move(connection))
    , m_work(std::move(work))
    , m_plainOpen(plainOpen) {}

RemoteCall::~RemoteCall() = default;

void RemoteCall::start(QObject* owner, Done done, Attempt failedAttempt) {
    m_owner = owner;
    auto self = shared_from_this();
    auto outcome = std::make_shared<CallOutcome>();
    kit::Async(
        [self, outcome, failedAttempt = std::move(failedAttempt)] { *outcome = self->work(failedAttempt); })
        ->Await(
            [self, outcome, done = std::move(done)] {
                // done is skipped once the call was cancelled or its owner destroyed.
                if (self->isCancelled() || !self->m_owner) return;
                done(*outcome);
            },
            owner);
}

void RemoteCall::cancel() {
    // Set first, so the connection watch stops further attempts even before the lock is taken.
    m_attemptsGivenUp = true;
    {
        std::lock_guard lock(m_answerMutex);
        m_cancelled = true;
    }
    m_answered.notify_all(); // a worker waiting for an attempt's answer is let go
    m_connection->abort();
}

// The previous attempt's answer is cleared before posting, so the wait below takes only this
// attempt's answer.
bool RemoteCall::askToGoOn(const Attempt& failedAttempt, int attempt, const QString& error) {
    {
        std::lock_guard lock(m_answerMutex);
        m_answer.reset();
    }
    // Told on the GUI thread, through the application object: the owner may be going while
    // the worker posts, and is looked at only there. A call whose window is gone goes no further.
    kit::GuiThread::post([self = shared_from_this(), failedAttempt, attempt, error] {
        bool goOn = false;
        if (self->m_owner && !self->isCancelled()) {
            if (failedAttempt) failedAttempt(attempt, error);
            goOn = kit::Platform::instance().showConnectionAttempt(error, attempt, kBaglantiDenemesi);
        }
        {
            std::lock_guard lock(self->m_answerMutex);
            self->m_answer = goOn;
        }
        self->m_answered.notify_all();
    });
    std::unique_lock lock(m_answerMutex);
    m_answered.wait(lock, [this] { return m_answer.has_value() || m_cancelled; });
    // A cancel that comes after "go on" still returns false.
    return m_answer.value_or(false) && !m_cancelled;
}

CallOutcome RemoteCall::work(const Attempt& failedAttempt) {
    CallOutcome outcome;
    kit::Connection& connection = *m_connection;
    // uyar 0: the window's failure policy says the last word once it is usable again.
    const ConnectWatch watch{&m_attemptsGivenUp, [this, &failedAttempt](int attempt, const QString& error) {
                                 return askToGoOn(failedAttempt, attempt, error);
                             }};
    // When no attempt connects, the outcome is Cancelled if attempts were given up, else
    // Unreachable.
    if (!m_plainOpen && !BaglantiAc(connection, 0, watch)) {
        outcome.result =
            m_attemptsGivenUp ? CallOutcome::Result::Cancelled : CallOutcome::Result::Unreachable;
        return outcome;
    }
    try {
        if (m_plainOpen) connection.open();
        TServerMethods1Client client(connection);
        m_work(client);
        outcome.result = CallOutcome::Result::Done;
    } catch (const kit::NetError& e) {
        outcome.error = e.text();
        // Only a Remote NetError marks the failure as the server's refusal; the result stays
        // Failed.
        outcome.refused = e.kind() == kit::NetError::Kind::Remote;
    } catch (...) {
        outcome.error = kit::currentErrorText();
    }
    // Every exception is caught above, so the connection is closed on every path.
    connection.close();
    // A cancel overrides even a finished result.
    if (isCancelled()) outcome.result = CallOutcome::Result::Cancelled;
    return outcome;
}
