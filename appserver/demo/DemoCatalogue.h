#pragma once

#include <span>

// The demo catalogue's vocabulary: part types (name, group, base price), brands, vehicles
// and the stock states parts are drawn from. DemoData builds the database from it and the
// benchmarks shape their rows after it.
class DemoCatalogue {
public:
    struct PartType {
        const char* name;
        const char* group;
        double basePrice;
    };

    static std::span<const PartType> partTypes();
    static std::span<const char* const> brands();
    static std::span<const char* const> vehicles();
    // The central warehouse's state codes and the branch texts, repeated by how often each
    // is drawn; the fourth branch says "KRİTİK" for "KRİTİK SEVİYE".
    static std::span<const int> centralStates();
    static std::span<const char* const> branchStates();
    static std::span<const char* const> fourthBranchStates();
};
