#pragma once

#include <QPointer>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kit {
class Connection;
}
class QObject;
class TServerMethods1Client;

// What the person is told when a call fails, once the window is usable again.
enum class CallFailure {
    // No attempt could connect: the standard message "Bağlantı Kurulamıyor Lütfen Tekrar
    // Deneyin ...!" after the attempts; any other failure (the server's refusal, a broken
    // line, a reply that cannot be read): its own text in the error report.
    Standard,
    // No attempt could connect: nothing beyond the attempts' boxes; any other failure: its
    // own text in the error report.
    ErrorText,
    // Nothing: the completion reports from the outcome.
    Silent,
};

// How a call ended.
struct CallOutcome {
    enum class Result {
        Done,
        Unreachable, // no attempt could connect
        Failed,      // connected, and the call failed: error says how
        Cancelled,   // the person stopped waiting (Esc, the busy indicator, "Vazgeç" in an
                     // attempt's box) or the window closed: nothing more is said
        Superseded,  // a newer call of its kind, or another customer, took its place
    };
    Result result = Result::Failed;
    QString error;        // the failure's text; empty when unreachable (the attempts showed theirs)
    bool refused = false; // the server answered with an error of its own (its text in error)

    bool failed() const { return result != Result::Done; }
    bool unreachable() const { return result == Result::Unreachable; }
    // Ended by the person or by a newer call: there is nothing to report or to apply.
    bool dropped() const { return result == Result::Cancelled || result == Result::Superseded; }
};

// How a call waits, completes and fails (RemoteCalls::run).
struct CallOptions {
    CallFailure failure = CallFailure::Standard;
    // What the call does ("load", "search", ...). Calls of one non-empty kind that wait
    // behind a running call collapse into the newest.
    QString kind;
    // A new call of this kind drops the running call of the same kind at once (a newer
    // search), instead of waiting behind it.
    bool supersede = false;
    // A load that fills the window's grids: they are detached from their datasets while it
    // runs, and the completion runs before they come back.
    bool fillsGrids = false;
    // The reply's time-out when it is not the interactive one of the deployment (long reports).
    int readTimeoutMs = 0;
    // One attempt to connect, no retries and no attempt box: a failure to connect is a
    // failed call with its own text (the windows whose opening is a plain open).
    bool plainOpen = false;
};

// One remote call of the client: the work runs on a worker with a client on a connection of
// its own (opened with the attempts of BaglantiAc, closed on every path); the outcome reaches
// the GUI thread. Made and started by RemoteCalls; this is the only place where the client
// opens a connection to the application server.
class RemoteCall : public std::enable_shared_from_this<RemoteCall> {
public:
    using Work = std::function<void(TServerMethods1Client&)>;
    using Done = std::function<void(const CallOutcome&)>;
    using Attempt = std::function<void(int attempt, const QString& error)>;

    RemoteCall(std::unique_ptr<kit::Connection> connection, Work work, bool plainOpen = false);
    ~RemoteCall();
    RemoteCall(const RemoteCall&) = delete;
    RemoteCall& operator=(const RemoteCall&) = delete;

    // GUI thread. Starts the work on a worker and returns. done runs on the GUI thread once
    // the work has ended, unless the call was cancelled or owner is gone by then;
    // failedAttempt hears of each failed connection attempt there, before its box.
    void start(QObject* owner, Done done, Attempt failedAttempt = {});
    // Any thread: the attempts still to come are given up, a reply awaited ends now (the
    // connection is aborted), and done is not called.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

private:
    CallOutcome work(const Attempt& failedAttempt);
    // Worker: a failed attempt told to the window and shown in its box on the GUI thread;
    // waits for the person's answer (true: go on), or for cancel().
    bool askToGoOn(const Attempt& failedAttempt, int attempt, const QString& error);

    std::unique_ptr<kit::Connection> m_connection;
    Work m_work;
    bool m_plainOpen;
    std::atomic_bool m_cancelled{false};
    std::atomic_bool m_attemptsGivenUp{false}; // by cancel(), or by "Vazgeç" in an attempt's box
    std::mutex m_answerMutex;                  // the attempt's answer, and m_cancelled's setting
    std::condition_variable m_answered;
    std::optional<bool> m_answer;
    QPointer<QObject> m_owner; // read on the GUI thread only
};
