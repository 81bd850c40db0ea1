/*
 * Reads the first worksheet of a workbook file into rows of trimmed cell texts. read sniffs the
 * first eight bytes and dispatches to readXlsx or readXls. Both report problems by throwing
 * Refusal, and only read catches it, turning it into the error text and returning no rows. The
 * .xlsx path opens the zip archive through Archive, loads the shared string table, finds the first
 * sheet's part through the workbook's relationships and streams its cells. The .xls path walks
 * FreeXL's cell grid, and both store cells through put, which keeps the row and column limits.
 */
#include "kit/workbook/WorkbookParser.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <stdexcept>
#include <zip.h>

namespace kit {

namespace {

const QString kBroken =
    QStringLiteral("Excel dosyası okunamadı: dosya bozuk ya da bir Excel çalışma kitabı değil.");
const QString kProtected =
    QStringLiteral("Excel dosyası parola ile korunuyor: parolayı kaldırıp yeniden deneyiniz.");

// A refusal with its text for the user.
struct Refusal : std::runtime_error {
    explicit Refusal(const QString& text)
        : std::runtime_error(text.toStdString()) {}
};

// A number as a person reads it: whole numbers without a decimal part or exponent (a code
// typed as a number, "8690000000227"), others with their digits ("2.5").
QString numberText(double value) {
    // Infinite and NaN values give no text, so the cell stays empty.
    if (!std::isfinite(value)) return {};
    // Whole values below 1e15 in size print through qint64, so 8690000000227.0 reads without an
    // exponent. Larger ones use 'g' with 15 digits, so 1e20 reads "1e+20".
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

void put(WorkbookParser::Rows& rows, int row, int column, const QString& text) {
    // Columns past kMaxColumns and empty texts are dropped quietly, so blank cells never grow the
    // rows. A non-empty cell past kMaxRows refuses the whole file.
    if (row < 0 || column < 0 || column >= WorkbookParser::kMaxColumns || text.isEmpty()) return;
    if (row >= WorkbookParser::kMaxRows)
        throw Refusal(QStringLiteral("Excel dosyasında çok fazla satır var (en fazla %1).")
                          .arg(WorkbookParser::kMaxRows));
    // Rows and cells are padded with empty entries so that indices match sheet positions; a cell
    // at row 3, column 2 leaves rows 0 to 2 empty and its row as "", "", text.
    while (rows.size() <= row)
        rows.append(QStringList());
    QStringList& cells = rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

class Archive {
public:
    // Any libzip error code is dropped; every failure to open reads as a broken file.
    explicit Archive(const QString& path) {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (!m_zip) throw Refusal(kBroken);
    }
    ~Archive() { zip_discard(m_zip); }
    // Copying is forbidden so that only one object ever discards the handle.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool has(const char* name) { return zip_name_locate(m_zip, name, 0) >= 0; }

    QByteArray part(const QString& name) {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0) throw Refusal(kBroken);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            throw Refusal(kProtected);
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(WorkbookParser::kMaxPartBytes))
            throw Refusal(QStringLiteral("Excel dosyası çok büyük."));
        zip_file_t* file = zip_fopen(m_zip, n.constData(), 0);
        if (!file) throw Refusal(kBroken);
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
        char extra = 0;
        // After reading the stated size, one more byte is tried, so a member yielding more or
        // fewer bytes than its directory entry claims is taken as broken.
        const zip_int64_t more = got == zip_int64_t(st.size) ? zip_fread(file, &extra, 1) : 0;
        zip_fclose(file);
        if (got != zip_int64_t(st.size) || more != 0) throw Refusal(kBroken);
        return bytes;
    }

private:
    zip_t* m_zip = nullptr;
};

void check(const QXmlStreamReader& xml) {
    if (xml.hasError()) throw Refusal(kBroken);
}

// The worksheet the workbook lists first, as a path in the archive.
QString firstSheet(Archive& zip) {
    // The first sheet element's relationship id is matched by local name, whatever its namespace
    // prefix, and then looked up in the workbook's relationships.
    QString id;
    QXmlStreamReader workbook(zip.part(QStringLiteral("xl/workbook.xml")));
    // Only workbook and sheets are entered and every other element is skipped whole, so a sheet
    // element nested elsewhere is never taken.
    while (id.isEmpty() && workbook.readNextStartElement()) {
        if (workbook.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& a : workbook.attributes())
                if (a.name() == QLatin1String("id")) id = a.value().toString();
        } else if (workbook.name() != QLatin1String("workbook") &&
                   workbook.name() != QLatin1String("sheets")) {
            workbook.skipCurrentElement();
        }
    }
    check(workbook);
    if (id.isEmpty()) throw Refusal(QStringLiteral("Excel dosyasında çalışma sayfası yok."));
    QXmlStreamReader rels(zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (rels.readNextStartElement()) {
        if (rels.name() != QLatin1String("Relationship")) continue;
        if (rels.attributes().value(QLatin1String("Id")) != id) {
            rels.skipCurrentElement();
            continue;
        }
        const QString target = rels.attributes().value(QLatin1String("Target")).toString();
        // A target starting with '/' is relative to the archive root; any other is relative to xl,
        // so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    }
    check(rels);
    // The id has no relationship, so the sheet cannot be found.
    throw Refusal(kBroken);
}

QStringList sharedStrings(Archive& zip) {
    QStringList strings;
    // Without this part the list stays empty, and any cell of type s then refuses the file as
    // broken.
    if (!zip.has("xl/sharedStrings.xml")) return strings;
    QXmlStreamReader xml(zip.part(QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    // Each si joins the text of all its t elements, so rich text split into runs reads as one
    // string. Pronunciation runs are skipped so that their own t texts do not join it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("si"))
                current.clear();
            else if (xml.name() == QLatin1String("rPh"))
                xml.skipCurrentElement(); // pronunciation runs
            else if (xml.name() == QLatin1String("t"))
                current += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
            strings << current;
        }
    }
    check(xml);
    return strings;
}

// "BC12" -> column 54 (from 0); -1 when there are no letters.
int columnOf(QStringView reference) {
    // For "BC12", B gives 2 and C gives 2*26+3 = 55, then 1 is taken off for 54; scanning stops at
    // the first non-capital.
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z') break;
        column = column * 26 + (c.unicode() - u'A' + 1);
        // More than three letters is read as no usable reference.
        if (++letters > 3) return -1;
    }
    return letters ? column - 1 : -1;
}
} // namespace

WorkbookParser::Rows WorkbookParser::read(const QString& path, QString& error) {
    error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Dosya açılamadı: %1").arg(file.errorString());
        return {};
    }
    // Eight bytes cover both signatures; the file is closed because the readers reopen it by path.
    const QByteArray head = file.read(8);
    file.close();
    try {
        if (isXlsx(head)) return readXlsx(path, error);
        if (isXls(head)) return readXls(path, error);
        // A file that is neither kind is refused as broken.
        error = kBroken;
    } catch (const Refusal& r) {
        error = QString::fromStdString(r.what());
    }
    return {};
}

