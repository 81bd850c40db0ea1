#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

// Answers the next modal window of a given type as a person would: once it is
// QApplication::activeModalWidget(), the answer runs on it in a queued call from the
// window's own event loop. The returned flag turns true when the answer has run.
std::shared_ptr<bool> answerNextModal(const QMetaObject& type, std::function<void(QWidget&)> answer,
                                      int timeoutMs = 20000);

template <class W>
std::shared_ptr<bool> answerNext(std::function<void(W&)> answer, int timeoutMs = 20000) {
    return answerNextModal(
        W::staticMetaObject, [answer = std::move(answer)](QWidget& w) { answer(static_cast<W&>(w)); },
        timeoutMs);
}

// Types text into a widget one key at a time, as a keyboard does (QTest::keyClicks takes
// ASCII only; Turkish letters come as their text).
void typeText(QWidget* widget, const QString& text);

// A child widget by object name that must exist.
template <class T>
T& child(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found) throw std::runtime_error(std::string("no child named ") + name);
    return *found;
}
