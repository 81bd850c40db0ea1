#pragma once

#include <QString>
#include <QStringList>
#include <string>

class Database;
class Statement;

// Which parts hold every word of a search as a substring of their folded search text.
// A few of the words' rarest trigrams, by the trigram index's own counts, pick the
// candidates; each candidate's text must then contain every word. Codes full of common
// trigrams ("STK...", "869...") and names of common words so cost a few short index
// look-ups and one check per candidate, not the merge of every trigram of every word.
// On PostgreSQL each word is a LIKE on the folded text under pg_trgm's index.
class SearchFilter {
public:
    // words: folded (SearchText::fold), none empty; each is found as written, blanks
    // included (the quick order looks up an OEM number with its blanks as one text).
    SearchFilter(Database& db, const QStringList& words);

    // The parts to read, as p (with the index before them when it picks the candidates),
    // and the condition on them, whose parameters start at ?first. Parts come in stock
    // number order.
    std::string from() const;
    std::string where(int first) const;
    // What keeps them in stock number order after the condition ("" where the index's
    // order already does).
    std::string order() const { return m_postgres ? " ORDER BY stokno" : ""; }
    void bind(Statement& q, int first) const;

private:
    QStringList m_words;
    bool m_postgres;
    QString m_match; // the index query; empty when no word has a usable trigram
};
