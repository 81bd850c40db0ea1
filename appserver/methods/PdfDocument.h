#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A simple A4 document the server renders to PDF (receipts, reports): a title, label and
// value lines, then a table with a header row. Needs a QGuiApplication (fonts).
class PdfDocument {
public:
    explicit PdfDocument(QString title);
    void line(const QString& label, const QString& value);
    void table(QStringList header, std::vector<QStringList> rows);
    QByteArray render() const;

private:
    QString m_title;
    std::vector<std::pair<QString, QString>> m_lines;
    QStringList m_header;
    std::vector<QStringList> m_rows;
};
