#pragma once

#include "kit/sys/MessageRequest.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kit {

// Everything that blocks on a person or leaves the process: dialogs, the shell, the
// end of the process, the clock. The client installs the desktop implementation; tests
// install a scripted one. Dialog members are called on the GUI thread only (the
// utilities built on them carry calls from workers across).
class Platform {
public:
    virtual ~Platform() = default;

    virtual int showMessage(const MessageRequest& request) = 0; // the Turkish message dialog
    virtual void showWarningBox(const QString& text) = 0;       // standard warning box, one OK button
    virtual void showErrorReport(const QString& text) = 0;      // default report of an uncaught error
    // A connection attempt that failed: its error's text in a plain box with the count so
    // far ("3 / 11"); true to go on trying, false when the person gave up ("Vazgeç").
    virtual bool showConnectionAttempt(const QString& text, int attempt, int attempts) = 0;
    virtual void playSound(SystemSound sound) = 0;
    // Save-as dialog; empty when cancelled.
    virtual QString saveFileName(const QString& caption, const QString& filter,
                                 const QString& suggestedName) = 0;
    // Open dialog for an existing file; empty when cancelled.
    virtual QString openFileName(const QString& caption, const QString& filter) = 0;

    virtual bool shellOpen(const QString& target) = 0; // a file or an address, with its default program
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    virtual void exitProcess(int code) = 0; // the real one does not return

    virtual void sleep(int milliseconds) = 0;
    virtual QDateTime now() = 0;

    static Platform& instance();
    // Installs a platform (not owned); nullptr restores the console default. Returns the previous one.
    static Platform* install(Platform* platform);
    // The console default, until a program installs another (kit/sys/ConsolePlatform).
    static Platform& console();
};

} // namespace kit
