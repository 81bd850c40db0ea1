#pragma once

#include "kit/sys/Platform.h"

namespace kit {

// The platform of programs without windows (the application server, tools): messages go
// to standard error, questions take their focused button, the clock is real.
class ConsolePlatform : public Platform {
public:
    int showMessage(const MessageRequest& request) override;
    void showWarningBox(const QString& text) override;
    void showErrorReport(const QString& text) override;
    bool showConnectionAttempt(const QString& text, int attempt, int attempts) override;
    void playSound(SystemSound sound) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& filter,
                         const QString& suggestedName) override;
    bool shellOpen(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void exitProcess(int code) override;
    void sleep(int milliseconds) override;
    QDateTime now() override;
};

} // namespace kit
