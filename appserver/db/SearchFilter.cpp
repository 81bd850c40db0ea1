#include "appserver/db/SearchFilter.h"

#include "appserver/db/Database.h"
#include "appserver/db/SearchText.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace {
// Index terms beyond the rarest are added while they still cut the candidates more than
// merging them costs: up to three, each either held by at most 50,000 parts (a list the
// index reads in a fraction of a millisecond) or not far commoner than the rarest.
constexpr std::size_t kMaxTerms = 3;
constexpr std::int64_t kCommonFactor = 16;
constexpr std::int64_t kAlwaysWorth = 50000;

// The index folds only ASCII the way our texts are folded, so only trigrams of printable
// ASCII are looked up; a word without one is still checked on every candidate.
bool plainAscii(QStringView trigram) {
    return std::all_of(trigram.begin(), trigram.end(),
                       [](QChar c) { return c.unicode() > 32 && c.unicode() < 127; });
}

// How many parts hold a trigram, by the index: counting reads the term's whole list (a
// common one costs milliseconds), so each count is taken once per process and kept. The
// counts only choose which terms to look up; the result never depends on them, so a count
// that has drifted since the catalogue changed costs time, never a wrong answer. Only
// trigrams the index holds are kept, so the map is at most the index's vocabulary.
std::int64_t documents(Database& db, const QString& trigram) {
    static std::shared_mutex mutex;
    static std::unordered_map<QString, std::int64_t> counts;
    {
        std::shared_lock<std::shared_mutex> lock(mutex);
        const auto found = counts.find(trigram);
        if (found != counts.end()) return found->second;
    }
    Statement count = db.prepare("SELECT doc FROM temp.parts_search_vocab WHERE term = ?");
    count.bind(1, trigram);
    const std::int64_t docs = count.step() ? count.int64(0) : 0;
    if (docs == 0) return 0; // not kept: a caller's made-up trigrams must not grow the map
    std::unique_lock<std::shared_mutex> lock(mutex);
    counts.emplace(trigram, docs);
    return docs;
}
} // namespace

SearchFilter::SearchFilter(Database& db, const QStringList& words)
    : m_words(words)
    , m_postgres(db.postgres()) {
    if (m_postgres) return; // pg_trgm's index picks its own trigrams for each LIKE
    // Each word's rarest trigram first, so that every word narrows the candidates, then
    // the other trigrams (a code's several rare ones), each group rarest first.
    struct Term {
        std::int64_t docs;
        QString text;
        qsizetype word, at; // where it stands, to prefer terms that do not overlap
        bool operator<(const Term& o) const { return docs < o.docs; }
    };
    std::vector<Term> leaders;
    std::vector<Term> others;
    std::set<QString> seen;
    for (qsizetype w = 0; w < words.size(); ++w) {
        std::vector<Term> own;
        for (qsizetype i = 0; i + 3 <= words[w].size(); ++i) {
            const QStringView t = QStringView(words[w]).mid(i, 3);
            if (!plainAscii(t)) continue;
            const QString term = t.toString().toLower();
            if (seen.insert(term).second) own.push_back({documents(db, term), term, w, i});
        }
        if (own.empty()) continue;
        std::sort(own.begin(), own.end());
        leaders.push_back(own.front());
        others.insert(others.end(), own.begin() + 1, own.end());
    }
    if (leaders.empty()) return;
    std::sort(leaders.begin(), leaders.end());
    std::stable_sort(others.begin(), others.end());
    leaders.insert(leaders.end(), others.begin(), others.end());
    const std::int64_t rarest = leaders.front().docs;
    std::vector<const Term*> chosen;
    // Overlapping trigrams of one word mostly come together (a code's "S37" and "OS3"),
    // so they cut little: the first pass takes only terms clear of the chosen ones.
    for (const bool overlapAllowed : {false, true}) {
        for (const Term& t : leaders) {
            if (chosen.size() == kMaxTerms) break;
            if (t.docs > kAlwaysWorth && t.docs > rarest * kCommonFactor) continue;
            const bool taken =
                std::any_of(chosen.begin(), chosen.end(), [&](const Term* c) { return c == &t; });
            const bool overlaps = std::any_of(chosen.begin(), chosen.end(), [&](const Term* c) {
                return c->word == t.word && std::abs(c->at - t.at) < 3;
            });
            if (!taken && (overlapAllowed || !overlaps)) chosen.push_back(&t);
        }
    }
    QStringList terms;
    for (const Term* t : chosen)
        terms << SearchText::phrase(t->text);
    m_match = terms.join(QStringLiteral(" AND "));
}

std::string SearchFilter::from() const {
    return m_match.isEmpty() ? "parts p" : "parts_search f JOIN parts p ON p.stokno = f.rowid";
}

std::string SearchFilter::where(int first) const {
    int next = first;
    if (m_postgres) {
        std::string sql = "TRUE";
        for (qsizetype i = 0; i < m_words.size(); ++i)
            sql += " AND p.arama LIKE ?" + std::to_string(next++);
        return sql;
    }
    std::string sql = m_match.isEmpty() ? "1" : "f.parts_search MATCH ?" + std::to_string(next++);
    for (qsizetype i = 0; i < m_words.size(); ++i)
        sql += " AND instr(p.arama, ?" + std::to_string(next++) + ")";
    return sql;
}

void SearchFilter::bind(Statement& q, int first) const {
    int next = first;
    if (m_postgres) {
        // Every word literally: LIKE's own wildcards and its escape are escaped.
        for (QString w : m_words) {
            w.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                .replace(QLatin1Char('_'), QStringLiteral("\\_"));
            q.bind(next++, QLatin1Char('%') + w + QLatin1Char('%'));
        }
        return;
    }
    if (!m_match.isEmpty()) q.bind(next++, m_match);
    for (const QString& w : m_words)
        q.bind(next++, w);
}
