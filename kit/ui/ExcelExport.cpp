#include "kit/ui/ExcelExport.h"

#include "kit/data/Dataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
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
                           const QString& path) {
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
    for (const int row : rows) {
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
