#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kit {

// The first worksheet of a spreadsheet workbook as rows of cell texts: .xlsx through libzip
// and Qt's XML stream reader, .xls through FreeXL. Numbers come as a person reads them
// ("8690000000227", "2.5"). A broken, oversized or password-protected workbook is refused
// with a Turkish reason and yields no rows. Part of the workbook module (kelvar_workbook);
// programs reach it through the module's entry points.
class WorkbookParser {
public:
    using Rows = QList<QStringList>;
    static constexpr int kMaxRows = 100000;
    static constexpr int kMaxColumns = 200;
    static constexpr qint64 kMaxPartBytes = 64 * 1024 * 1024; // one unpacked part of an .xlsx

    // Whether the first bytes are those of a workbook: an .xlsx (a zip archive) or an .xls (a
    // compound document). Inline, so that a program asks without loading the module.
    static bool isXlsx(const QByteArray& head) { return head.startsWith(QByteArrayView("PK\x03\x04", 4)); }
    static bool isXls(const QByteArray& head) {
        return head.startsWith(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    }
    static bool isWorkbook(const QByteArray& head) { return isXlsx(head) || isXls(head); }
    static Rows read(const QString& path, QString& error);

private:
    static Rows readXlsx(const QString& path, QString& error);
    static Rows readXls(const QString& path, QString& error);
};

} // namespace kit
