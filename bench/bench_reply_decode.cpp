// Decoding a table reply of 40 columns, 1,000 and 10,000 rows, four ways side by side in
// one run, every way timed by hand around the same span (the bytes at hand to the result
// built; freeing the result stays outside):
//   simdjson's DOM parse of the same bytes (the limit: parsing without building anything),
//   simdjson On-Demand walking every value, storing nothing (the floor of our approach),
//   our WireReader straight into Dataset columns,
//   QJsonDocument::fromJson, then every cell appended into the same Dataset by its column's
//   type (no QVariant): the lean Qt way.
// The parser is treated the same on every simdjson side: the reader keeps a parser for the
// next reply only while its buffers stay within 8 MiB, so a reply it keeps one for (the
// small one) is decoded warm on every side, and a reply it does not (the large one) is
// decoded with a new parser, allocated inside the timing, on every side.
// Throughput is reply bytes per second.
#include "BenchRun.h"
#include "kit/data/Dataset.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <simdjson.h>
#include <vector>

namespace {

// 14 text, 10 float, 2 currency, 8 int32, 2 int64, 2 bool, 2 date-time columns; 10 % nulls in text.
std::string makeReply(int rows) {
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
    const QStringList words = {QStringLiteral("FİLTRE"), QStringLiteral("YAĞ"),    QStringLiteral("BALATA"),
                               QStringLiteral("ÖN"),     QStringLiteral("ARKA"),   QStringLiteral("ŞANZIMAN"),
                               QStringLiteral("CONTA"),  QStringLiteral("RULMAN"), QStringLiteral("KAYIŞ")};
    table.disableControls();
    for (int r = 0; r < rows; ++r) {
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
}

// The two replies, made once outside the timings: 1,000 rows (0.5 MB) and 10,000 rows (5.1 MB).
const std::string& reply(int rows) {
    static const std::string small = makeReply(1000);
    static const std::string large = makeReply(10000);
    return rows == 1000 ? small : large;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether the reader keeps a parser large enough for this reply between replies.
bool readerKeepsParserFor(const std::string& body) {
    {
        kit::WireReader reader(std::string(body), "result");
        reader.table();
        reader.finish();
    }
    // A kept parser for a reply holds more than five bytes per byte of it (string buffer and index).
    return kit::WireReader::keptParserBytes() > 5 * body.size();
}

// A copy of the reply with room for the parser's padding, as the connection receives it.
std::string received(const std::string& body) {
    std::string copy;
    copy.reserve(body.size() + simdjson::SIMDJSON_PADDING);
    copy = body;
    return copy;
}

void finishCounters(benchmark::State& state, const std::string& body, bool warm) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(body.size()));
    state.counters["warm"] = warm ? 1 : 0;
    state.counters["reply_MB"] = double(body.size()) / 1e6;
}

void BM_SimdjsonDomParse(benchmark::State& state) {
    const std::string& body = reply(int(state.range(0)));
    const bool warm = readerKeepsParserFor(body);
    const simdjson::padded_string padded(body);
    auto kept = std::make_unique<simdjson::dom::parser>();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto parser = warm ? std::move(kept) : std::make_unique<simdjson::dom::parser>();
        simdjson::dom::element root;
        if (parser->parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
        state.SetIterationTime(seconds(start));
        if (warm) kept = std::move(parser);
    }
    finishCounters(state, body, warm);
}

// With a second argument of 1 the parser is kept warm whatever the reply's size: beside the
// same walk with a new parser, what the allocation costs a reply the reader keeps no parser for.
void BM_OnDemandWalkOnly(benchmark::State& state) {
    const std::string& body = reply(int(state.range(0)));
    const bool warm = state.range(1) == 1 || readerKeepsParserFor(body);
    const simdjson::padded_string padded(body);
    auto kept = std::make_unique<simdjson::ondemand::parser>();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto parser = warm ? std::move(kept) : std::make_unique<simdjson::ondemand::parser>();
        auto doc = parser->iterate(padded);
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
        state.SetIterationTime(seconds(start));
        if (warm) kept = std::move(parser);
    }
    finishCounters(state, body, warm);
}

