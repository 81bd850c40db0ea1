// A dealer's catalogue search on 1,000,000 parts end to end, for replies of about 100,
// 1,000 and 10,000 rows, side by side in one run:
//   the plain fetch: the same POST with cpp-httplib, the reply body into a std::string,
//   nothing decoded;
//   the server's time: the same call handled in-process (decode, query, encode);
//   the client's share: decoding the reply into a Dataset, loading it into a DataGrid set up
//   like the stock list, and the grid's first paint (grab() at 1600x700).
// The database is the one bench_search generates and keeps under build/.
#include "appserver/AppServer.h"
#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionViewItem>
#include <benchmark/benchmark.h>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <simdjson.h>

namespace {
// Passed to the server as demoParts in main, so the run opens the catalogue at the size the search
// benchmarks were written against.
constexpr int kParts = 1000000;

// Both are set in main before any benchmark runs: the server is started, then the dealer is filled
// from the login call. requestBody reads the dealer, so a request built before that login would
// carry an empty record.
AppServer* server = nullptr;
TSonucBilgisi dealer;

// Search texts a dealer types, with about 100, 1,000 and 10,000 hits in the demo catalogue.
const char* const kTexts[] = {"ROTİL BOSCH OPEL", "ROTİL BOSCH 1.6", "FİLTRESİ OPEL"};

// The search request a dealer sends: the typed text followed by his login record. The same bytes
// serve the HTTP fetch and the in-process call, so both searches are identical.
std::string requestBody(const QString& text) {
    kit::WireWriter request = kit::WireWriter::request(QStringLiteral("TServerMethods1.StokAraGetirKelvar"));
    request.addString(text);
    request.addRecord(&dealer);
    return request.finish();
}

// Takes the body by value so BM_ClientShare can move its padded copy in without copying again.
// Callers holding a const string, such as countRows, pay for a copy here.
std::unique_ptr<kit::Dataset> decode(std::string body) {
    kit::WireReader reader(std::move(body), "result");
    auto table = reader.table();
    reader.finish();
    return table;
}

// Throws on any status other than 200 and includes at most the reply's first 200 characters in the
// message. It is called once, before the timed loop.
std::string replyOf(const std::string& body) {
    auto reply = server->remote().handle(body);
    if (reply.first != 200) throw std::runtime_error("search failed: " + reply.second.substr(0, 200));
    return std::move(reply.second);
}

// The third argument is handed straight to the GridColumn constructor. Only visibility is set
// after construction, and the kind defaults to plain text.
kit::GridColumn column(const char* field, const char* caption, int tag, bool visible,
                       kit::GridColumn::Kind kind = kit::GridColumn::Kind::Text) {
    kit::GridColumn c(QString::fromLatin1(field), QString::fromUtf8(caption), tag, kind);
    c.visible = visible;
    return c;
}

QIcon icon(const char* name) {
    return QIcon(QStringLiteral(":/kelvar/%1.svg").arg(QLatin1String(name)));
}

// The warehouse state columns map the reply's text values VAR, YOK and KRİTİK SEVİYE to icons. The
// "Merkez" column below maps the integers 0 and 1 instead.
kit::GridColumn stockState(const char* field, const char* caption) {
    kit::GridColumn c = column(field, caption, 1, true, kit::GridColumn::Kind::IconByValue);
    c.icons = {{QStringLiteral("VAR"), QStringLiteral("VAR"), icon("durum_var")},
               {QStringLiteral("YOK"), QStringLiteral("YOK"), icon("durum_yok")},
               {QStringLiteral("KRİTİK SEVİYE"), QStringLiteral("KRİTİK SEVİYE"), icon("durum_kritik")}};
    return c;
}

// The stock list's columns as the client sets them up: kinds, weights, visibility, icons,
// the price cell drawn by hand, a count in the footer.
std::unique_ptr<kit::DataGrid> stockGrid() {
    auto grid = std::make_unique<kit::DataGrid>();
    using Kind = kit::GridColumn::Kind;
    kit::GridColumn merkez = column("DURUM", "Merkez", 1, true, Kind::IconByValue);
    merkez.icons = {{0, QStringLiteral("Yok"), icon("durum_yok")},
                    {1, QStringLiteral("Var"), icon("durum_var")}};
    kit::GridColumn resim = column("RESIM", "Resim", 1, true, Kind::IconByValue);
    resim.icons = {{1, QStringLiteral("Var"), icon("resim")}};
    kit::GridColumn indirim = column("INDIRIMYAZI", "İndirim Oran", 2, true);
    indirim.alignment = Qt::AlignCenter;
    kit::GridColumn fiyat = column("FIYATBILGISI", "Fiyat Bilgisi", 2, true, Kind::Custom);
    kit::DataGrid* g = grid.get();
    // The column is looked up by name at every painted cell, so the painter follows whatever
    // dataset is set at paint time. If the reply has no KDVDAHIL field, the cell is filled white
    // and left without text.
    fiyat.painter = [g](QPainter& painter, const QStyleOptionViewItem& option, int row) {
        const kit::Column* c = g->dataset()->findField(QStringLiteral("KDVDAHIL"));
        painter.fillRect(option.rect, Qt::white);
        painter.drawText(option.rect.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                         c ? c->displayText(row) : QString());
    };
    grid->setColumns({merkez, stockState("TOLVARDURUM", "Depo1"), stockState("KESMIRDURUM", "Depo2"),
                      stockState("ZEMTARSTOKDURUM", "Depo3"), stockState("FIRDALDURUM", "Depo4"),
                      column("OEM1", "Oem1", 2, false, Kind::WrappedText),
                      column("BARKOD", "Barkod", 2, true, Kind::WrappedText),
                      column("ADI", "Açıklama", 3, true, Kind::WrappedText),
                      column("STOK_STOKNO", "", 1, false), resim, column("MARKA", "Marka", 2, true),
                      column("MODEL", "Model", 2, true), column("OZELKOD", "Özel Kod", 2, true), indirim,
                      column("NETFIYAT", "Net Fiyatı", 2, false),
                      column("KDVDAHIL", "KDV Dahil Fiyat", 3, true), fiyat});
    // The footer counts the OEM1 column, even though that column is hidden.
    grid->setSummaries({{QStringLiteral("OEM1"), kit::GridRows::Summary::Count}});
    grid->setHeaderHeight(40);
    grid->setRowSelect(true);
    // Sizing, showing and processing pending events here lets the first timed grab() paint a
    // laid-out widget. It also gives applyWeightedWidths a real width to share out.
    grid->resize(1600, 700);
    grid->show();
    QApplication::processEvents();
    return grid;
}

// Decodes the reply once more after the loop, outside any timing, to report its row count.
// reply_kB uses 1,000-byte units, so a 250,000-byte reply reports 250.
void countRows(benchmark::State& state, const std::string& reply) {
    state.counters["rows"] = double(decode(reply)->recordCount());
    state.counters["reply_kB"] = double(reply.size()) / 1000.0;
}

// The client keeps one connection alive across iterations, so each POST after the first reuses it.
// Only the last body is kept, and it is used for the counters. A failed fetch stops the loop
// instead of timing further errors.
void BM_PlainFetch(benchmark::State& state, const char* text) {
    const std::string body = requestBody(QString::fromUtf8(text));
    httplib::Client client("127.0.0.1", server->port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::string reply;
    for (auto _ : state) {
        auto result = client.Post("/datasnap/call", body, "application/json");
        if (!result || result->status != 200) {
            state.SkipWithError("fetch failed");
            break;
        }
        reply = std::move(result->body);
    }
    countRows(state, reply);
}

// Calls the handler directly on this thread, with no HTTP in between, so the time is the server's
// decode, query and encode alone.
void BM_ServerTime(benchmark::State& state, const char* text) {
    const std::string body = requestBody(QString::fromUtf8(text));
    for (auto _ : state) {
        auto reply = server->remote().handle(body);
        if (reply.first != 200) state.SkipWithError("search failed");
        benchmark::DoNotOptimize(reply);
    }
}

// Timed by hand: the copy standing for the received reply and freeing the last table stay
// outside. Decode, load and paint are also reported apart (ms per search).
void BM_ClientShare(benchmark::State& state, const char* text) {
    const std::string reply = replyOf(requestBody(QString::fromUtf8(text)));
    auto grid = stockGrid();
    std::unique_ptr<kit::Dataset> table;
    double decodeMs = 0;
    double loadMs = 0;
    double paintMs = 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        // The grid lets go of the previous table before that table is freed, so it never points at
        // a deleted dataset. Both steps happen before t0, which keeps the freeing out of the time.
        grid->setDataset(nullptr);
        table.reset();
        // Reserving before assigning gives the copy room for simdjson's padding, as a received
        // reply has. The copy itself also happens before t0.
        std::string body;
        body.reserve(reply.size() + simdjson::SIMDJSON_PADDING);
        body = reply;
        const auto t0 = Clock::now();
        table = decode(std::move(body));
        const auto t1 = Clock::now();
        grid->setDataset(table.get());
        // Columns are fitted again on every load, so the time includes the width pass the stock
        // list runs after taking new rows.
        grid->applyWeightedWidths(grid->width());
        const auto t2 = Clock::now();
        const QPixmap frame = grid->grab();
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(frame);
        decodeMs += ms(t0, t1);
        loadMs += ms(t1, t2);
        paintMs += ms(t2, t3);
        // Manual time is given in seconds, so for example 12.5 ms becomes 0.0125.
        state.SetIterationTime(ms(t0, t3) / 1000.0);
    }
    // Per-step sums are divided by the iteration count to give ms per search. For example, 40
    // iterations with 80 ms of decoding in total report decode_ms = 2.
    const double n = double(state.iterations());
    state.counters["decode_ms"] = decodeMs / n;
    state.counters["load_ms"] = loadMs / n;
    state.counters["paint_ms"] = paintMs / n;
    // Compares the last table loaded against the rows the grid shows.
    if (grid->rows()->rowCount() != table->recordCount()) state.SkipWithError("grid shows the wrong rows");
    countRows(state, reply);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ServerSettings settings;
    settings.databasePath =
        qEnvironmentVariable("KELVAR_SEARCH_DB", QStringLiteral("build/bench-search-1m.sqlite"));
    settings.demoParts = kParts;
    // Port 0 is passed for both servers, and the benchmarks read the port back through
    // server->port() rather than assuming a fixed number.
    settings.port = 0;
    settings.webPort = 0;
    settings.searchRows = 20000; // the large replies this measures go past the default limit
    server = new AppServer(settings);
    std::fprintf(stderr, "database %s (generated on first use, a few minutes)\n",
                 qPrintable(settings.databasePath));
    // The server must be running before the login below, because the login goes over a real
    // connection.
    server->start();
    {
        // The connection is scoped so it closes before the benchmarks start. Without the dealer's
        // record every search would be built incomplete, so a missing login aborts the run.
        kit::Connection connection;
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(QString::number(server->port()));
        connection.open();
        auto login = TServerMethods1Client(connection).BuyukGetir(QStringLiteral("DEMO-BAYI-1"));
        if (!login) qFatal("no login record for DEMO-BAYI-1");
        dealer = *login;
    }
    // Only a warning is printed: the grid still paints, just without its icons.
    if (!QFile::exists(QStringLiteral(":/kelvar/durum_var.svg")))
        std::fprintf(stderr, "stock icons not linked\n");
    for (const char* text : kTexts) {
        // Each text registers its own set of three benchmarks, named for example
        // "BM_ClientShare/FİLTRESİ OPEL".
        const std::string name = std::string("/") + text;
        benchmark::RegisterBenchmark(("BM_PlainFetch" + name).c_str(), BM_PlainFetch, text)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0)
            ->UseRealTime(); // the waiting is on the server's threads
        // Left on the default CPU time, since the whole call runs on the benchmark's own thread.
        benchmark::RegisterBenchmark(("BM_ServerTime" + name).c_str(), BM_ServerTime, text)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("BM_ClientShare" + name).c_str(), BM_ClientShare, text)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stopped only after every benchmark has finished, because BM_PlainFetch needs the listening
    // server until then.
    server->stop();
    return 0;
}
