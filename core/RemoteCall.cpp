#include "core/RemoteCall.h"

#include "core/utils.h"
#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "kit/tasks/GuiThread.h"
#include "kit/tasks/IAwait.h"
#include "kit/tasks/UserAction.h"
#include "server/proxim.h"

#include <QCoreApplication>

RemoteCall::RemoteCall(std::unique_ptr<kit::Connection> connection, Work work, bool plainOpen)
    : m_connection(std::move(connection))
    , m_work(std::move(work))
    , m_plainOpen(plainOpen) {}

RemoteCall::~RemoteCall() = default;

void RemoteCall::start(QObject* owner, Done done, Attempt failedAttempt) {
    m_owner = owner;
    auto self = shared_from_this();
    // Attempts are told on the GUI thread, through the application object: the owner may be
    // going while the worker posts, and is looked at only there.
    Attempt tell;
    if (failedAttempt) {
        tell = [self, failedAttempt](int attempt, const QString& error) {
            kit::GuiThread::post([self, failedAttempt, attempt, error] {
                if (self->m_owner && !self->isCancelled()) failedAttempt(attempt, error);
            });
        };
    }
    auto outcome = std::make_shared<CallOutcome>();
    kit::Async([self, outcome, tell] { *outcome = self->work(tell); })
        ->Await(
            [self, outcome, done = std::move(done)] {
                if (self->isCancelled() || !self->m_owner) return;
                done(*outcome);
            },
            owner);
}

void RemoteCall::cancel() {
    m_attemptsGivenUp = true;
    m_cancelled = true;
    m_connection->abort();
}

CallOutcome RemoteCall::work(const Attempt& failedAttempt) {
    CallOutcome outcome;
    kit::Connection& connection = *m_connection;
    // uyar 0: the window's failure policy says the last word once it is usable again.
    if (!m_plainOpen && !BaglantiAc(connection, 0, ConnectWatch{&m_attemptsGivenUp, failedAttempt})) {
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
        outcome.refused = e.kind() == kit::NetError::Kind::Remote;
    } catch (...) {
        outcome.error = kit::currentErrorText();
    }
    connection.close();
    if (isCancelled()) outcome.result = CallOutcome::Result::Cancelled;
    return outcome;
}
