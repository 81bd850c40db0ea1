#pragma once

#include "kit/net/WireWriter.h"

#include <vector>

class Statement;

// Streams a query's rows into a reply as a table: the columns are named and typed by the
// caller, in the order of the query's result columns.
class QueryTable {
public:
    using Columns = std::vector<kit::WireWriter::TableColumn>;
    static int write(Statement& query, const Columns& columns, kit::WireWriter& out); // rows written
};
