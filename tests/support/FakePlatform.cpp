/*
 * Stands in for the system platform while it exists: it installs itself on construction and puts
 * the previous platform back on destruction. Every dialog, sound, shell call, program start, exit
 * and sleep is recorded under one mutex, so any thread may call it. Answers come from FIFO queues
 * that tests fill beforehand. Sleeping only advances a fixed fake clock, and hooks run outside the
 * lock so they may call back into this object.
 */
#include "FakePlatform.h"

#include "kit/tasks/GuiThread.h"

FakePlatform::FakePlatform()
    : m_previous(kit::Platform::install(this))
    , m_clock(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC) {}

FakePlatform::~FakePlatform() {
    kit::Platform::install(m_previous);
}

void FakePlatform::record(Kind kind, const QString& text, const kit::MessageRequest& request) {
    QMutexLocker lock(&m_mutex);
    // Records whether the call came from the GUI thread, so tests can check which thread showed a
    // box.
    m_shown.append({kind, text, request, kit::GuiThread::isCurrent()});
}

int FakePlatform::showMessage(const kit::MessageRequest& request) {
    // record() takes the mutex itself; QMutex is not recursive, so the lock is taken only after
    // this call.
    record(Kind::Message, request.text, request);
    QMutexLocker lock(&m_mutex);
    if (!m_answers.isEmpty()) return m_answers.takeFirst();
    // With no queued answer, the focused button's result is returned when that button is offered,
    // and Cancel otherwise.
    return request.buttons.contains(request.focus) ? kit::modalResultOf(request.focus)
                                                   : kit::ModalResult::Cancel;
}

bool FakePlatform::showConnectionAttempt(const QString& text, int attempt, int attempts) {
    Q_UNUSED(attempts)
    record(Kind::Plain, text);
    std::function<void(int)> hook;
    {
        QMutexLocker lock(&m_mutex);
        m_attempts.append(attempt);
        // The hook is copied under the lock and called without it, so it can call
        // giveUpAtAttempt() or the snapshot methods without deadlocking.
        hook = m_attemptHook;
    }
    if (hook) hook(attempt);
    QMutexLocker lock(&m_mutex);
    if (m_giveUpAt != attempt) return true;
    // Resetting to 0 makes each giveUpAtAttempt() apply to one box only.
    m_giveUpAt = 0;
    return false;
}

void FakePlatform::giveUpAtAttempt(int attempt) {
    QMutexLocker lock(&m_mutex);
    m_giveUpAt = attempt;
}

QList<int> FakePlatform::attemptCounts() const {
    QMutexLocker lock(&m_mutex);
    return m_attempts;
}

void FakePlatform::showWarningBox(const QString& text) {
    record(Kind::Warning, text);
}
void FakePlatform::showErrorReport(const QString& text) {
    record(Kind::ErrorReport, text);
}

void FakePlatform::playSound(kit::SystemSound sound) {
    QMutexLocker lock(&m_mutex);
    m_sounds.append(sound);
}

QString FakePlatform::saveFileName(const QString&, const QString&, const QString&) {
    QMutexLocker lock(&m_mutex);
    return m_saveAnswers.isEmpty() ? QString() : m_saveAnswers.takeFirst();
}

QString FakePlatform::openFileName(const QString&, const QString&) {
    QMutexLocker lock(&m_mutex);
    return m_openAnswers.isEmpty() ? QString() : m_openAnswers.takeFirst();
}

bool FakePlatform::shellOpen(const QString& target) {
    QMutexLocker lock(&m_mutex);
    m_opened.append(target);
    return !m_viewerFails;
}

void FakePlatform::viewerFails(bool fails) {
    QMutexLocker lock(&m_mutex);
    m_viewerFails = fails;
}

bool FakePlatform::startProgram(const QString& program, const QStringList& arguments) {
    QMutexLocker lock(&m_mutex);
    m_started.append(QStringList{program} + arguments);
    return true;
}

void FakePlatform::exitProcess(int code) {
    QMutexLocker lock(&m_mutex);
    m_exitCodes.append(code);
}

void FakePlatform::sleep(int milliseconds) {
    std::function<void(int)> hook;
    int count = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_sleeps.append(milliseconds);
        // The clock moves by exactly the requested time and nothing really waits; for example, two
        // sleeps of 500 ms move now() one second on.
        m_clock = m_clock.addMSecs(milliseconds);
        hook = m_sleepHook;
        // The count includes this sleep, so the first call passes 1 to the hook.
        count = int(m_sleeps.size());
    }
    // Called outside the lock, like the connection-attempt hook.
    if (hook) hook(count);
}

void FakePlatform::onSleep(std::function<void(int)> hook) {
    QMutexLocker lock(&m_mutex);
    m_sleepHook = std::move(hook);
}

void FakePlatform::onConnectionAttempt(std::function<void(int)> hook) {
    QMutexLocker lock(&m_mutex);
    m_attemptHook = std::move(hook);
}

QDateTime FakePlatform::now() {
    QMutexLocker lock(&m_mutex);
    return m_clock;
}

QList<FakePlatform::Shown> FakePlatform::shown() const {
    QMutexLocker lock(&m_mutex);
    return m_shown;
}

QStringList FakePlatform::texts() const {
    // Iterates over a copy from shown(), so the lock is not held while the list is built.
    QStringList out;
    for (const Shown& s : shown())
        out << s.text;
    return out;
}

void FakePlatform::answer(int modalResult) {
    QMutexLocker lock(&m_mutex);
    m_answers.append(modalResult);
}

void FakePlatform::answerSave(const QString& path) {
    QMutexLocker lock(&m_mutex);
    m_saveAnswers.append(path);
}

void FakePlatform::answerOpen(const QString& path) {
    QMutexLocker lock(&m_mutex);
    m_openAnswers.append(path);
}

QList<int> FakePlatform::exitCodes() const {
    QMutexLocker lock(&m_mutex);
    return m_exitCodes;
}

QStringList FakePlatform::opened() const {
    QMutexLocker lock(&m_mutex);
    return m_opened;
}

QList<QStringList> FakePlatform::started() const {
    QMutexLocker lock(&m_mutex);
    return m_started;
}

QList<kit::SystemSound> FakePlatform::sounds() const {
    QMutexLocker lock(&m_mutex);
    return m_sounds;
}

QList<int> FakePlatform::sleeps() const {
    QMutexLocker lock(&m_mutex);
    return m_sleeps;
}