void BM_WireReaderIntoDataset(benchmark::State& state) {
    const std::string& body = reply(int(state.range(0)));
    const int rows = int(state.range(0));
    const bool warm = readerKeepsParserFor(body);
    for (auto _ : state) {
        std::string bytes = received(body);
        const auto start = Clock::now();
        std::unique_ptr<kit::Dataset> table;
        {
            kit::WireReader reader(std::move(bytes), "result");
            table = reader.table();
            reader.finish();
        }
        state.SetIterationTime(seconds(start));
        if (table->recordCount() != rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
    }
    finishCounters(state, body, warm);
    state.counters["kept_parser_MiB"] = double(kit::WireReader::keptParserBytes()) / (1 << 20);
}

// The same Dataset built the lean Qt way: each cell appended by its column's type.
std::unique_ptr<kit::Dataset> decodeWithQJson(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) return nullptr;
    const QJsonObject table = doc.object()
                                  .value(QLatin1String("result"))
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value(QLatin1String("table"))
                                  .toObject();
    auto dataset = std::make_unique<kit::Dataset>();
    for (const QJsonValue& column : table.value(QLatin1String("columns")).toArray()) {
        const QJsonObject c = column.toObject();
        const auto type = kit::fieldTypeFromName(c.value(QLatin1String("type")).toString().toStdString());
        if (!type) return nullptr;
        dataset->addField(c.value(QLatin1String("name")).toString(), *type);
    }
    std::vector<kit::Column*> columns;
    for (int i = 0; i < dataset->fieldCount(); ++i)
        columns.push_back(&dataset->field(i));
    const QJsonArray rows = table.value(QLatin1String("rows")).toArray();
    dataset->reserve(int(rows.size()));
    for (const QJsonValue& row : rows) {
        const QJsonArray cells = row.toArray();
        if (std::size_t(cells.size()) != columns.size()) return nullptr;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QJsonValue cell = cells.at(i);
            kit::Column& column = *columns[std::size_t(i)];
            if (cell.isNull()) {
                column.appendNull();
                continue;
            }
            switch (column.type()) {
            case kit::FieldType::String: {
                const QByteArray utf8 = cell.toString().toUtf8();
                column.appendBytes(std::string_view(utf8.constData(), std::size_t(utf8.size())));
                break;
            }
            case kit::FieldType::Int32:
            case kit::FieldType::Int64:
                column.appendInt(cell.toInteger());
                break;
            case kit::FieldType::Bool:
                column.appendBool(cell.toBool());
                break;
            default:
                column.appendDouble(cell.toDouble());
                break;
            }
        }
    }
    dataset->commitRows();
    return dataset;
}

void BM_QJsonDocumentTyped(benchmark::State& state) {
    const std::string& body = reply(int(state.range(0)));
    const int rows = int(state.range(0));
    const QByteArray bytes = QByteArray::fromStdString(body);
    for (auto _ : state) {
        const auto start = Clock::now();
        std::unique_ptr<kit::Dataset> dataset = decodeWithQJson(bytes);
        state.SetIterationTime(seconds(start));
        if (!dataset || dataset->recordCount() != rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(dataset);
    }
    finishCounters(state, body, false);
}

void statistics(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
    BenchRun::medianAndRange(b);
}

} // namespace

BENCHMARK(BM_SimdjsonDomParse)->Apply(statistics)->ArgName("rows")->Arg(1000)->Arg(10000);
BENCHMARK(BM_OnDemandWalkOnly)
    ->Apply(statistics)
    ->ArgNames({"rows", "kept"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1});
BENCHMARK(BM_WireReaderIntoDataset)->Apply(statistics)->ArgName("rows")->Arg(1000)->Arg(10000);
BENCHMARK(BM_QJsonDocumentTyped)->Apply(statistics)->ArgName("rows")->Arg(1000)->Arg(10000);

int main(int argc, char** argv) {
    reply(1000); // made once, outside the timings
    reply(10000);
    return BenchRun::run(argc, argv);
}
