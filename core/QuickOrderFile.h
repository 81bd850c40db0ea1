#pragma once

#include <QByteArray>
#include <QString>

// A quick order's file as text for QuickOrderParser: a CSV or text file in UTF-8 (with or
// without a byte-order mark) or in the Turkish Windows code page a spreadsheet saves CSV
// in. Anything else is refused with a Turkish reason and read as nothing.
class QuickOrderFile {
public:
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024; // far beyond any order

    // The file's text; empty with error set when it cannot be taken.
    static QString read(const QString& path, QString& error);
    static QString decode(const QByteArray& bytes, QString& error);
};
