// Loading 100,000 rows into a Dataset, side by side with the same load into a
// QStandardItemModel, for two shapes of row: 40 generated columns, and the stock search's
// 43 columns with the demo catalogue's values (StockRows). The load alone is timed (the
// rows are generated before, the table freed after). Memory is what the allocator hands
// out for the loaded table, in its heap and in blocks it maps outside the heap
// (mallinfo2 uordblks + hblkhd), against the raw size: every cell's UTF-8 text, as a file
// would hold it, without separators.
#include "BenchRun.h"
#include "StockRows.h"
#include "kit/data/Dataset.h"

#include <QGuiApplication>
#include <QStandardItemModel>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

// Rows in every table, and the divisor of each per-row counter and of the rows_per_s rate.
constexpr int kRows = 100000;
using Cell = StockRows::Cell;

// A field's name and type; the name is a Latin-1 literal, turned into a QString with fromLatin1
// when loaded.
struct ColumnShape {
    const char* name;
    kit::FieldType type;
};

// 16 text, 10 float, 2 currency, 6 int32, 2 int64, 2 bool, 2 date-time columns.
std::vector<ColumnShape> columns() {
    // The push order is the column order, 40 in all, and so the order of the cells in every
    // generated row.
    std::vector<ColumnShape> c;
    const char* texts[] = {"STOKKODU", "BARKOD",  "ADI",   "MARKA",      "MODEL",       "FINISHKOD",
                           "OEM1",     "OEM2",    "OEM3",  "OEM4",       "URETICIKODU", "DIGERADI",
                           "ANAGRUP",  "OZELKOD", "BIRIM", "INDIRIMYAZI"};
    for (const char* t : texts)
        c.push_back({t, kit::FieldType::String});
    const char* floats[] = {"FIYAT", "NETFIYAT", "KDVDAHIL", "LISTEFIYAT1", "KAMPFIYAT",
                            "IND1",  "IND2",     "IND3",     "IND4",        "KDV"};
    for (const char* f : floats)
        c.push_back({f, kit::FieldType::Float});
    c.push_back({"TUTAR", kit::FieldType::Currency});
    c.push_back({"BAKIYE", kit::FieldType::Currency});
    const char* ints[] = {"STOK_STOKNO", "MERKEZ", "DEPO1", "DEPO2", "DEPO3", "DEPO4"};
    for (const char* i : ints)
        c.push_back({i, kit::FieldType::Int32});
    c.push_back({"KALAN", kit::FieldType::Int64});
    c.push_back({"ALINANSIPARIS", kit::FieldType::Int64});
    c.push_back({"YENI", kit::FieldType::Bool});
    c.push_back({"K", kit::FieldType::Bool});
    c.push_back({"TARIH", kit::FieldType::DateTime});
    c.push_back({"GUNCELLEME", kit::FieldType::DateTime});
    return c;
}

// shapes starts as the generated columns, and stock() replaces them; rows[r][i] is the cell of
// column shapes[i]; rawBytes sums StockRows::text of every cell.
struct Data {
    std::vector<ColumnShape> shapes = columns();
    std::vector<std::vector<Cell>> rows;
    std::size_t rawBytes = 0;
};

const Data& generated() {
    // Built once on first call, with a fixed seed, so every run and both benchmarks load identical
    // rows; main calls it first so the generation never falls inside a timing.
    static const Data d = [] {
        Data out;
        std::mt19937 rng(20261211);
        const std::vector<std::string> words = {"FİLTRE", "YAĞ",    "HAVA",     "POLEN",     "BALATA",
                                                "ÖN",     "ARKA",   "DİSK",     "AMORTİSÖR", "RULMAN",
                                                "KAYIŞ",  "TRİGER", "BUJİ",     "ŞANZIMAN",  "DEBRİYAJ",
                                                "SETİ",   "CONTA",  "SİLİNDİR", "KAPAK",     "RADYATÖR"};
        auto word = [&] { return words[rng() % words.size()]; };
        auto code = [&](int len) {
            std::string s;
            for (int i = 0; i < len; ++i)
                s.push_back("0123456789ABCDEFGHJKLMNPRSTUVYZ"[rng() % 31]);
            return s;
        };
        out.rows.resize(kRows);
        for (int r = 0; r < kRows; ++r) {
            auto& row = out.rows[std::size_t(r)];
            row.reserve(out.shapes.size());
            for (const auto& shape : out.shapes) {
                Cell c;
                switch (shape.type) {
                case kit::FieldType::String: {
                    const std::string name = shape.name;
                    // ADI and DIGERADI get three words and a 4-character code, INDIRIMYAZI a text
                    // such as "%12 + %3", BIRIM always "ADET"; any other text column is null about
                    // one time in ten, else a code of 6 to 13 characters.
                    if (name == "ADI" || name == "DIGERADI")
                        c = word() + " " + word() + " " + word() + " " + code(4);
                    else if (name == "INDIRIMYAZI")
                        c = std::string("%") + std::to_string(rng() % 40) + " + %" +
                            std::to_string(rng() % 10);
                    else if (name == "BIRIM")
                        c = std::string("ADET");
                    else if (rng() % 10 == 0)
                        c = std::monostate{};
                    else
                        c = code(6 + int(rng() % 8));
                    break;
                }
                case kit::FieldType::Float:
                case kit::FieldType::Currency:
                    // Both kinds hold cents: 0.00 to 99999.99.
                    c = double(rng() % 10000000) / 100.0;
                    break;
                case kit::FieldType::Int32:
                case kit::FieldType::Int64:
                    // Both integer kinds hold 0..99999, as int64 cells.
                    c = std::int64_t(rng() % 100000);
                    break;
                case kit::FieldType::Bool:
                    c = bool(rng() % 2);
                    break;
                // Only DateTime is left: a day number 45000..46999 plus a fraction of a day in
                // whole seconds.
                default:
                    c = 45000.0 + double(rng() % 2000) + double(rng() % 86400) / 86400.0;
                }
                // A null cell adds what StockRows::text gives for it.
                out.rawBytes += StockRows::text(c).size();
                row.push_back(std::move(c));
            }
        }
        return out;
    }();
    return d;
}

