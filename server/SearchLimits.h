#pragma once

#include <QString>

// How much a stock search may ask: the client refuses a longer text before it calls, the
// server refuses it again (a 400) when a request brings one.
class SearchLimits {
public:
    static constexpr int kMaxLength = 200;
    static constexpr int kMaxWords = 12;

    // The Turkish reason a search text is refused; empty when it is within the limits.
    static QString refusal(const QString& text);
};