WorkbookParser::Rows WorkbookParser::readXlsx(const QString& path, QString& error) {
    // The archive stays open for the whole read and is discarded on return or on any Refusal.
    Archive zip(path);
    const QStringList shared = sharedStrings(zip);
    QXmlStreamReader xml(zip.part(firstSheet(zip)));
    Rows rows;
    int row = -1;
    int column = -1;
    QString type;
    QString value;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("row")) {
                const int r = xml.attributes().value(QLatin1String("r")).toInt();
                // r is 1-based; a row without it follows the previous one, so the first such row
                // is 0.
                row = r > 0 ? r - 1 : row + 1;
                column = -1;
            } else if (xml.name() == QLatin1String("c")) {
                const QStringView ref = xml.attributes().value(QLatin1String("r"));
                const int c = columnOf(ref);
                // A cell without a usable reference likewise follows the previous cell; column
                // restarts at -1 with each row.
                column = c >= 0 ? c : column + 1;
                type = xml.attributes().value(QLatin1String("t")).toString();
                value.clear();
            } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
                value += xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                // A shared-string index that is not a number or lies outside the table refuses the
                // whole file.
                if (!ok || index < 0 || index >= shared.size()) throw Refusal(kBroken);
                text = shared[index];
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
                text = value;
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                text = ok ? numberText(number) : QString();
            } else if (type == QLatin1String("b")) {
                text = value;
            } // "e": an error value reads as an empty cell
            put(rows, row, column, text.trimmed());
        }
    }
    check(xml);
    error.clear();
    return rows;
}

WorkbookParser::Rows WorkbookParser::readXls(const QString& path, QString& error) {
    // An .xlsx with a password is an encrypted package inside a compound document.
    QFile file(path);
    // The whole file is searched for the stream name only when it is no larger than kMaxPartBytes,
    // and larger files skip this check. The name's 16 characters are matched as 32 bytes of
    // UTF-16.
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxPartBytes) {
        const QByteArray bytes = file.readAll();
        if (bytes.contains(QByteArray(reinterpret_cast<const char*>(u"EncryptedPackage"), 32)))
            throw Refusal(kProtected);
    }
    const void* handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    // Close is made after freexl_open, so it holds whatever handle that call left and releases it
    // on every exit, each Refusal below included.
    struct Close {
        const void* h;
        ~Close() {
            if (h) freexl_close(h);
        }
    } close{handle};
    if (opened != FREEXL_OK) throw Refusal(kBroken);
    unsigned int password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        throw Refusal(kProtected);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    // Worksheet 0 is selected, the first in FreeXL's order.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK)
        throw Refusal(kBroken);
    Rows rows;
    // Columns past kMaxColumns are never fetched; every row is walked, and put refuses the file
    // once a non-empty cell lies past kMaxRows.
    for (unsigned int r = 0; r < rowCount; ++r)
        for (unsigned short c = 0; c < columnCount && c < kMaxColumns; ++c) {
            FreeXL_CellValue cell;
            // A cell FreeXL cannot read is skipped and stays empty.
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) continue;
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // Dates and times come from FreeXL as text and are kept as given.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(cell.value.text_value);
                break;
            // Other kinds, empty cells among them, leave the text empty, and put then drops it.
            default:
                break;
            }
            put(rows, int(r), c, text.trimmed());
        }
    error.clear();
    return rows;
}

} // namespace kit