// The stock search's rows, in the same form.
const Data& stock() {
    // Data's default shapes are the generated columns, so they are cleared before the stock fields
    // are copied in.
    static const Data d = [] {
        const StockRows rows(kRows);
        Data out;
        out.shapes.clear();
        for (const StockRows::Field& f : StockRows::fields())
            out.shapes.push_back({f.name, f.type});
        out.rows = rows.rows();
        out.rawBytes = rows.rawBytes();
        return out;
    }();
    return d;
}

// The "stock" argument: 0 loads the generated rows, 1 the stock search's rows.
const Data& data(const benchmark::State& state) {
    return state.range(0) == 0 ? generated() : stock();
}

// What the allocator has handed out, mapped blocks included.
std::size_t allocated() {
    // With glibc, uordblks is the bytes in use inside the heap arenas and hblkhd the bytes in
    // blocks mapped with mmap; their sum taken before and after a load gives what the load kept.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

using Clock = std::chrono::steady_clock;

// Fields are added in shape order, so each row's cells line up with them when StockRows::append
// copies the rows in.
void loadDataset(kit::Dataset& ds, const Data& d) {
    for (const auto& shape : d.shapes)
        ds.addField(QString::fromLatin1(shape.name), shape.type);
    ds.reserve(kRows);
    StockRows::append(ds, d.rows);
}

// One QStandardItem per cell; a null cell matches no get_if, so its item stays allocated with no
// data.
void loadItemModel(QStandardItemModel& model, const Data& d) {
    QStringList headers;
    for (const auto& shape : d.shapes)
        headers << QString::fromLatin1(shape.name);
    model.setColumnCount(int(d.shapes.size()));
    model.setHorizontalHeaderLabels(headers);
    for (const auto& row : d.rows) {
        QList<QStandardItem*> items;
        items.reserve(qsizetype(row.size()));
        for (const Cell& cell : row) {
            auto* item = new QStandardItem;
            if (auto* i = std::get_if<std::int64_t>(&cell))
                item->setData(qlonglong(*i), Qt::DisplayRole);
            else if (auto* v = std::get_if<double>(&cell))
                item->setData(*v, Qt::DisplayRole);
            else if (auto* b = std::get_if<bool>(&cell))
                item->setData(*b, Qt::DisplayRole);
            else if (auto* s = std::get_if<std::string>(&cell))
                item->setData(QString::fromStdString(*s), Qt::DisplayRole);
            items.append(item);
        }
        model.appendRow(items);
    }
}

// rows_per_s is kRows per iteration over the manual time; mem_per_raw is the allocator's bytes
// over the text size, e.g. 2.0 when the table takes twice its text.
void reportMemory(benchmark::State& state, std::size_t bytes, const Data& d) {
    state.counters["rows_per_s"] =
        benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["mem_B_per_row"] = double(bytes) / kRows;
    state.counters["raw_B_per_row"] = double(d.rawBytes) / kRows;
    state.counters["mem_per_raw"] = double(bytes) / double(d.rawBytes);
}

// The empty table is made before the first reading, so its own object is left out of bytes; bytes
// keeps only the last iteration's figure.
template <typename Table, typename Load>
void timeLoads(benchmark::State& state, Load load) {
    const Data& d = data(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto table = std::make_unique<Table>();
        const std::size_t before = allocated();
        const auto start = Clock::now();
        load(*table, d);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        bytes = allocated() - before;
        // Freeing here keeps the frees out of both the manual time and the next iteration's
        // before-reading.
        table.reset(); // outside the timing
    }
    reportMemory(state, bytes, d);
}

void BM_DatasetLoad(benchmark::State& state) {
    timeLoads<kit::Dataset>(state, loadDataset);
}

void BM_StandardItemModelLoad(benchmark::State& state) {
    timeLoads<QStandardItemModel>(state, loadItemModel);
}

// Applied to both benchmarks, so each runs once for the generated rows (0) and once for the stock
// rows (1).
void statistics(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->ArgName("stock")->Arg(0)->Arg(1);
    BenchRun::medianAndRange(b, 5);
}

} // namespace

BENCHMARK(BM_DatasetLoad)->Apply(statistics)->MinTime(1.0);
// One load per repetition here, where the Dataset load repeats for at least a second.
BENCHMARK(BM_StandardItemModelLoad)->Apply(statistics)->Iterations(1);

int main(int argc, char** argv) {
    // Set before the application object exists, since the platform plugin is chosen when it is
    // constructed; unlike the other programs, this overrides a value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    generated(); // made once, outside the timings
    stock();
    return BenchRun::run(argc, argv);
}
