/*
 * Writes each row that a stepped query yields as one table row, reading each column by the type
 * the caller gave it, and returns the number of rows written. The table is opened and closed even
 * when the query yields no rows.
 */
#include "appserver/db/QueryTable.h"

#include "appserver/db/Statement.h"

#include <cmath>

int QueryTable::write(Statement& query, const Columns& columns, kit::WireWriter& out) {
    out.beginTable(columns);
    int rows = 0;
    const int count = int(columns.size());
    while (query.step()) {
        out.beginRow();
        for (int c = 0; c < count; ++c) {
            // NULL is checked before the type, so a column of any type may be empty.
            if (query.isNull(c)) {
                out.cellNull();
                continue;
            }
            switch (columns[std::size_t(c)].type) {
            case kit::FieldType::Int32:
            case kit::FieldType::Int64:
                out.cellInt(query.int64(c));
                break;
            case kit::FieldType::Bool:
                // Read as an integer, so PostgreSQL's t and f and SQLite's 1 and 0 give the same
                // answer.
                out.cellBool(query.int64(c) != 0);
                break;
            case kit::FieldType::String:
                out.cellText(query.utf8(c));
                break;
            case kit::FieldType::Blob: {
                const QByteArray bytes = query.blob(c);
                out.cellBlob(std::string_view(bytes.constData(), std::size_t(bytes.size())));
                break;
            }
            case kit::FieldType::Currency:
                // Currency is rounded to four decimals: 1.23456 becomes 12345.6, then 12346, then
                // 1.2346.
                out.cellDouble(std::round(query.real(c) * 10000.0) / 10000.0);
                break;
            default:
                out.cellDouble(query.real(c));
                break;
            }
        }
        out.endRow();
        ++rows;
    }
    out.endTable();
    return rows;
}
