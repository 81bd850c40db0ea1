/*
 * Writes dataset rows to an .xlsx workbook through SheetWriter. Each column's field is resolved
 * first, then a temporary file is created beside the target. A caption row follows, then either
 * plain rows or grouped rows with outline levels and summary formulas. Closing the sheet and
 * renaming the temporary over the target come last. Cell formats are registered once per distinct
 * Excel format text and reused by their index. Any failure returns a message, and the target is
 * only written by that final rename.
 */
#include "kit/ui/ExcelExport.h"

#include "kit/data/Dataset.h"
#include "kit/ui/SheetWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <map>

namespace kit {

namespace {
// Only temporal types get a format of their own. Others return empty, which formatFor turns into
// format 0.
QString defaultFormat(FieldType type) {
    switch (type) {
    case FieldType::Date:
        return QStringLiteral("dd.mm.yyyy");
    case FieldType::Time:
        return QStringLiteral("hh:mm:ss");
    case FieldType::DateTime:
        return QStringLiteral("dd.mm.yyyy hh:mm:ss");
    default:
        return {};
    }
}
} // namespace

QString ExcelExport::withExtension(const QString& path) {
    // "rapor" becomes "rapor.xlsx", while "rapor.csv" keeps its suffix unchanged.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".xlsx") : path;
}

QString ExcelExport::excelFormat(const QString& displayFormat) {
    QString format = displayFormat;
    // Only "nn" is rewritten, so "hh:nn" becomes "hh:mm" and every other character passes as it
    // is.
    format.replace(QStringLiteral("nn"), QStringLiteral("mm"));
    return format;
}

QString ExcelExport::write(const Dataset& data, const QList<Column>& columns, const QVector<int>& rows,
                           const QString& path, const QList<Group>& groups,
                           const QList<GridRows::Summary>& groupSummaries) {
    const QString target = withExtension(path);
    QList<const kit::Column*> fields;
    for (const Column& c : columns) {
        // Fields are resolved before any file exists, so a missing field returns without touching
        // the disk.
        const kit::Column* field = data.findField(c.field);
        if (!field) return QStringLiteral("%1 alanı yok").arg(c.field);
        fields.append(field);
    }
    // Written beside the target under another name, then renamed over it.
    QTemporaryFile temporary(QFileInfo(target).absolutePath() + QStringLiteral("/.kelvar-XXXXXX.xlsx"));
    // Opening creates the file under a unique name. It is closed at once so SheetWriter can open
    // the path itself, and the QTemporaryFile object still deletes it on scope exit while
    // autoRemove is on.
    if (!temporary.open()) return QStringLiteral("%1 yazılamıyor").arg(QDir::toNativeSeparators(target));
    temporary.close();
    // Kept as encoded bytes for std::rename, which takes native paths.
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    QString error;
    const std::unique_ptr<SheetWriter> sheet = SheetWriter::create(temporary.fileName(), error);
    if (!sheet) return error;
    const int header = sheet->addFormat(true, {});
    std::map<QString, int> formats;
    // Caches one format per format text. An empty text means format 0, and a map slot still at 0
    // counts as not yet added.
    const auto formatFor = [&](const QString& text) {
        if (text.isEmpty()) return 0;
        int& slot = formats[text];
        if (!slot) slot = sheet->addFormat(false, text);
        return slot;
    };
    QList<int> cellFormats;
    for (int c = 0; c < columns.size(); ++c) {
        const QString caption = columns[c].caption.isEmpty() ? columns[c].field : columns[c].caption;
        sheet->writeString(0, c, caption, header);
        const kit::Column& field = *fields[c];
        const QString shown =
            field.displayFormat().isEmpty() ? defaultFormat(field.type()) : field.displayFormat();
        // Strings, blobs and booleans get format 0, while numbers and temporals get their field's
        // Excel format.
        cellFormats.append(
            isNumericType(field.type()) || isTemporalType(field.type()) ? formatFor(excelFormat(shown)) : 0);
    }
    // Row 0 holds the captions. writeRow, the caption rows and the summary rows all advance
    // excelRow.
    int excelRow = 1;
    const auto writeRow = [&](int row) {
        for (int c = 0; c < fields.size(); ++c) {
            const kit::Column& field = *fields[c];
            // A null value leaves its cell empty, which SUBTOTAL later skips.
            if (field.isNull(row)) continue;
            switch (field.type()) {
            case FieldType::String:
                sheet->writeString(excelRow, c, field.stringAt(row), 0);
                break;
            case FieldType::Blob:
                break; // pictures and memos have no cell form
            case FieldType::Bool:
                sheet->writeBoolean(excelRow, c, field.boolAt(row), 0);
                break;
            default:
                // Numbers and temporal values go out as doubles through doubleAt, carrying the
                // column's format.
                sheet->writeNumber(excelRow, c, field.doubleAt(row), cellFormats[c]);
                break;
            }
        }
        ++excelRow;
    };
    if (groups.isEmpty()) {
        for (const int row : rows)
            writeRow(row);
    } else {
        // Per column, the group summary shown under it (the last one given for its field).
        QVector<int> summaryOf(columns.size(), -1);
        // Field names match without regard to case. A later summary for the same field overwrites
        // an earlier one in summaryOf.
        for (int c = 0; c < columns.size(); ++c)
            for (int k = 0; k < groupSummaries.size(); ++k)
                if (groupSummaries[k].field.compare(columns[c].field, Qt::CaseInsensitive) == 0)
                    summaryOf[c] = k;
        // Bold, in the column's number format for sums and averages.
        QList<int> totalFormats;
        // Counts get a bold format with no number format, so a count under a date column does not
        // show as a date.
        const int boldCount = sheet->addFormat(true, {});
        for (int c = 0; c < columns.size(); ++c) {
            const kit::Column& field = *fields[c];
            const QString shown =
                field.displayFormat().isEmpty() ? defaultFormat(field.type()) : field.displayFormat();
            // Each column gets its own bold total format, made from the same display format as its
            // cells.
            totalFormats.append(sheet->addFormat(true, shown.isEmpty() ? QString() : excelFormat(shown)));
        }
        // Summary rows below their groups, as the sheet's outline buttons expect.
        sheet->outlineBelow();
        for (const Group& group : groups) {
            // A group is skipped when first or count is negative or first + count exceeds
            // rows.size(). Written as first > size - count, the test cannot overflow: with size
            // 10, first 8 and count 3, 8 > 7 skips it.
            if (group.first < 0 || group.count < 0 || group.first > rows.size() - group.count) continue;
            // The caption row stays at outline level 0, so it remains visible when the group is
            // collapsed.
            sheet->writeString(excelRow++, 0, group.caption, header);
            const int firstRow = excelRow;
            for (int i = group.first; i < group.first + group.count; ++i) {
                // The level is set before writeRow, because writeRow advances excelRow.
                sheet->setOutlineLevel(excelRow, 1);
                writeRow(rows[i]);
            }
            // When no column has a summary, no summary row is written and excelRow stays put.
            if (std::all_of(summaryOf.begin(), summaryOf.end(), [](int k) { return k < 0; })) continue;
            const int lastRow = excelRow - 1;
            for (int c = 0; c < columns.size(); ++c) {
                const int k = summaryOf[c];
                if (k < 0) continue;
                const kit::Column& field = *fields[c];
                const QByteArray range = sheet->range(firstRow, lastRow, c);
                // As the grid's footer: a count is of rows, sums and averages take the cells
                // that hold a value (SUBTOTAL skips empty cells as well).
                double sum = 0;
                // The value stored with the formula is computed here from the same cells. With 2,
                // null and 4, sum is 6, filled is 2, and the average is 3.
                int filled = 0;
                for (int i = group.first; i < group.first + group.count; ++i) {
                    if (field.isNull(rows[i])) continue;
                    sum += field.doubleAt(rows[i]);
                    ++filled;
                }
                QByteArray formula;
                double value = 0;
                int format = totalFormats[c];
                switch (groupSummaries[k].kind) {
                case GridRows::Summary::Count:
                    formula = QByteArray("=ROWS(") + range + ")";
                    // ROWS counts every row of the group, nulls included, which matches
                    // group.count.
                    value = group.count;
                    format = boldCount;
                    break;
                case GridRows::Summary::Sum:
                    formula = QByteArray("=SUBTOTAL(9,") + range + ")";
                    value = sum;
                    break;
                case GridRows::Summary::Average:
                    if (filled == 0) continue; // nothing to average: left empty, as in the grid
                    formula = QByteArray("=SUBTOTAL(1,") + range + ")";
                    value = sum / filled;
                    break;
                }
                // The formula is stored with its computed value, so a reader that does not
                // recalculate still shows it.
                sheet->writeFormula(excelRow, c, formula, value, format);
            }
            // The row is consumed even when every summary was skipped by the average case, leaving
            // it empty.
            ++excelRow;
        }
    }
    // close finishes the workbook and returns an empty text on success.
    error = sheet->close();
    if (!error.isEmpty()) return error;
    // If the rename fails, the temporary is still removed, since autoRemove is on until after a
    // successful rename.
    if (std::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0)
        return QStringLiteral("%1 yazılamıyor").arg(QDir::toNativeSeparators(target));
    temporary.setAutoRemove(false); // renamed: nothing left to remove
    // The target is given owner read and write plus group and other read, rather than the
    // permissions the temporary file was created with.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
    return {};
}

} // namespace kit
