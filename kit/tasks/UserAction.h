#pragma once

#include <QObject>
#include <functional>
#include <type_traits>

namespace kit {

// The rule for errors in what a user starts: an exception that escapes a user action (a
// slot, an event handler, a completion step) is shown with the default error report and
// the program goes on. Qt's widget libraries are built without exception support, so an
// exception must never unwind through them: every action is caught where our code starts.

// Runs an action on the GUI thread; an escaping exception goes to the default error report.
void runUserAction(const std::function<void()>& action) noexcept;

// The text the default error report shows for the exception being handled.
QString currentErrorText();

// Connects a signal to a user action: a member function of receiver, or a functor, taking
// no arguments (the signal's are dropped). The connection goes when receiver does.
template <class Sender, class Signal, class Receiver, class Action>
QMetaObject::Connection onUserAction(Sender* sender, Signal signal, Receiver* receiver, Action action) {
    if constexpr (std::is_member_function_pointer_v<Action>)
        return QObject::connect(sender, signal, receiver,
                                [receiver, action] { runUserAction([&] { (receiver->*action)(); }); });
    else
        return QObject::connect(sender, signal, receiver, [action] { runUserAction(action); });
}

} // namespace kit
