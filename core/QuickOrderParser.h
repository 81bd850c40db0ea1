#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The lines of a quick order as a dealer pastes them or a file holds them: one part a line,
// its code and quantity in cells split by tabs (a spreadsheet's copy), else semicolons, else
// commas, else blanks (an e-mail). Cells may be quoted as in CSV. A first row whose cells
// are titles ("Kod", "Barkod", "Oem", "Miktar", "Adet") names the columns; otherwise the
// first cell is the code and the second the quantity. A line with a code alone orders 1;
// empty lines are skipped. Quantities are read in Turkish notation ("2,5", "1.250") and in
// the plain one ("2.5").
class QuickOrderParser {
public:
    struct Line {
        int source = 0; // the line's number in the text, from 1
        QString code;   // as written, blanks at the ends removed
        double quantity = 0;
        QString error; // why the line cannot be ordered; empty when it can
    };

    static QList<Line> parse(const QString& text);
    // The rows of a table (a spreadsheet's cells), read as parse() reads the split lines.
    static QList<Line> parseRows(const QList<QStringList>& rows);

    // One line's cells; the separator is the first of tab, semicolon and comma the line
    // holds, else blanks (with blanks, the last word is the quantity when it is a number
    // and the words before it the code, so an OEM number with blanks stays whole).
    static QStringList cells(const QString& line);
    // A quantity in Turkish or plain notation; false when the text is not a number.
    static bool quantity(const QString& text, double& value);
};
