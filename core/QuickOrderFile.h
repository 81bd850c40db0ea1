#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A quick order's file as text for QuickOrderParser: a CSV or text file in UTF-8 (with or
// without a byte-order mark) or in the Turkish Windows code page a spreadsheet saves CSV
// in, or an Excel workbook's first sheet (WorkbookReader) with its cells split by tabs as a
// spreadsheet copies them. Anything else is refused with a Turkish reason and read as
// nothing.
class QuickOrderFile {
public:
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024; // far beyond any order

    // The file's text; empty with error set when it cannot be taken.
    static QString read(const QString& path, QString& error);
    static QString decode(const QByteArray& bytes, QString& error);
    static QString text(const QList<QStringList>& rows); // tabs between cells, a line per row
};
