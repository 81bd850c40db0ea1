// Decoding a 10,000-row x 40-column table reply, side by side in one run:
//   simdjson's plain DOM parse of the same bytes (the limit: parsing without building anything),
//   our WireReader straight into Dataset columns,
//   QJsonDocument::fromJson plus a walk of every row and cell into the same Dataset (the
//   usual Qt way).
// Throughput is reply bytes per second.
#include "kit/data/Dataset.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <simdjson.h>
#include <vector>

namespace {

constexpr int kRows = 10000;

// 14 text, 10 float, 2 currency, 8 int32, 2 int64, 2 bool, 2 date-time columns; 10 % nulls in text.
const std::string& reply() {
    static const std::string body = [] {
        kit::Dataset table;
        std::vector<kit::FieldType> types;
        for (int i = 0; i < 14; ++i)
            types.push_back(kit::FieldType::String);
        for (int i = 0; i < 10; ++i)
            types.push_back(kit::FieldType::Float);
        for (int i = 0; i < 2; ++i)
            types.push_back(kit::FieldType::Currency);
        for (int i = 0; i < 8; ++i)
            types.push_back(kit::FieldType::Int32);
        for (int i = 0; i < 2; ++i)
            types.push_back(kit::FieldType::Int64);
        for (int i = 0; i < 2; ++i)
            types.push_back(kit::FieldType::Bool);
        for (int i = 0; i < 2; ++i)
            types.push_back(kit::FieldType::DateTime);
        for (std::size_t i = 0; i < types.size(); ++i)
            table.addField(QStringLiteral("ALAN%1").arg(i), types[i]);
        std::mt19937 random(42);
        const QStringList words = {
            QStringLiteral("FİLTRE"), QStringLiteral("YAĞ"),    QStringLiteral("BALATA"),
            QStringLiteral("ÖN"),     QStringLiteral("ARKA"),   QStringLiteral("ŞANZIMAN"),
            QStringLiteral("CONTA"),  QStringLiteral("RULMAN"), QStringLiteral("KAYIŞ")};
        table.disableControls();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < table.fieldCount(); ++c) {
                kit::Column& col = table.field(c);
                switch (col.type()) {
                case kit::FieldType::String:
                    if (random() % 10 == 0) {
                        col.appendNull();
                    } else {
                        QString text;
                        for (int w = 0, n = 1 + int(random() % 3); w < n; ++w)
                            text += words[int(random() % words.size())] + QLatin1Char(' ');
                        text += QString::number(random() % 100000);
                        col.appendValue(text);
                    }
                    break;
                case kit::FieldType::Float:
                    col.appendDouble(double(random() % 1000000) / 100.0);
                    break;
                case kit::FieldType::Currency:
                    col.appendDouble(double(random() % 10000000) / 100.0);
                    break;
                case kit::FieldType::Int32:
                    col.appendInt(random() % 100000);
                    break;
                case kit::FieldType::Int64:
                    col.appendInt(std::int64_t(random()) * 1000);
                    break;
                case kit::FieldType::Bool:
                    col.appendBool(random() % 2);
                    break;
                default:
                    col.appendDouble(45000.0 + double(random() % 2000) + double(random() % 86400) / 86400.0);
                    break;
                }
            }
        }
        table.commitRows();
        table.enableControls();
        kit::WireWriter writer = kit::WireWriter::reply();
        writer.addTable(table);
        return writer.finish();
    }();
    return body;
}

void BM_SimdjsonDomParse(benchmark::State& state) {
    const simdjson::padded_string padded(reply());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(reply().size()));
}

void BM_OnDemandWalkOnly(benchmark::State& state) {
    const simdjson::padded_string padded(reply());
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        auto doc = parser.iterate(padded);
        double sum = 0;
        std::size_t bytes = 0;
        for (auto row : doc["result"].at(0)["table"]["rows"]) {
            for (auto cell : row) {
                switch (cell.type()) {
                case simdjson::ondemand::json_type::number:
                    sum += double(cell.get_double());
                    break;
                case simdjson::ondemand::json_type::string:
                    bytes += std::string_view(cell.get_string()).size();
                    break;
                default:
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(reply().size()));
}

// Timed by hand around the decode itself: the copy of the reply that stands for receiving
// it, and freeing the table, stay outside (pausing the timer costs more than they do).
void BM_WireReaderIntoDataset(benchmark::State& state) {
    for (auto _ : state) {
        // The reader owns its body, as it does for a received reply, which the connection
        // reads into a buffer with room for the parser's padding.
        std::string body;
        body.reserve(reply().size() + simdjson::SIMDJSON_PADDING);
        body = reply();
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<kit::Dataset> table;
        {
            kit::WireReader reader(std::move(body), "result");
            table = reader.table();
            reader.finish();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (table->recordCount() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(reply().size()));
}

// The same result (a Dataset with the reply's columns) built the usual Qt way.
void BM_QJsonDocumentWalk(benchmark::State& state) {
    const QByteArray bytes = QByteArray::fromStdString(reply());
    for (auto _ : state) {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        const QJsonObject table =
            doc.object()[QLatin1String("result")].toArray()[0].toObject()[QLatin1String("table")].toObject();
        auto dataset = std::make_unique<kit::Dataset>();
        for (const QJsonValue& column : table[QLatin1String("columns")].toArray()) {
            const QJsonObject c = column.toObject();
            dataset->addField(c[QLatin1String("name")].toString(),
                              *kit::fieldTypeFromName(c[QLatin1String("type")].toString().toStdString()));
        }
        for (const QJsonValue& row : table[QLatin1String("rows")].toArray()) {
            int i = 0;
            for (const QJsonValue& cell : row.toArray())
                dataset->field(i++).appendValue(cell.toVariant());
        }
        dataset->commitRows();
        if (dataset->recordCount() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(dataset);
        state.PauseTiming();
        dataset.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(reply().size()));
}

} // namespace

BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OnDemandWalkOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WireReaderIntoDataset)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_QJsonDocumentWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
