#pragma once

#include <stdexcept>
#include <string>

// A failed database operation; the text is the engine's, the state PostgreSQL's SQLSTATE
// (empty for SQLite).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& what, std::string state = {})
        : std::runtime_error(what)
        , m_state(std::move(state)) {}

    // PostgreSQL's disk_full; the SQLite backends give SQLITE_FULL the same state.
    static constexpr const char* kDiskFull = "53100";
    // What the caller is told then: nothing of the call was written (its transaction failed).
    static constexpr const char* kDiskFullText =
        "Sunucunun diski dolu; işlem kaydedilemedi. Lütfen daha sonra tekrar deneyiniz.";

    const std::string& state() const { return m_state; }
    bool diskFull() const { return m_state == kDiskFull; }
    // The engine could not be reached or went away (PostgreSQL restarting, a cut network).
    bool unreachable() const {
        return m_state.rfind("08", 0) == 0 || m_state == "57P01" || m_state == "57P02" || m_state == "57P03";
    }
    // A commit cut that way: the work may or may not have been stored.
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    void setOutcomeUnknown() { m_outcomeUnknown = true; }

private:
    std::string m_state;
    bool m_outcomeUnknown = false;
};
