#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// Raised for misuse of a dataset: an unknown field, a value of the wrong kind, a bad row.
class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kit
