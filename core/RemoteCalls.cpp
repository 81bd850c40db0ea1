#include "core/RemoteCalls.h"

#include "core/CallTarget.h"
#include "core/utils.h"
#include "kit/net/Connection.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/DataGrid.h"

#include <QBoxLayout>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

RemoteCalls::RemoteCalls(QWidget* window, CallTarget& target)
    : QObject(window)
    , m_window(window)
    , m_connections([t = &target] { return t->connection(); })
    , m_target(&target) {
    if (window) window->installEventFilter(this);
}

RemoteCalls::RemoteCalls(QWidget* window, std::function<std::unique_ptr<kit::Connection>()> connections)
    : QObject(window)
    , m_window(window)
    , m_connections(std::move(connections)) {
    if (window) window->installEventFilter(this);
}

RemoteCalls::~RemoteCalls() {
    // The window is going: its worker gives up, and nothing of the window is touched again.
    m_queue.clear();
    if (m_running) m_running->call->cancel();
}

RemoteCalls* RemoteCalls::ofWindow(QWidget* window, CallTarget& target, const QString& busyName,
                                   QBoxLayout* row, int index) {
    auto* calls = new RemoteCalls(window, target);
    auto* busy = new kit::BusyIndicator(window);
    busy->setObjectName(busyName);
    busy->setFixedSize(28, 28);
    busy->hide();
    row->insertWidget(index, busy);
    calls->setBusyIndicator(busy);
    calls->setCancelKey(window);
    calls->setCancelOnHide(true);
    return calls;
}

kit::BusyIndicator* RemoteCalls::busyIndicator() const {
    return m_busy;
}

void RemoteCalls::setBusyIndicator(kit::BusyIndicator* busy) {
    m_busy = busy;
    connect(busy, &kit::BusyIndicator::cancelRequested, this, &RemoteCalls::cancel);
}

void RemoteCalls::addGrid(kit::DataGrid* grid, kit::Dataset* dataset) {
    m_grids.append({grid, dataset});
}

void RemoteCalls::addControl(std::function<void(bool)> setEnabled) {
    m_controls.append(std::move(setEnabled));
}

