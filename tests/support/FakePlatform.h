#pragma once

#include "kit/sys/Platform.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <functional>

// A scripted platform for tests: records every dialog, sound, shell call and exit; answers
// questions from a queue (else with the focused button); sleeping only advances the clock.
// Installs itself for its lifetime.
class FakePlatform : public kit::Platform {
public:
    enum class Kind { Message, Plain, Warning, ErrorReport };
    struct Shown {
        Kind kind;
        QString text;
        kit::MessageRequest request; // for Kind::Message
        bool onGuiThread;
    };

    FakePlatform();
    ~FakePlatform() override;

    int showMessage(const kit::MessageRequest& request) override;
    void showWarningBox(const QString& text) override;
    void showErrorReport(const QString& text) override;
    // Recorded as a plain box with the attempt's error text; goes on unless told to give up.
    bool showConnectionAttempt(const QString& text, int attempt, int attempts) override;
    void playSound(kit::SystemSound sound) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& filter,
                         const QString& suggestedName) override;
    bool shellOpen(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void exitProcess(int code) override;
    void sleep(int milliseconds) override;
    QDateTime now() override;

    // Thread-safe snapshots and scripting.
    QList<Shown> shown() const;
    QStringList texts() const;
    void answer(int modalResult);         // next showMessage returns this
    void answerSave(const QString& path); // next saveFileName returns this
    void answerOpen(const QString& path); // next openFileName returns this
    void giveUpAtAttempt(int attempt);    // "Vazgeç" in the box of that attempt (each call once)
    void viewerFails(bool fails);         // shellOpen records the target and reports no viewer
    QList<int> attemptCounts() const;     // the attempt each attempt box counted, in order
    QList<int> exitCodes() const;
    QStringList opened() const;
    QList<QStringList> started() const; // program followed by its arguments
    QList<kit::SystemSound> sounds() const;
    QList<int> sleeps() const;
    // Runs after each sleep with the number of sleeps so far (e.g. to start a server).
    void onSleep(std::function<void(int)> hook);
    // Runs in each attempt box, on the GUI thread, with the attempt's count (the box is open).
    void onConnectionAttempt(std::function<void(int)> hook);

private:
    void record(Kind kind, const QString& text, const kit::MessageRequest& request = {});

    mutable QMutex m_mutex;
    kit::Platform* m_previous;
    QList<Shown> m_shown;
    QList<int> m_answers;
    QStringList m_saveAnswers;
    QStringList m_openAnswers;
    int m_giveUpAt = 0;
    QList<int> m_attempts;
    QList<int> m_exitCodes;
    QStringList m_opened;
    bool m_viewerFails = false;
    QList<QStringList> m_started;
    QList<kit::SystemSound> m_sounds;
    QList<int> m_sleeps;
    QDateTime m_clock;
    std::function<void(int)> m_sleepHook;
    std::function<void(int)> m_attemptHook;
};
