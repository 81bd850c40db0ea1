/*
 * Builds the catalogue's folded search text with one character out for each character in, and
 * quotes a text as an index phrase.
 */
#include "appserver/db/SearchText.h"

QString SearchText::fold(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // All four i forms fold to a plain I, where upper-casing alone would leave İ apart from I.
        case u'İ':
        case u'ı':
        case u'i':
        case u'I':
            result += QLatin1Char('I');
            break;
        case u'Ş':
        case u'ş':
            result += QLatin1Char('S');
            break;
        case u'Ğ':
        case u'ğ':
            result += QLatin1Char('G');
            break;
        case u'Ü':
        case u'ü':
            result += QLatin1Char('U');
            break;
        case u'Ö':
        case u'ö':
            result += QLatin1Char('O');
            break;
        case u'Ç':
        case u'ç':
            result += QLatin1Char('C');
            break;
        default:
            result += c.toUpper();
            break;
        }
    }
    return result;
}

QString SearchText::phrase(const QString& text) {
    QString escaped = text;
    // Doubling a quote keeps it inside the phrase: 5"X becomes "5""X".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
