/*
 * Drives modal dialogs and keyboard input for GUI tests. answerNextModal polls every 10 ms from an
 * application-owned timer until a visible modal of the wanted class is active or the timeout
 * passes, then queues the answer so it runs inside that modal's own event loop rather than in the
 * timer tick; typeText sends press and release pairs straight to a widget.
 */
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

std::shared_ptr<bool> answerNextModal(const QMetaObject& type, std::function<void(QWidget&)> answer,
                                      int timeoutMs) {
    auto answered = std::make_shared<bool>(false);
    auto* timer = new QTimer(QCoreApplication::instance());
    const QMetaObject* wanted = &type; // by address: inherits() compares meta-objects by identity
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->metaObject()->inherits(wanted) && modal->isVisible();
        // Polling goes on while nothing matches and time remains; once either ends, the timer
        // stops and deletes itself.
        if (!found && clock->elapsed() < timeoutMs) return;
        timer->stop();
        timer->deleteLater();
        if (!found) return;
        QPointer<QWidget> target = modal;
        QMetaObject::invokeMethod(
            target,
            [=] {
                if (!target) return;
                answer(*target);
                *answered = true;
            },
            Qt::QueuedConnection);
    });
    timer->start();
    return answered;
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // ASCII letters and digits get an upper-case key code, e.g. 'a' gives Qt::Key_A; other
        // characters carry key 0 and arrive only as text.
        const int key = c.unicode() < 128 && c.isLetterOrNumber() ? QChar(c).toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
