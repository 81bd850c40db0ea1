#pragma once

#include "kit/data/FieldType.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kit {
class Dataset;
}

// Rows shaped like the stock search's reply: its 43 columns in order, with values as the
// demo catalogue has them (part codes, Turkish names, brands, vehicles, OEM numbers, a
// dealer's prices and discounts, branch stock texts "VAR", "YOK", "KRİTİK SEVİYE", and
// the many empty texts of the optional columns). Generated from a fixed seed.
class StockRows {
public:
    using Cell = std::variant<std::monostate, std::int64_t, double, bool, std::string>;
    struct Field {
        const char* name;
        kit::FieldType type;
    };

    static const std::vector<Field>& fields();
    // A cell as a file would hold it: integers in decimal, numbers in their shortest
    // round-trip form, texts as their UTF-8 bytes, an empty cell as nothing.
    static std::string text(const Cell& cell);

    explicit StockRows(int rows, unsigned seed = 20261213);
    const std::vector<std::vector<Cell>>& rows() const { return m_rows; }
    std::size_t rawBytes() const { return m_rawBytes; } // every cell's text
    std::size_t cellCount() const { return m_rows.size() * fields().size(); }
    void appendTo(kit::Dataset& dataset) const; // fields added first when it has none
    // Rows of cells appended to a dataset with the matching fields, by each cell's kind,
    // controls disabled, then committed.
    static void append(kit::Dataset& dataset, const std::vector<std::vector<Cell>>& rows);

private:
    std::vector<std::vector<Cell>> m_rows;
    std::size_t m_rawBytes = 0;
};
