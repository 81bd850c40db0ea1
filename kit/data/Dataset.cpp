/*
 * Implements the dataset: columns are owned through unique_ptr and found by upper-cased name in
 * m_index, whose value is also each column's own index. A small state machine (Inactive, Browse,
 * Edit, Insert) guards the cursor and editing; edits wait in m_buffer, keyed by column index,
 * until post() writes them into the columns. Bulk loads append straight into columns, then
 * commitRows() settles the row count. Every notification goes through changed(), which only marks
 * the dataset dirty while controls are disabled; the outermost enableControls() then compacts and
 * emits a single dataReset.
 */
#include "kit/data/Dataset.h"

#include "kit/data/DatasetError.h"

namespace kit {

namespace {
// Upper-casing makes lookups ignore case, so "Price" and "PRICE" map to the same key.
QString key(const QString& name) {
    return name.toUpper();
}

// Always throws, which is why fieldByName() needs no return after calling it.
[[noreturn]] void missingField(const QString& name) {
    throw DatasetError(QStringLiteral("%1: Alan bulunamadı").arg(name).toStdString());
}
} // namespace

Dataset::Dataset(QObject* parent)
    : QObject(parent) {}

Dataset::~Dataset() = default;

Column& Dataset::addField(const QString& name, FieldType type) {
    // A new column starts with 0 values, so it could not line up with existing rows.
    if (m_rows > 0) throw DatasetError("fields can only be added to an empty dataset");
    if (m_index.contains(key(name)))
        throw DatasetError(QStringLiteral("%1: Alan iki kez tanımlı").arg(name).toStdString());
    auto column = std::make_unique<Column>(name, type);
    // The column's index is its position in m_columns, and both m_index and m_buffer rely on that
    // position.
    column->m_index = int(m_columns.size());
    m_index.insert(key(name), column->m_index);
    m_columns.push_back(std::move(column));
    changed();
    return *m_columns.back();
}

Column& Dataset::retypeField(const QString& name, FieldType type) {
    // Only the name and index carry over, so the display format starts empty. The old Column is
    // destroyed when the slot is reassigned. The new one has no rows until the caller refills it
    // and calls columnsRewritten().
    const int index = fieldByName(name).index();
    std::unique_ptr<Column>& slot = m_columns[std::size_t(index)];
    auto column = std::make_unique<Column>(slot->name(), type);
    column->m_index = index;
    slot = std::move(column);
    // Any pending edit for this column was checked against the old kind, so it is dropped.
    m_buffer.remove(index);
    return *slot;
}

void Dataset::clearFields() {
    m_columns.clear();
    m_index.clear();
    m_state = State::Inactive;
    m_rows = 0;
    m_row = -1;
    m_eof = m_bof = true;
    m_buffer.clear();
    changed();
}

void Dataset::takeData(Dataset& source) {
    // Without this guard, taking from itself would move the columns out and then clear them.
    if (&source == this) return;
    m_columns = std::move(source.m_columns);
    m_index = std::move(source.m_index);
    m_rows = source.m_rows;
    // The source is cleared explicitly so it is left empty and closed, not merely moved-from.
    source.m_columns.clear();
    source.m_index.clear();
    source.m_state = State::Inactive;
    source.m_rows = 0;
    source.m_row = -1;
    source.m_buffer.clear();
    m_buffer.clear();
    m_state = State::Browse;
    m_row = -1;
    first();
    changed();
}

int Dataset::fieldIndex(const QString& name) const {
    return m_index.value(key(name), -1);
}

Column* Dataset::findField(const QString& name) {
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : m_columns[std::size_t(i)].get();
}

const Column* Dataset::findField(const QString& name) const {
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : m_columns[std::size_t(i)].get();
}

Column& Dataset::fieldByName(const QString& name) {
    if (Column* c = findField(name)) return *c;
    missingField(name);
}

const Column& Dataset::fieldByName(const QString& name) const {
    if (const Column* c = findField(name)) return *c;
    missingField(name);
}

void Dataset::open() {
    // Opening an already open dataset is a no-op and keeps the cursor where it is.
    if (m_state != State::Inactive) return;
    m_state = State::Browse;
    first();
    changed();
}

void Dataset::close() {
    for (auto& c : m_columns)
        c->clear();
    m_rows = 0;
    m_row = -1;
    m_eof = m_bof = true;
    m_buffer.clear();
    m_state = State::Inactive;
    changed();
}

void Dataset::emptyDataSet() {
    // Any pending edit or insert is dropped as well; a closed dataset stays Inactive.
    for (auto& c : m_columns)
        c->clear();
    m_rows = 0;
    m_buffer.clear();
    if (m_state != State::Inactive) m_state = State::Browse;
    first();
    changed();
}

void Dataset::first() {
    // With 10 rows: row 0, bof true, eof false. When empty: row -1 and both flags true.
    m_row = m_rows > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_rows == 0;
}

void Dataset::last() {
    // When empty, m_row becomes -1 and bof stays true.
    m_row = m_rows - 1;
    m_eof = true;
    m_bof = m_rows == 0;
}

void Dataset::next() {
    if (m_row + 1 < m_rows) {
        ++m_row;
        m_bof = false;
    } else {
        // Stepping past the last row sets eof but leaves the cursor on that row.
        m_eof = true;
    }
}

void Dataset::prior() {
    if (m_row > 0) {
        --m_row;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void Dataset::setRecNo(int recNo) {
    // recNo is 1-based; values of 0, or 11 with 10 rows, are ignored and the cursor stays put.
    if (recNo < 1 || recNo > m_rows) return;
    m_row = recNo - 1;
    m_bof = m_eof = false;
}

bool Dataset::locate(const QString& fieldName, const QVariant& value, int options) {
    checkBrowse("locate");
    const Column& c = fieldByName(fieldName);
    // An invalid or null value matches only null cells.
    const bool wantNull = !value.isValid() || value.isNull();
    const auto cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wantText = value.toString();
    bool numericOk = false;
    const double wantNumber = value.toDouble(&numericOk);

    for (int r = 0; r < m_rows; ++r) {
        bool match;
        if (c.isNull(r)) {
            match = wantNull;
        } else if (wantNull) {
            match = false;
        } else if (isNumericType(c.type()) || isTemporalType(c.type()) || c.type() == FieldType::Bool) {
            // If the value converts to a number, these columns compare as doubles, so "12" finds
            // an Int32 12; otherwise they compare as text. PartialKey has no effect here.
            match = numericOk ? c.doubleAt(r) == wantNumber : c.stringAt(r).compare(wantText, cs) == 0;
        } else if (options & PartialKey) {
            match = c.stringAt(r).startsWith(wantText, cs);
        } else {
            match = c.stringAt(r).compare(wantText, cs) == 0;
        }
        // The scan is linear and stops at the first match; if nothing matches, the cursor does not
        // move.
        if (match) {
            m_row = r;
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

void Dataset::checkRow() const {
    if (m_row < 0 || m_row >= m_rows) throw DatasetError("the dataset has no current record");
}

QVariant Dataset::value(const QString& fieldName) const {
    const Column& c = fieldByName(fieldName);
    // The buffered value is read before checkRow(), so a field set during Insert can be read even
    // when there is no current row.
    if ((m_state == State::Edit || m_state == State::Insert) && m_buffer.contains(c.index()))
        return m_buffer.value(c.index());
    checkRow();
    return c.valueAt(m_row);
}

QString Dataset::text(const QString& fieldName) const {
    const Column& c = fieldByName(fieldName);
    checkRow();
    return c.displayText(m_row);
}

void Dataset::setValue(const QString& fieldName, const QVariant& v) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatasetError("the dataset is not in edit or insert mode");
    const Column& c = fieldByName(fieldName);
    // Convert now so a wrong value fails at the assignment, not at post().
    Column probe(c.name(), c.type());
    probe.appendValue(v);
    m_buffer.insert(c.index(), v);
}

void Dataset::checkBrowse(const char* operation) const {
    if (m_state == State::Inactive)
        throw DatasetError(std::string("cannot ") + operation + " a closed dataset");
    if (m_state != State::Browse) throw DatasetError(std::string("cannot ") + operation + " while editing");
}

void Dataset::edit() {
    checkBrowse("edit");
    checkRow();
    m_buffer.clear();
    m_state = State::Edit;
}

void Dataset::append() {
    checkBrowse("append");
    m_buffer.clear();
    m_state = State::Insert;
}

void Dataset::post() {
    if (m_state == State::Edit) {
        // Only buffered columns are written; the row's other cells keep their values.
        for (auto it = m_buffer.cbegin(); it != m_buffer.cend(); ++it)
            m_columns[std::size_t(it.key())]->setValue(m_row, it.value());
        m_buffer.clear();
        m_state = State::Browse;
        changed(m_row);
    } else if (m_state == State::Insert) {
        try {
            for (auto& c : m_columns)
                c->appendValue(m_buffer.value(c->index()));
        } catch (...) {
            // This removes the partial row that earlier columns already appended. The state stays
            // Insert and the buffer is kept.
            rollbackRows();
            throw;
        }
        m_buffer.clear();
        m_state = State::Browse;
        commitRows();
        last();
        // last() sets eof, so it is cleared here to leave the new row as the current record.
        m_eof = false;
    }
}

void Dataset::cancel() {
    m_buffer.clear();
    if (m_state == State::Edit || m_state == State::Insert) m_state = State::Browse;
}

void Dataset::appendRecord(const QVariantList& values) {
    // Values fill the first fields in order; fields left over get no buffered value. Values are
    // converted only in post().
    if (values.size() > fieldCount()) throw DatasetError("more values than fields");
    if (m_state == State::Inactive) open();
    append();
    for (int i = 0; i < values.size(); ++i)
        m_buffer.insert(i, values[i]);
    post();
}

void Dataset::reserve(int rows) {
    for (auto& c : m_columns)
        c->reserve(rows);
}

int Dataset::commitRows() {
    // The shortest column decides the count: with columns of 5, 5 and 4 values, all are truncated
    // to 4. With no columns, m_rows is kept.
    int rows = m_columns.empty() ? m_rows : m_columns.front()->size();
    for (auto& c : m_columns)
        rows = std::min(rows, c->size());
    for (auto& c : m_columns)
        c->truncate(rows);
    // This is true for a shrink as well as for growth.
    const bool grew = rows != m_rows;
    m_rows = rows;
    if (m_state == State::Inactive) {
        m_state = State::Browse;
        first();
    } else if (m_row < 0 && m_rows > 0) {
        first();
    }
    if (grew) changed();
    return m_rows;
}

void Dataset::rollbackRows() {
    // Truncates each column back to the committed m_rows, dropping uncommitted appends.
    for (auto& c : m_columns)
        c->truncate(m_rows);
}

void Dataset::disableControls() {
    // This is a counter, so brackets can nest.
    ++m_disabled;
}

void Dataset::enableControls() {
    // An extra enable without a matching disable is ignored.
    if (m_disabled == 0) return;
    if (--m_disabled == 0 && m_dirty) {
        m_dirty = false;
        // Compaction runs only when something changed inside the outermost bracket.
        compact(); // a load has finished

        emit dataReset();
    }
}

void Dataset::compact() {
    for (auto& c : m_columns)
        c->compact();
}

void Dataset::columnsRewritten() {
    // This only checks the row count; m_rows itself is left unchanged.
    for (const auto& column : m_columns) {
        if (column->size() != m_rows) throw DatasetError("a rewritten column does not match the rows");
    }
    changed();
}

void Dataset::changed(int row) {
    // Inside a bracket, a single-row change also counts toward the final reset.
    if (m_disabled > 0) {
        m_dirty = true;
        return;
    }
    if (row >= 0)
        emit rowChanged(row);
    else
        emit dataReset();
}

std::size_t Dataset::memoryBytes() const {
    // Counts the object itself and each column's storage; m_index and m_buffer are not counted.
    std::size_t total = sizeof(*this);
    for (const auto& c : m_columns)
        total += c->memoryBytes();
    return total;
}

} // namespace kit
