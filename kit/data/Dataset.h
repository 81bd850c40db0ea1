#pragma once

#include "kit/data/Column.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <memory>
#include <vector>

namespace kit {

// The in-memory dataset behind every grid: typed columns, a cursor, edit/post of the
// current row, locate by value, and a "controls disabled" bracket that turns the many
// changes of a load into one reset notification.
//
// Threading: a background load may fill a dataset while its controls are disabled and
// no view reads it (the grid is detached first); everything else happens on one thread.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // Structure. Field names are matched without regard to case.
    Column& addField(const QString& name, FieldType type);
    void clearFields(); // drops fields and rows, closes
    // Takes over the fields and rows of a freshly loaded dataset (a remote result), which
    // is left without fields. Opens on the first row.
    void takeData(Dataset& source);
    int fieldCount() const { return int(m_columns.size()); }
    Column& field(int index) { return *m_columns[std::size_t(index)]; }
    const Column& field(int index) const { return *m_columns[std::size_t(index)]; }
    int fieldIndex(const QString& name) const; // -1 when missing
    Column* findField(const QString& name);
    const Column* findField(const QString& name) const;
    Column& fieldByName(const QString& name); // throws DatasetError when missing
    const Column& fieldByName(const QString& name) const;
    // A field emptied and given another kind, in its place and under its name (a column the
    // client computes in a kind the source did not send). The caller appends a value for
    // every row, then calls columnsRewritten(). Throws DatasetError when missing.
    Column& retypeField(const QString& name, FieldType type);

    // State.
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    void open();
    void close();        // keeps the fields, drops the rows
    void emptyDataSet(); // drops the rows, stays open
    int recordCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }

    // Cursor. recNo() is 1-based (0 when empty); row() is the 0-based current row.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return m_rows == 0 ? 0 : m_row + 1; }
    void setRecNo(int recNo);
    int row() const { return m_row; }
    bool locate(const QString& field, const QVariant& value, int options = 0);

    // The current row's values.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    void setValue(const QString& field, const QVariant& value); // in Edit or Insert state

    // Editing the current row, or a new one appended with append().
    void edit();
    void append();
    void post();
    void cancel();
    void appendRecord(const QVariantList& values); // one value per field, in field order

    // Bulk loading: append a value to every column (Column::append*), then commit.
    // commitRows() checks that the columns agree, rolls a ragged tail back, and opens.
    void reserve(int rows);
    int commitRows();
    void rollbackRows(); // undo appends not yet committed
    // Whole columns written again (Column::clear, then append* for every row): checks that
    // every column still holds one value per row and tells the views.
    void columnsRewritten();

    // Controls bracket: no notifications inside; one reset at the end if anything changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    std::size_t memoryBytes() const;
    // Every column's storage trimmed, texts of few distinct values coded (Column::compact);
    // run when a load finishes: at the end of a disableControls() bracket and by the reader.
    void compact();

signals:
    void dataReset();         // structure or many rows changed
    void rowChanged(int row); // one row's values were posted

private:
    void checkBrowse(const char* operation) const;
    void changed(int row = -1);
    void checkRow() const;

    std::vector<std::unique_ptr<Column>> m_columns;
    QHash<QString, int> m_index; // upper-cased name -> column
    State m_state = State::Inactive;
    int m_rows = 0;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
    QHash<int, QVariant> m_buffer; // pending edit values by column
    int m_disabled = 0;
    bool m_dirty = false;
};

} // namespace kit
