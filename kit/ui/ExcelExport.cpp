#include "kit/ui/ExcelExport.h"

#include "kit/data/Dataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <map>
#include <xlsxwriter.h>

namespace kit {

namespace {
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
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".xlsx") : path;
}

QString ExcelExport::excelFormat(const QString& displayFormat) {
    QString format = displayFormat;
    format.replace(QStringLiteral("nn"), QStringLiteral("mm"));
    return format;
}

QString ExcelExport::write(const Dataset& data, const QList<Column>& columns, const QVector<int>& rows,
                           const QString& path, const QList<Group>& groups,
                           const QList<GridRows::Summary>& groupSummaries) {
    const QString target = withExtension(path);
    QList<const kit::Column*> fields;
    for (const Column& c : columns) {
        const kit::Column* field = data.findField(c.field);
        if (!field) return QStringLiteral("%1 alanı yok").arg(c.field);
        fields.append(field);
    }
    // Written beside the target under another name, then renamed over it.
    QTemporaryFile temporary(QFileInfo(target).absolutePath() + QStringLiteral("/.kelvar-XXXXXX.xlsx"));
    if (!temporary.open()) return QStringLiteral("%1 yazılamıyor").arg(QDir::toNativeSeparators(target));
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    lxw_workbook* workbook = workbook_new(temporaryName.constData());
    if (!workbook) return QStringLiteral("Excel dosyası oluşturulamadı");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    std::map<QString, lxw_format*> formats;
    const auto formatFor = [&](const QString& text) -> lxw_format* {
        if (text.isEmpty()) return nullptr;
        auto& slot = formats[text];
        if (!slot) {
            slot = workbook_add_format(workbook);
            format_set_num_format(slot, text.toUtf8().constData());
        }
        return slot;
    };
    QList<lxw_format*> cellFormats;
    for (int c = 0; c < columns.size(); ++c) {
        const QString caption = columns[c].caption.isEmpty() ? columns[c].field : columns[c].caption;
        worksheet_write_string(sheet, 0, lxw_col_t(c), caption.toUtf8().constData(), header);
        const kit::Column& field = *fields[c];
        const QString shown =
            field.displayFormat().isEmpty() ? defaultFormat(field.type()) : field.displayFormat();
        cellFormats.append(isNumericType(field.type()) || isTemporalType(field.type())
                               ? formatFor(excelFormat(shown))
                               : nullptr);
    }
    lxw_row_t excelRow = 1;
    const auto writeRow = [&](int row) {
        for (int c = 0; c < fields.size(); ++c) {
            const kit::Column& field = *fields[c];
            if (field.isNull(row)) continue;
            const auto col = lxw_col_t(c);
            switch (field.type()) {
            case FieldType::String:
                worksheet_write_string(sheet, excelRow, col, field.stringAt(row).toUtf8().constData(),
                                       nullptr);
                break;
            case FieldType::Blob:
                break; // pictures and memos have no cell form
            case FieldType::Bool:
                worksheet_write_boolean(sheet, excelRow, col, field.boolAt(row), nullptr);
                break;
            default:
                worksheet_write_number(sheet, excelRow, col, field.doubleAt(row), cellFormats[c]);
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
        for (int c = 0; c < columns.size(); ++c)
            for (int k = 0; k < groupSummaries.size(); ++k)
                if (groupSummaries[k].field.compare(columns[c].field, Qt::CaseInsensitive) == 0)
                    summaryOf[c] = k;
        // Bold, in the column's number format for sums and averages.
        QList<lxw_format*> totalFormats;
        lxw_format* boldCount = workbook_add_format(workbook);
        format_set_bold(boldCount);
        for (int c = 0; c < columns.size(); ++c) {
            const kit::Column& field = *fields[c];
            const QString shown =
                field.displayFormat().isEmpty() ? defaultFormat(field.type()) : field.displayFormat();
            lxw_format* total = workbook_add_format(workbook);
            format_set_bold(total);
            if (!shown.isEmpty()) format_set_num_format(total, excelFormat(shown).toUtf8().constData());
            totalFormats.append(total);
        }
        lxw_row_col_options detail = {};
        detail.level = 1;
        // Summary rows below their groups, as the sheet's outline buttons expect.
        worksheet_outline_settings(sheet, LXW_TRUE, LXW_TRUE, LXW_TRUE, LXW_FALSE);
        for (const Group& group : groups) {
            if (group.first < 0 || group.count < 0 || group.first > rows.size() - group.count) continue;
            worksheet_write_string(sheet, excelRow++, 0, group.caption.toUtf8().constData(), header);
            const lxw_row_t firstRow = excelRow;
            for (int i = group.first; i < group.first + group.count; ++i) {
                worksheet_set_row_opt(sheet, excelRow, LXW_DEF_ROW_HEIGHT, nullptr, &detail);
                writeRow(rows[i]);
            }
            if (std::all_of(summaryOf.begin(), summaryOf.end(), [](int k) { return k < 0; })) continue;
            const lxw_row_t lastRow = excelRow - 1;
            for (int c = 0; c < columns.size(); ++c) {
                const int k = summaryOf[c];
                if (k < 0) continue;
                const kit::Column& field = *fields[c];
                char range[64] = {};
                lxw_rowcol_to_range(range, firstRow, lxw_col_t(c), lastRow, lxw_col_t(c));
                // As the grid's footer: a count is of rows, sums and averages take the cells
                // that hold a value (SUBTOTAL skips empty cells as well).
                double sum = 0;
                int filled = 0;
                for (int i = group.first; i < group.first + group.count; ++i) {
                    if (field.isNull(rows[i])) continue;
                    sum += field.doubleAt(rows[i]);
                    ++filled;
                }
                QByteArray formula;
                double value = 0;
                lxw_format* format = totalFormats[c];
                switch (groupSummaries[k].kind) {
                case GridRows::Summary::Count:
                    formula = QByteArray("=ROWS(") + range + ")";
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
                worksheet_write_formula_num(sheet, excelRow, lxw_col_t(c), formula.constData(), format,
                                            value);
            }
            ++excelRow;
        }
    }
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        return QStringLiteral("Excel dosyası yazılamadı: %1").arg(QString::fromUtf8(lxw_strerror(error)));
    if (std::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0)
        return QStringLiteral("%1 yazılamıyor").arg(QDir::toNativeSeparators(target));
    temporary.setAutoRemove(false); // renamed: nothing left to remove
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
    return {};
}

} // namespace kit
