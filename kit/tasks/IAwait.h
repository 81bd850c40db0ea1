#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace kit {

// A background step waiting for its completion step: Async(background)->Await(completion).
class IAwait {
public:
    virtual ~IAwait() = default;
    // Starts the background step on a pooled worker and returns at once. The completion
    // runs on the GUI thread exactly once, after the background step has returned. An
    // error escaping the background step is shown with the default error report first.
    // With an owner, the completion is dropped when the owner is gone by then.
    virtual void Await(std::function<void()> completion, QObject* owner = nullptr) = 0;
};

// Wraps the background step; nothing runs until Await.
std::shared_ptr<IAwait> Async(std::function<void()> background);

} // namespace kit
