#pragma once

#include "kit/tasks/IAwait.h"

namespace kit {

// The object behind IAwait: holds the background step until Await starts it.
class TAwait : public IAwait, public std::enable_shared_from_this<TAwait> {
public:
    explicit TAwait(std::function<void()> background);
    void Await(std::function<void()> completion, QObject* owner = nullptr) override;

private:
    std::function<void()> FAsync;
};

} // namespace kit
