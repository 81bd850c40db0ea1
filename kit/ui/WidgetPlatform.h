#pragma once

#include "kit/sys/ConsolePlatform.h"

class QWidget;

namespace kit {

// The desktop platform: real dialogs owned by the active window, the desktop's
// default programs for files and addresses, the X bell for system sounds.
class WidgetPlatform : public ConsolePlatform {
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

    static QWidget* owner(); // the window a dialog is centred on
};

} // namespace kit
