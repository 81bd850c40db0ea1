// Catalogue search on 1,000,000 parts, in one run on one database: the trigram index for a
// substring and the code index for an exact code, each against a full-scan LIKE over the
// same rows; and the whole remote call for a typical code search (decode, query, encode).
// The database is generated once (deterministic demo data) and kept under build/.
#include "appserver/AppServer.h"
#include "appserver/db/Database.h"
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

void BM_SubstringTrigram(benchmark::State& state) {
    run(state,
        "SELECT COUNT(*) FROM parts WHERE stokno IN (SELECT rowid FROM parts_search WHERE parts_search MATCH "
        "'\"' || ? || '\"')",
        oemFragments());
}

void BM_SubstringScan(benchmark::State& state) {
    run(state, "SELECT COUNT(*) FROM parts WHERE arama LIKE '%' || ? || '%'", oemFragments());
}

void BM_ExactCodeIndex(benchmark::State& state) {
    run(state, "SELECT COUNT(*) FROM parts WHERE barkod = ?", codes());
}

void BM_ExactCodeScan(benchmark::State& state) {
    run(state, "SELECT COUNT(*) FROM parts WHERE arama LIKE '%' || ? || '%'", codes());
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

// The whole remote call a dealer makes when he types a code.
void BM_RemoteCodeSearch(benchmark::State& state) {
    const auto& values = codes();
    std::size_t i = 0;
    for (auto _ : state) {
        kit::WireWriter request =
            kit::WireWriter::request(QStringLiteral("TServerMethods1.StokAraGetirKelvar"));
        request.addString(values[i++ % values.size()]);
        request.addRecord(&dealer());
        auto reply = server->remote().handle(request.finish());
        if (reply.first != 200) state.SkipWithError("search failed");
        benchmark::DoNotOptimize(reply);
    }
}
} // namespace

BENCHMARK(BM_SubstringTrigram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SubstringScan)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ExactCodeIndex)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ExactCodeScan)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RemoteCodeSearch)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->ComputeStatistics("p50",
                        [](const std::vector<double>& v) {
                            std::vector<double> s = v;
                            std::sort(s.begin(), s.end());
                            return s[s.size() / 2];
                        })
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
