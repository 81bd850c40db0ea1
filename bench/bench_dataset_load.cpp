// Loading 100k rows x 40 columns into a Dataset, side by side with the same load into a
// QStandardItemModel. Reports rows per second and heap bytes per row against the raw
// UTF-8 size of the data (every cell's text, as a file would hold it).
#include "kit/data/Dataset.h"

#include <QGuiApplication>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kRows = 100000;
using Cell = std::variant<std::monostate, std::int64_t, double, bool, std::string>;

struct ColumnShape {
    const char* name;
    kit::FieldType type;
};

// 16 text, 10 float, 2 currency, 6 int32, 2 int64, 2 bool, 2 date-time columns.
std::vector<ColumnShape> columns() {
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

struct Data {
    std::vector<ColumnShape> shapes = columns();
    std::vector<std::vector<Cell>> rows;
    std::size_t rawBytes = 0;
    std::size_t numericCells = 0;
};

std::string cellText(const Cell& c) {
    if (auto* i = std::get_if<std::int64_t>(&c)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&c)) return QByteArray::number(*d, 'g', 15).toStdString();
    if (auto* b = std::get_if<bool>(&c)) return *b ? "1" : "0";
    if (auto* s = std::get_if<std::string>(&c)) return *s;
    return {};
}

const Data& data() {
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
                    c = double(rng() % 10000000) / 100.0;
                    break;
                case kit::FieldType::Int32:
                case kit::FieldType::Int64:
                    c = std::int64_t(rng() % 100000);
                    break;
                case kit::FieldType::Bool:
                    c = bool(rng() % 2);
                    break;
                default:
                    c = 45000.0 + double(rng() % 2000) + double(rng() % 86400) / 86400.0;
                }
                out.rawBytes += cellText(c).size();
                if (shape.type != kit::FieldType::String && !std::holds_alternative<std::monostate>(c))
                    ++out.numericCells;
                row.push_back(std::move(c));
            }
        }
        return out;
    }();
    return d;
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void loadDataset(kit::Dataset& ds, const Data& d) {
    ds.disableControls();
    for (const auto& shape : d.shapes)
        ds.addField(QString::fromLatin1(shape.name), shape.type);
    ds.reserve(kRows);
    for (const auto& row : d.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            kit::Column& col = ds.field(int(c));
            const Cell& cell = row[c];
            if (auto* i = std::get_if<std::int64_t>(&cell))
                col.appendInt(*i);
            else if (auto* v = std::get_if<double>(&cell))
                col.appendDouble(*v);
            else if (auto* b = std::get_if<bool>(&cell))
                col.appendBool(*b);
            else if (auto* s = std::get_if<std::string>(&cell))
                col.appendBytes(*s);
            else
                col.appendNull();
        }
    }
    ds.commitRows();
    ds.enableControls();
}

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

void reportMemory(benchmark::State& state, std::size_t heapBytes, const Data& d) {
    state.counters["rows_per_s"] =
        benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["heap_B_per_row"] = double(heapBytes) / kRows;
    state.counters["raw_B_per_row"] = double(d.rawBytes) / kRows;
    state.counters["budget_B_per_row"] = (1.3 * double(d.rawBytes) + 8.0 * double(d.numericCells)) / kRows;
}

void BM_DatasetLoad(benchmark::State& state) {
    const Data& d = data();
    std::size_t heap = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        kit::Dataset ds;
        loadDataset(ds, d);
        heap = heapInUse() - before;
        benchmark::DoNotOptimize(ds.recordCount());
    }
    reportMemory(state, heap, d);
}

void BM_StandardItemModelLoad(benchmark::State& state) {
    const Data& d = data();
    std::size_t heap = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        QStandardItemModel model;
        loadItemModel(model, d);
        heap = heapInUse() - before;
        benchmark::DoNotOptimize(model.rowCount());
    }
    reportMemory(state, heap, d);
}

} // namespace

BENCHMARK(BM_DatasetLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StandardItemModelLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    data(); // generate once, outside the timings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
