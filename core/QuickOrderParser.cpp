/*
 * Turns pasted or read text into quick-order lines: parse splits the text into rows, cells()
 * splits each row by tab, semicolon or comma, or by blanks with a final number taken as the
 * quantity, and parseRows reads a code and a quantity from each non-blank row. A first row holding
 * a code or quantity title sets which columns are read and is no line itself; without one, column
 * 0 is the code and column 1 the quantity. Each line keeps its 1-based row number and a Turkish
 * error text when its code or quantity cannot be used.
 */
#include "core/QuickOrderParser.h"

#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int kMaxCodeLength = 100;

// Upper case for comparing titles and units: "Miktar", "MİKTAR" and "miktarı" alike.
QString folded(const QString& text) {
    QString t = text.trimmed();
    t.replace(QChar(u'İ'), QLatin1Char('I'));
    return t.toUpper();
}

bool isCodeTitle(const QString& cell) {
    static const QStringList titles = {QStringLiteral("KOD"),       QStringLiteral("KODU"),
                                       QStringLiteral("BARKOD"),    QStringLiteral("BARKODU"),
                                       QStringLiteral("BARKOD NO"), QStringLiteral("OEM"),
                                       QStringLiteral("OEM NO"),    QStringLiteral("OEM NUMARASI")};
    const QString f = folded(cell);
    // Besides the exact titles, any title ending in " KODU" or " KOD", such as "STOK KODU", marks
    // the code column.
    return titles.contains(f) || f.endsWith(QStringLiteral(" KODU")) || f.endsWith(QStringLiteral(" KOD"));
}

bool isQuantityTitle(const QString& cell) {
    static const QStringList titles = {QStringLiteral("MIKTAR"), QStringLiteral("MIKTARI"),
                                       QStringLiteral("ADET"), QStringLiteral("ADEDI")};
    const QString f = folded(cell);
    return titles.contains(f) || f.endsWith(QStringLiteral(" MIKTARI")) ||
           f.endsWith(QStringLiteral(" ADEDI"));
}

bool isUnit(const QString& word) {
    static const QStringList units = {QStringLiteral("ADET"), QStringLiteral("AD"), QStringLiteral("AD."),
                                      QStringLiteral("TANE"), QStringLiteral("PCS")};
    return units.contains(folded(word));
}

// Cells split at sep, a cell in double quotes read as CSV writes it (inner quotes doubled).
QStringList splitQuoted(const QString& line, QChar sep) {
    QStringList result;
    QString cell;
    bool quoted = false;
    bool atStart = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote and a single quote closes the
            // quoting; any text after it up to the separator is still added to the cell.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == sep) {
            result << cell.trimmed();
            cell.clear();
            atStart = true;
            continue;
        } else if (c == u'"' && atStart && cell.trimmed().isEmpty()) {
            quoted = true;
            cell.clear();
        } else {
            cell += c;
        }
        atStart = false;
    }
    result << cell.trimmed();
    return result;
}

bool blankRow(const QStringList& cells) {
    for (const QString& c : cells)
        if (!c.trimmed().isEmpty()) return false;
    return true;
}
} // namespace

QStringList QuickOrderParser::cells(const QString& line) {
    // The first of tab, semicolon and comma found, in that priority, separates every cell of the
    // line, so a tab-separated line with commas in a name splits only at tabs.
    for (const QChar sep : {QChar(u'\t'), QChar(u';'), QChar(u',')})
        if (line.contains(sep)) return splitQuoted(line, sep);
    // Without a separator: a trailing unit word is dropped, and a final number becomes the
    // quantity with the other words joined back as the code. Example: "AB 12 5 adet" gives {"AB
    // 12", "5"}, and a single word stays a one-cell row.
    QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.size() >= 2 && isUnit(words.constLast())) words.removeLast();
    double ignored = 0;
    if (words.size() >= 2 && quantity(words.constLast(), ignored)) {
        const QString last = words.takeLast();
        return {words.join(QLatin1Char(' ')), last};
    }
    return {words.join(QLatin1Char(' '))};
}

bool QuickOrderParser::quantity(const QString& text, double& value) {
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    if (t.isEmpty()) return false;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+([.,][0-9]+)*$"));
    if (!digits.match(t).hasMatch()) return false;
    const qsizetype comma = t.lastIndexOf(QLatin1Char(','));
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    // Example: "1.250,5" and "1,250.5" both give 1250.5.
    if (comma >= 0 && dot >= 0) {
        // Both: the later one is the decimal point, the other groups thousands.
        const QChar decimal = comma > dot ? QLatin1Char(',') : QLatin1Char('.');
        const QChar group = comma > dot ? QLatin1Char('.') : QLatin1Char(',');
        t.remove(group);
        t.replace(decimal, QLatin1Char('.'));
    } else if (comma >= 0) {
        // With commas only, one comma is a decimal comma, so "2,5" gives 2.5; two or more are
        // refused.
        if (t.count(QLatin1Char(',')) > 1) return false;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dot >= 0) {
        // "1.250" groups thousands as Turkish writes them; "2.5" is a decimal point.
        static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
        // Example: "1.250" and "12.345.678" give 1250 and 12345678, "2.5" stays 2.5, and "1.2.3"
        // is refused.
        if (grouped.match(t).hasMatch())
            t.remove(QLatin1Char('.'));
        else if (t.count(QLatin1Char('.')) > 1)
            return false;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

QList<QuickOrderParser::Line> QuickOrderParser::parse(const QString& text) {
    QList<QStringList> rows;
    // Every line, blank ones included, becomes a row, so a row's index plus one is its line number
    // in the text.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows << cells(line);
    return parseRows(rows);
}

QList<QuickOrderParser::Line> QuickOrderParser::parseRows(const QList<QStringList>& rows) {
    QList<Line> result;
    int codeColumn = 0;
    int quantityColumn = 1;
    bool first = true;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        // Blank rows are skipped before the title check, so the first non-blank row is the one
        // tested as a title.
        if (blankRow(row)) continue;
        if (first) {
            first = false;
            int code = -1;
            int qty = -1;
            for (int c = 0; c < row.size(); ++c) {
                if (code < 0 && isCodeTitle(row[c]))
                    code = c;
                else if (qty < 0 && isQuantityTitle(row[c]))
                    qty = c;
            }
            if (code >= 0 || qty >= 0) {
                // A title row: its columns count, and it is no order line.
                if (code < 0) code = qty == 0 ? 1 : 0;
                codeColumn = code;
                quantityColumn = qty;
                continue;
            }
        }
        Line line;
        line.source = r + 1;
        // row.value gives an empty string past the row's end, so a short row reads as having no
        // code or no quantity.
        line.code = row.value(codeColumn).trimmed();
        const QString qtyText = quantityColumn >= 0 ? row.value(quantityColumn).trimmed() : QString();
        // Quantity 1 stands when the cell is empty, and a line with an error is still returned so
        // its reason can be shown.
        line.quantity = 1;
        if (line.code.isEmpty()) {
            line.error = QStringLiteral("Parça kodu yok");
        } else if (line.code.size() > kMaxCodeLength) {
            line.error = QStringLiteral("Parça kodu çok uzun");
        } else if (!qtyText.isEmpty()) {
            double v = 0;
            if (!quantity(qtyText, v))
                line.error = QStringLiteral("Miktar okunamadı: '%1'").arg(qtyText);
            else if (v <= 0)
                line.error = QStringLiteral("Miktar sıfırdan büyük olmalı");
            else
                line.quantity = v;
        }
        result << line;
    }
    return result;
}
