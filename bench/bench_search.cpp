// Catalogue search on 1,000,000 parts, in one run on one database: the search's own
// selection of the parts for an OEM fragment and for a part code, each against reading
// every part's search text for the same matches; and the whole remote call for a typical
// code search and a two-word name search (decode, query, prices, encode).
// The database is generated once (deterministic demo data) and kept under build/.
#include "BenchRun.h"
#include "appserver/AppServer.h"
#include "appserver/db/Database.h"
#include "appserver/db/SearchFilter.h"
#include "kit/net/JsonOut.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"
#include "server/TSonucBilgisi.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <random>

namespace {
constexpr int kParts = 1000000;
AppServer* server = nullptr;

Database& db() {
    return server->pool().local();
}

// Codes, OEM fragments and name words that occur in the catalogue.
std::vector<QString> samples(const char* sql) {
    std::vector<QString> values;
    Statement q = db().prepare(sql);
    while (q.step())
        values.push_back(q.text(0));
    return values;
}

std::int64_t count(const std::string& sql, const QString& value) {
    Statement q = db().prepare(sql);
    q.bind(1, value);
    return q.step() ? q.int64(0) : -1;
}

void run(benchmark::State& state, const std::string& sql, const std::vector<QString>& values) {
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        found += count(sql, values[i++ % values.size()]);
    }
    benchmark::DoNotOptimize(found);
}

const std::vector<QString>& oemFragments() {
    static const auto values = [] {
        std::vector<QString> v;
        for (const QString& oem : samples("SELECT oem1 FROM parts WHERE stokno % 9973 = 1"))
            v.push_back(QString(oem).remove(QLatin1Char(' ')).mid(2, 7));
        return v;
    }();
    return values;
}

const std::vector<QString>& codes() {
    static const auto values = samples("SELECT barkod FROM parts WHERE stokno % 9973 = 7");
    return values;
}

// The search's own selection of the parts (SearchFilter: the rarest trigrams by the index's
// counts, then a check of each candidate), counted, as the remote search runs it before it
// prices the rows.
void runFilter(benchmark::State& state, const std::vector<QString>& values) {
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const SearchFilter filter(db(), {values[i++ % values.size()]});
        Statement q = db().prepare("SELECT COUNT(*) FROM " + filter.from() + " WHERE " + filter.where(1));
        filter.bind(q, 1);
        found += q.step() ? q.int64(0) : 0;
    }
    benchmark::DoNotOptimize(found);
}

// The same parts by reading every part's search text.
constexpr const char* kScan = "SELECT COUNT(*) FROM parts WHERE instr(arama, ?)";

void BM_SubstringSearch(benchmark::State& state) {
    runFilter(state, oemFragments());
}

void BM_SubstringScan(benchmark::State& state) {
    run(state, kScan, oemFragments());
}

void BM_CodeSearch(benchmark::State& state) {
    runFilter(state, codes());
}

void BM_CodeScan(benchmark::State& state) {
    run(state, kScan, codes());
}

// The demo dealer's login record, as the client sends it with every search.
const TSonucBilgisi& dealer() {
    static const TSonucBilgisi record = [] {
        kit::WireWriter login = kit::WireWriter::request(QStringLiteral("TServerMethods1.BuyukGetir"));
        login.addString(QStringLiteral("DEMO-BAYI-1"));
        kit::WireReader reply(server->remote().handle(login.finish()).second, "result");
        TSonucBilgisi b;
        reply.record(b);
        return b;
    }();
    return record;
}

// Two words of a part's name, the part's last word and its vehicle's model ("DISKI ACCENT"):
// each finds more parts than a search returns, as most name searches do.
const std::vector<QString>& nameWords() {
    static const auto values = [] {
        std::vector<QString> v;
        Statement q = db().prepare("SELECT adi, model FROM parts WHERE stokno % 9973 = 3");
        while (q.step()) {
            const QString name = q.text(0), model = q.text(1);
            const QStringList part =
                name.left(name.size() - model.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QStringList vehicle = model.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!part.isEmpty() && vehicle.size() >= 2)
                v.push_back(part.last() + QLatin1Char(' ') + vehicle[1]);
        }
        return v;
    }();
    return values;
}

// The whole remote call a dealer makes when he types a code or a name: decode, selection,
// prices, the reply written.
// The reply's string goes back to the replies' pool as the HTTP server gives it back once sent,
// unless fresh: then every reply is written in memory the process has not touched yet.
void remoteSearch(benchmark::State& state, const std::vector<QString>& values, bool fresh = false) {
    std::size_t i = 0;
    for (auto _ : state) {
        kit::WireWriter request =
            kit::WireWriter::request(QStringLiteral("TServerMethods1.StokAraGetirKelvar"));
        request.addString(values[i++ % values.size()]);
        request.addRecord(&dealer());
        auto reply = server->remote().handle(request.finish());
        if (reply.first != 200) state.SkipWithError("search failed");
        benchmark::DoNotOptimize(reply);
        if (!fresh) kit::JsonOut::recycle(std::move(reply.second));
    }
}

void BM_RemoteCodeSearch(benchmark::State& state) {
    remoteSearch(state, codes());
}

void BM_RemoteNameSearch(benchmark::State& state) {
    remoteSearch(state, nameWords());
}

void BM_RemoteNameSearchFreshMemory(benchmark::State& state) {
    remoteSearch(state, nameWords(), true);
}
} // namespace

// Medians of five repetitions, with their range; the searches after one pass over their samples in main()
// (the trigram counts are taken once per process, as the server keeps them).
void fiveRepetitions(benchmark::internal::Benchmark* b) {
    BenchRun::medianAndRange(b, 5);
}
BENCHMARK(BM_SubstringSearch)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Apply(fiveRepetitions);
BENCHMARK(BM_SubstringScan)->Unit(benchmark::kMillisecond)->Iterations(10)->Apply(fiveRepetitions);
BENCHMARK(BM_CodeSearch)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Apply(fiveRepetitions);
BENCHMARK(BM_CodeScan)->Unit(benchmark::kMillisecond)->Iterations(10)->Apply(fiveRepetitions);
BENCHMARK(BM_RemoteCodeSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Apply(fiveRepetitions);
BENCHMARK(BM_RemoteNameSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Apply(fiveRepetitions);
BENCHMARK(BM_RemoteNameSearchFreshMemory)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Apply(fiveRepetitions);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ServerSettings settings;
    settings.databasePath =
        qEnvironmentVariable("KELVAR_SEARCH_DB", QStringLiteral("build/bench-search-1m.sqlite"));
    settings.demoParts = kParts;
    server = new AppServer(settings);
    std::fprintf(stderr, "database %s (generated on first use, a few minutes)\n",
                 qPrintable(settings.databasePath));
    server->prepareDatabase();
    for (const auto* values : {&codes(), &oemFragments()}) // the trigram counts, as a running server has them
        for (const QString& v : *values)
            SearchFilter(db(), {v});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