void RemoteCalls::setCancelKey(QWidget* scope) {
    delete m_cancelKey.data();
    m_cancelKey =
        new QShortcut(QKeySequence(Qt::Key_Escape), scope, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    m_cancelKey->setEnabled(isBusy());
    connect(m_cancelKey, &QShortcut::activated, this, &RemoteCalls::cancel);
}

void RemoteCalls::setCancelOnHide(bool cancel) {
    m_cancelOnHide = cancel;
}

bool RemoteCalls::eventFilter(QObject* watched, QEvent* event) {
    // Queued: a window hidden by its own destructor has lost its members by now, and its
    // calls then go with it instead (their completions are dropped).
    if (watched == m_window && event->type() == QEvent::Hide && m_cancelOnHide && !event->spontaneous() &&
        isBusy())
        QMetaObject::invokeMethod(this, &RemoteCalls::cancel, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

int RemoteCalls::customer() const {
    return m_target ? m_target->customerVersion() : 0;
}

void RemoteCalls::enqueue(RemoteCall::Work work, std::function<void(const CallOutcome&)> complete,
                          CallOptions options) {
    Request request{std::move(work), std::move(complete), std::move(options), customer()};
    const QString& kind = request.options.kind;
    if (m_running && request.options.supersede && m_running->request.options.kind == kind) {
        // The newer call takes the running one's place at once and ends for both; the
        // older result is dropped.
        m_running->call->cancel();
        m_running.reset();
        begin(std::move(request));
        return;
    }
    if (!kind.isEmpty()) {
        // Asked again while it waits: the newest asking stands for both.
        std::erase_if(m_queue, [&](const Request& waiting) { return waiting.options.kind == kind; });
    }
    m_queue.push_back(std::move(request));
    if (!m_running) next();
}

void RemoteCalls::next() {
    while (!m_running && !m_queue.empty()) {
        Request request = std::move(m_queue.front());
        m_queue.pop_front();
        if (request.customer != customer()) continue; // asked for a customer no longer acted for
        begin(std::move(request));
    }
}

void RemoteCalls::begin(Request request) {
    std::unique_ptr<kit::Connection> connection = m_connections();
    if (request.options.readTimeoutMs > 0) connection->setReadTimeoutMs(request.options.readTimeoutMs);
    auto running = std::make_shared<Running>();
    running->call =
        std::make_shared<RemoteCall>(std::move(connection), request.work, request.options.plainOpen);
    running->request = std::move(request);
    m_running = running;
    setWaiting(true, running->request.options.fillsGrids);
    emit started(running->request.options.kind);
    if (m_running != running) return; // cancelled by whoever heard of the start
    running->call->start(
        this, [this, running](const CallOutcome& outcome) { end(running, outcome); },
        [this](int n, const QString& error) { attempt(n, error); });
}

void RemoteCalls::attempt(int n, const QString& error) {
    if (m_busy)
        m_busy->setStatus(
            QStringLiteral("Bağlantı denemesi %1 / %2: %3").arg(n).arg(kBaglantiDenemesi).arg(error));
    emit attemptFailed(n, error);
}

void RemoteCalls::end(const std::shared_ptr<Running>& running, CallOutcome outcome) {
    if (m_running != running) return; // cancelled or superseded: the window was restored then
    m_running.reset();
    const Request& request = running->request;
    if (outcome.result == CallOutcome::Result::Done || outcome.failed()) {
        // Whatever it brought belongs to the customer it was asked for.
        if (request.customer != customer()) outcome.result = CallOutcome::Result::Superseded;
    }
    // A cancelled call still completes (its window may wait for the answer); one another
    // call took the place of is forgotten.
    const bool deliver = outcome.result != CallOutcome::Result::Superseded;
    if (deliver && request.options.fillsGrids) kit::runUserAction([&] { request.complete(outcome); });
    setWaiting(false, request.options.fillsGrids);
    report(outcome, request.options.failure);
    // A completion may open a window or start the next call; the window is usable by now.
    if (deliver && !request.options.fillsGrids) kit::runUserAction([&] { request.complete(outcome); });
    emit finished(request.options.kind, outcome);
    next();
}

void RemoteCalls::report(const CallOutcome& outcome, CallFailure failure) {
    if (!outcome.failed() || outcome.dropped() || failure == CallFailure::Silent) return;
    if (outcome.unreachable()) {
        if (failure == CallFailure::Standard)
            MesajGoster(kBaglantiKurulamiyor, kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK},
                        kit::MsgDlgBtn::OK);
        return;
    }
    HataRaporu(outcome.error);
}

void RemoteCalls::cancel() {
    std::deque<Request> waiting = std::move(m_queue);
    m_queue.clear();
    CallOutcome cancelled;
    cancelled.result = CallOutcome::Result::Cancelled;
    if (m_running) {
        const std::shared_ptr<Running> running = std::move(m_running);
        running->call->cancel();
        setWaiting(false, running->request.options.fillsGrids);
        kit::runUserAction([&] { running->request.complete(cancelled); });
        emit finished(running->request.options.kind, cancelled);
    }
    for (const Request& request : waiting) {
        kit::runUserAction([&] { request.complete(cancelled); });
        emit finished(request.options.kind, cancelled);
    }
}

void RemoteCalls::setWaiting(bool waiting, bool detachGrids) {
    for (const Grid& g : std::as_const(m_grids)) {
        if (!g.grid) continue;
        g.grid->setEnabled(!waiting);
        if (detachGrids) g.grid->setDataset(waiting ? nullptr : g.dataset);
    }
    for (const auto& control : std::as_const(m_controls))
        control(!waiting);
    if (m_busy) {
        m_busy->setVisible(waiting);
        if (waiting)
            m_busy->start();
        else
            m_busy->stop();
    }
    if (m_cancelKey) m_cancelKey->setEnabled(waiting);
}
