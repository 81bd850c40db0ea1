/*
 * Joins lines into one comma-separated text and splits such a text back. join quotes only the
 * lines needsQuotes flags and doubles their inner quotes; split walks the text once, undoing the
 * quotes and cutting at commas that lie outside them.
 */
#include "server/CommaText.h"

namespace {
const QChar kQuote = u'"';
const QChar kComma = u',';

bool needsQuotes(const QString& line) {
    for (const QChar c : line) {
        // Any character at or below the space code, which covers blanks and control characters,
        // forces quotes, as does a quote or a comma.
        if (c.unicode() <= u' ' || c == kQuote || c == kComma) return true;
    }
    return false;
}
} // namespace

QString CommaText::join(const QStringList& lines) {
    QStringList items;
    items.reserve(lines.size());
    for (const QString& line : lines) {
        if (!needsQuotes(line)) {
            items << line;
            continue;
        }
        QString quoted = line;
        quoted.replace(kQuote, QStringLiteral("\"\""));
        items << kQuote + quoted + kQuote;
    }
    return items.join(kComma);
}

QStringList CommaText::split(const QString& text) {
    QStringList lines;
    // An empty text gives no lines, though join of a single empty line also gives an empty text,
    // so that one line does not come back.
    if (text.isEmpty()) return lines;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        QString item;
        if (i < n && text[i] == kQuote) {
            ++i;
            while (i < n) {
                if (text[i] == kQuote) {
                    // Inside quotes a doubled quote is one literal quote: "a""b" reads back as
                    // a"b.
                    if (i + 1 < n && text[i + 1] == kQuote) {
                        item += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i; // the closing quote
                    break;
                }
                item += text[i++];
            }
        }
        while (i < n && text[i] != kComma)
            item += text[i++];
        lines << item;
        if (i >= n) break;
        ++i; // the comma; one at the very end means an empty last line
    }
    return lines;
}
