/*
 * Drives a libxlsxwriter workbook that holds a single worksheet. `open` is the only way to build
 * one, and the constructor adds that sheet straight away. Formats are kept in a list and handed
 * out as numbers counting from 1, and every write method turns its number back into a format
 * pointer. `close` writes the file and reports any failure as text; if the caller never calls it,
 * the destructor closes the workbook instead.
 */
#include "kit/workbook/XlsxSheetWriter.h"

#include <QFile>
#include <xlsxwriter.h>

namespace kit {

XlsxSheetWriter* XlsxSheetWriter::open(const QString& path, QString& error) {
    // QFile::encodeName gives the path in the local 8-bit file-name encoding that the C library
    // expects.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook) {
        error = QStringLiteral("Excel dosyası oluşturulamadı");
        return nullptr;
    }
    return new XlsxSheetWriter(workbook);
}

XlsxSheetWriter::XlsxSheetWriter(lxw_workbook* workbook)
    : m_workbook(workbook)
    , m_sheet(workbook_add_worksheet(workbook, nullptr)) {}

// A workbook never closed is written and dropped: libxlsxwriter frees it only by closing.
XlsxSheetWriter::~XlsxSheetWriter() {
    if (m_workbook) workbook_close(m_workbook);
}

// Number 0, or any number past the list, gives nullptr, which libxlsxwriter treats as the default
// format. With two formats added, number 2 reads m_formats[1] and number 3 gives nullptr.
lxw_format* XlsxSheetWriter::format(int number) const {
    return number > 0 && number <= m_formats.size() ? m_formats[number - 1] : nullptr;
}

int XlsxSheetWriter::addFormat(bool bold, const QString& numberFormat) {
    lxw_format* made = workbook_add_format(m_workbook);
    if (bold) format_set_bold(made);
    // An empty numberFormat leaves the cell's default number format in place.
    if (!numberFormat.isEmpty()) format_set_num_format(made, numberFormat.toUtf8().constData());
    m_formats.append(made);
    // The size after the append is returned, so the first format is 1 and 0 stays free to mean "no
    // format".
    return int(m_formats.size());
}

void XlsxSheetWriter::writeString(int row, int column, const QString& text, int number) {
    worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                           format(number));
}

void XlsxSheetWriter::writeNumber(int row, int column, double value, int number) {
    worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(number));
}

void XlsxSheetWriter::writeBoolean(int row, int column, bool value, int number) {
    worksheet_write_boolean(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(number));
}

void XlsxSheetWriter::writeFormula(int row, int column, const QByteArray& formula, double value, int number) {
    // value is stored as the formula's cached result, which a reader shows when it does not
    // recalculate.
    worksheet_write_formula_num(m_sheet, lxw_row_t(row), lxw_col_t(column), formula.constData(),
                                format(number), value);
}

// Gives a one-column A1-style range from 0-based rows and column. For example, firstRow 1, lastRow
// 4 and column 2 give "C2:C5".
QByteArray XlsxSheetWriter::range(int firstRow, int lastRow, int column) const {
    char text[64] = {};
    lxw_rowcol_to_range(text, lxw_row_t(firstRow), lxw_col_t(column), lxw_row_t(lastRow), lxw_col_t(column));
    return QByteArray(text);
}

void XlsxSheetWriter::outlineBelow() {
    // Turns the outline on, with summary rows below and symbols to the right, and with no
    // automatic outline style.
    worksheet_outline_settings(m_sheet, LXW_TRUE, LXW_TRUE, LXW_TRUE, LXW_FALSE);
}

void XlsxSheetWriter::setOutlineLevel(int row, int level) {
    lxw_row_col_options options = {};
    options.level = uint8_t(level);
    // LXW_DEF_ROW_HEIGHT and a null format leave the row's height and look unchanged; only the
    // outline level is set.
    worksheet_set_row_opt(m_sheet, lxw_row_t(row), LXW_DEF_ROW_HEIGHT, nullptr, &options);
}

QString XlsxSheetWriter::close() {
    const lxw_error error = workbook_close(m_workbook);
    // Nulled so the destructor does not close the workbook a second time; libxlsxwriter frees the
    // workbook on close whether or not the write succeeded.
    m_workbook = nullptr;
    if (error == LXW_NO_ERROR) return {};
    return QStringLiteral("Excel dosyası yazılamadı: %1").arg(QString::fromUtf8(lxw_strerror(error)));
}

} // namespace kit
