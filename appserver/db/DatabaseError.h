#pragma once

#include <stdexcept>

// A failed database operation; the text is SQLite's.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
