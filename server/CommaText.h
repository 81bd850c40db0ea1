#pragma once

#include <QString>
#include <QStringList>

// Lines as one comma-separated text, the form a mail's text travels in to the server: a
// line that holds a blank, a comma, a double quote or a control character is put in double
// quotes with its inner quotes doubled; other lines go as they are. The server reads the
// lines back. Shared by client and server so both read the form alike.
class CommaText {
public:
    static QString join(const QStringList& lines);
    // Never fails: an unclosed quote runs to the end, text after a closing quote up to the
    // next comma stays with its item, so nothing sent is lost.
    static QStringList split(const QString& text);
};
