// The account statement of the demo's large dealer (BAYI3, 20,000 rows) from the tab's
// show to its painted grid, side by side in one run with the plain fetch of the same reply:
//   plain fetch: the same POST with cpp-httplib on a kept-alive connection, the reply body
//   into a std::string, nothing decoded;
//   show to paint: the real "Cari Ekstre" tab (StatementTab) loading from the in-process
//   server on its worker, then grab() of the tab at 1600x700;
//   client's share, timed by hand on the same tab: decoding the reply, taking it into the
//   tab's dataset (the grid fits its columns), the running balance, the display formats
//   and the first paint.
// Each benchmark repeats; the tables give the median and the range of the repetitions.
#include "BenchRun.h"
#include "account/StatementRules.h"
#include "account/StatementTab.h"
#include "appserver/AppServer.h"
#include "core/ClientContext.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"
#include "server/proxim.h"

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <simdjson.h>

namespace {
constexpr int kRows = 20000;
constexpr const char* kWorkstation = "DEMO-BAYI-3";

AppServer* server = nullptr;
TSonucBilgisi dealer;
std::shared_ptr<ClientContext> context;
StatementTab* tab = nullptr;

std::string requestBody() {
    kit::WireWriter request = kit::WireWriter::request(QStringLiteral("TServerMethods1.CariEkstreVer"));
    request.addInt(dealer.CARINO());
    return request.finish();
}

std::string reply() {
    auto r = server->remote().handle(requestBody());
    if (r.first != 200) qFatal("statement failed: %s", r.second.substr(0, 200).c_str());
    return std::move(r.second);
}

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_PlainFetch(benchmark::State& state) {
    const std::string body = requestBody();
    httplib::Client client("127.0.0.1", server->port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto result = client.Post("/datasnap/call", body, "application/json");
        if (!result || result->status != 200) {
            state.SkipWithError("fetch failed");
            break;
        }
        bytes = result->body.size();
    }
    state.counters["reply_MB"] = double(bytes) / 1e6;
}

// What a dealer waits for: the tab's load (a new connection, the call, decoding on the
// worker; the running balance, the formats and the grid on the GUI thread) and its paint.
void BM_ShowToPaint(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QEventLoop loop;
        QObject::connect(tab, &StatementTab::yuklendi, &loop, &QEventLoop::quit);
        tab->sccariekstreShow();
        loop.exec();
        const QPixmap frame = tab->grab();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(frame);
        state.SetIterationTime(ms(t0, t1) / 1000.0);
    }
    if (tab->EKSTRE.recordCount() < kRows) state.SkipWithError("the statement is short");
    state.counters["rows"] = tab->EKSTRE.recordCount();
}

// The client's steps of the same load on the same tab, each timed (ms per load).
void BM_ClientShare(benchmark::State& state) {
    const std::string received = reply();
    double decodeMs = 0, takeMs = 0, balanceMs = 0, paintMs = 0;
    for (auto _ : state) {
        std::string body;
        body.reserve(received.size() + simdjson::SIMDJSON_PADDING);
        body = received;
        const auto t0 = Clock::now();
        kit::WireReader reader(std::move(body), "result");
        auto table = reader.table();
        reader.finish();
        const auto t1 = Clock::now();
        VeriYukle(tab->EKSTRE, std::move(table));
        const auto t2 = Clock::now();
        StatementRules::BakiyeHesapla(tab->EKSTRE);
        OndalikBicimVer(tab->EKSTRE);
        const auto t3 = Clock::now();
        const QPixmap frame = tab->grab();
        const auto t4 = Clock::now();
        benchmark::DoNotOptimize(frame);
        decodeMs += ms(t0, t1);
        takeMs += ms(t1, t2);
        balanceMs += ms(t2, t3);
        paintMs += ms(t3, t4);
        state.SetIterationTime(ms(t0, t4) / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["decode_ms"] = decodeMs / n;
    state.counters["take_ms"] = takeMs / n;
    state.counters["balance_ms"] = balanceMs / n;
    state.counters["paint_ms"] = paintMs / n;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ServerSettings settings;
    settings.databasePath = dir.filePath(QStringLiteral("statement.sqlite"));
    settings.demoParts = 3000;
    settings.demoStatementRows = kRows;
    settings.port = 0;
    settings.webPort = 0;
    server = new AppServer(settings);
    server->start();
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(server->port()));
    {
        kit::Connection connection;
        connection.setHostName(bagc.hostName());
        connection.setPort(bagc.port());
        connection.open();
        auto login = TServerMethods1Client(connection).BuyukGetir(QString::fromLatin1(kWorkstation));
        if (!login) qFatal("no login record for %s", kWorkstation);
        dealer = *login;
    }
    context = std::make_shared<ClientContext>(bagc, dealer, nullptr);
    auto owned = std::make_unique<StatementTab>(context);
    tab = owned.get();
    tab->resize(1600, 700);
    tab->show();
    QApplication::processEvents();

    const auto repeat = [](benchmark::internal::Benchmark* b) {
        BenchRun::medianAndRange(b->Unit(benchmark::kMillisecond)->MinTime(1.0), 7);
    };
    repeat(benchmark::RegisterBenchmark("BM_PlainFetch", BM_PlainFetch)->UseRealTime());
    repeat(benchmark::RegisterBenchmark("BM_ShowToPaint", BM_ShowToPaint)->UseManualTime());
    repeat(benchmark::RegisterBenchmark("BM_ClientShare", BM_ClientShare)->UseManualTime());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    owned.reset();
    context.reset();
    server->stop();
    delete server;
    return 0;
}
