/*
 * Implements Platform for programs without a window. Each message becomes one line on standard
 * error, questions are answered at once without input, file dialogs return nothing and the shell
 * opens nothing. console() hands out a single function-local static instance, which
 * Platform::instance falls back to when nothing else is installed.
 */
#include "kit/sys/ConsolePlatform.h"

#include <QProcess>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace kit {

Platform& Platform::console() {
    static ConsolePlatform platform;
    return platform;
}

namespace {
void print(const QString& kind, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(text));
    std::fflush(stderr);
}
} // namespace

int ConsolePlatform::showMessage(const MessageRequest& request) {
    print(dialogTitle(request.type), request.text);
    // The focused button wins when it is in the set; otherwise the first button in enum order
    // does. For example, buttons {No, Cancel} with focus OK give No, ModalResult 7, and an empty
    // set gives None.
    if (request.buttons.contains(request.focus)) return modalResultOf(request.focus);
    for (int b = 0; b < kMsgDlgBtnCount; ++b)
        if (request.buttons.contains(MsgDlgBtn(b))) return modalResultOf(MsgDlgBtn(b));
    return ModalResult::None;
}

bool ConsolePlatform::showConnectionAttempt(const QString& text, int attempt, int attempts) {
    print(QStringLiteral("Bağlantı denemesi %1 / %2").arg(attempt).arg(attempts), text);
    return true;
}

void ConsolePlatform::showWarningBox(const QString& text) {
    print(QStringLiteral("Uyarı"), text);
}

void ConsolePlatform::showErrorReport(const QString& text) {
    print(QStringLiteral("Hata"), text);
}

void ConsolePlatform::playSound(SystemSound) {}

QString ConsolePlatform::saveFileName(const QString&, const QString&, const QString&) {
    return {};
}

QString ConsolePlatform::openFileName(const QString&, const QString&) {
    return {};
}

bool ConsolePlatform::shellOpen(const QString&) {
    return false;
}

bool ConsolePlatform::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

void ConsolePlatform::exitProcess(int code) {
    std::fflush(nullptr);
    // _Exit skips destructors and atexit handlers, so every standard stream is flushed by hand
    // first.
    std::_Exit(code);
}

void ConsolePlatform::sleep(int milliseconds) {
    // Negative durations are clamped to zero before the unsigned cast.
    QThread::msleep(unsigned(std::max(0, milliseconds)));
}

QDateTime ConsolePlatform::now() {
    return QDateTime::currentDateTime();
}

} // namespace kit
