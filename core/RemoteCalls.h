#pragma once

#include "core/RemoteCall.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

namespace kit {
class BusyIndicator;
class Connection;
class DataGrid;
class Dataset;
} // namespace kit
class CallTarget;
class QBoxLayout;
class QShortcut;
class QWidget;

// A window's road to the server: every remote call of a tab, a list window or a dialog
// starts here. One call runs at a time; while it runs the window's busy indicator turns
// (a click on it, or Esc where the window asked for it, cancels), its grids and controls are
// disabled, and its connection attempts are counted in the indicator. The fetch runs on a
// worker (RemoteCall) and may outlive the window, so it captures values, never the window;
// the completion gets the result by value on the GUI thread once for every call: with the
// outcome Cancelled at once when the person stops waiting (or the window closes). It is
// dropped when the window is gone, when a newer call of its kind took its place, or when the
// customer acted for changed since the call was asked for. A failure is reported once, by
// the call's policy, after the window is usable again.
//
//     calls.run<int>([stokno](TServerMethods1Client& c) { return c.EnVer(stokno); },
//                    [this](int koli, const CallOutcome& sonuc) { ... });
class RemoteCalls : public QObject {
    Q_OBJECT
public:
    template <class R>
    using Fetch = std::function<R(TServerMethods1Client&)>;
    template <class R>
    using Complete = std::function<void(R, const CallOutcome&)>;

    // The calls of window, on target's connections, for its customer (the client context).
    RemoteCalls(QWidget* window, CallTarget& target);
    // Before the login has made a context: connections from connections() (clones of the
    // login's connection, made when a call starts).
    RemoteCalls(QWidget* window, std::function<std::unique_ptr<kit::Connection>()> connections);
    ~RemoteCalls() override;

    // A window's calls as a dialog has them: a busy indicator of their own (named busyName)
    // put into row at index (at its end for -1), Esc to stop waiting, closing the window
    // cancels.
    static RemoteCalls* ofWindow(QWidget* window, CallTarget& target, const QString& busyName,
                                 QBoxLayout* row, int index = -1);

    void setBusyIndicator(kit::BusyIndicator* busy);
    kit::BusyIndicator* busyIndicator() const;
    // What a call disables: grids (detached from their datasets while a load fills them)
    // and other controls.
    void addGrid(kit::DataGrid* grid, kit::Dataset* dataset);
    void addControl(std::function<void(bool enabled)> setEnabled);
    // Esc within scope cancels what runs and waits (only while something does).
    void setCancelKey(QWidget* scope);
    // Hiding the window (a dialog closing) cancels what runs and waits.
    void setCancelOnHide(bool cancel);

    template <class R>
    void run(Fetch<R> fetch, Complete<R> complete, CallOptions options = {}) {
        auto result = std::make_shared<R>();
        enqueue(
            [result, fetch = std::move(fetch)](TServerMethods1Client& client) { *result = fetch(client); },
            [result, complete = std::move(complete)](const CallOutcome& outcome) {
                complete(std::move(*result), outcome);
            },
            std::move(options));
    }
    // A call whose fetch brings nothing back.
    void run(std::function<void(TServerMethods1Client&)> fetch,
             std::function<void(const CallOutcome&)> complete, CallOptions options = {}) {
        enqueue(std::move(fetch), std::move(complete), std::move(options));
    }

    // The running call and those waiting: dropped, the window usable again at once.
    void cancel();
    bool isBusy() const { return m_running != nullptr; }
    int waiting() const { return int(m_queue.size()); }

signals:
    void started(const QString& kind); // the controls were just disabled
    void finished(const QString& kind,
                  const CallOutcome& outcome); // the completion, restore and report have run
    void attemptFailed(int attempt, const QString& error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Request {
        RemoteCall::Work work;
        std::function<void(const CallOutcome&)> complete;
        CallOptions options;
        int customer = 0; // the context's customer version when asked
    };
    struct Running {
        std::shared_ptr<RemoteCall> call;
        Request request;
    };

    void enqueue(RemoteCall::Work work, std::function<void(const CallOutcome&)> complete,
                 CallOptions options);
    void begin(Request request);
    void end(const std::shared_ptr<Running>& running, CallOutcome outcome);
    void next();
    // While a call runs: controls and grids disabled (grids detached for a load that fills
    // them), the busy indicator turning, Esc cancelling; all back when it ends.
    void setWaiting(bool waiting, bool detachGrids);
    void report(const CallOutcome& outcome, CallFailure failure);
    void attempt(int attempt, const QString& error);
    int customer() const;

    struct Grid {
        QPointer<kit::DataGrid> grid;
        kit::Dataset* dataset;
    };

    QPointer<QWidget> m_window;
    std::function<std::unique_ptr<kit::Connection>()> m_connections;
    const CallTarget* m_target = nullptr; // outlives every window
    QPointer<kit::BusyIndicator> m_busy;
    QList<Grid> m_grids;
    QList<std::function<void(bool)>> m_controls;
    QPointer<QShortcut> m_cancelKey;
    bool m_cancelOnHide = false;
    std::shared_ptr<Running> m_running;
    std::deque<Request> m_queue;
};
