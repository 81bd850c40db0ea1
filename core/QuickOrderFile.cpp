/*
 * Reads a quick order's file into text: it refuses a file that cannot be opened or is over
 * kMaxBytes, hands a workbook, recognised by its first eight bytes, to WorkbookReader and joins
 * its rows with tabs, and otherwise decodes the bytes as UTF-8, then the Turkish Windows code
 * page, then Latin-1.
 */
#include "core/QuickOrderFile.h"

#include "core/WorkbookReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

QString QuickOrderFile::read(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Dosya açılamadı: %1").arg(file.errorString());
        return {};
    }
    if (file.size() > kMaxBytes) {
        error = QStringLiteral("Dosya çok büyük (en fazla 8 MB).");
        return {};
    }
    // peek leaves the read position where it is, and the file is closed before WorkbookReader is
    // given the same path.
    if (WorkbookReader::isWorkbook(file.peek(8))) {
        file.close();
        const WorkbookReader::Rows rows = WorkbookReader::read(path, error);
        return error.isEmpty() ? text(rows) : QString();
    }
    return decode(file.readAll(), error);
}

QString QuickOrderFile::text(const QList<QStringList>& rows) {
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]+"));
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells << QString(cell).replace(breaks, QStringLiteral(" "));
        // A row of one cell keeps its tab: a code with blanks is not split into a quantity.
        lines << cells.join(QLatin1Char('\t')) + (cells.size() == 1 ? QStringLiteral("\t") : QString());
    }
    return lines.join(QLatin1Char('\n'));
}

QString QuickOrderFile::decode(const QByteArray& bytes, QString& error) {
    error.clear();
    // A NUL byte marks a binary file; past this check Latin-1 takes any bytes, so decoding cannot
    // fail.
    if (bytes.contains('\0')) {
        error = QStringLiteral("Dosya bir metin ya da CSV dosyası değil.");
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    QStringDecoder turkish("windows-1254");
    if (turkish.isValid()) {
        text = turkish(bytes);
        if (!turkish.hasError()) return text;
    }
    return QString::fromLatin1(bytes);
}
