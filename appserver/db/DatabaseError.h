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

    const std::string& state() const { return m_state; }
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
