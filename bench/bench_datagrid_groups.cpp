// Grouping 100,000 rows in a shown DataGrid by a seller name with 200 distinct values, side by
// side in one run with ordering the same rows by that name with std::stable_sort (on the
// Turkish collation keys the grid's sort takes, and on plain std::string keys); then
// expanding and collapsing one group of about 500 rows, the view's update and paint included.
#include "kit/data/Dataset.h"
#include "kit/ui/DataGrid.h"

#include <QApplication>
#include <QCollator>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <numeric>
#include <random>
#include <string>

namespace {
constexpr int kRows = 100000;
const QString kField = QStringLiteral("SATICIADI");

// Counts the paints of the grid's rows, so a toggle's figure is known to hold one.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Fixture {
    kit::Dataset data;
    std::unique_ptr<kit::DataGrid> grid;
    PaintCounter painted;
};

// Sales lines: a seller (20 first names x 10 surnames, Turkish letters), a date, an amount
// with the display format of the reports, a document number.
Fixture& fixture() {
    // Never freed: a widget must not be destroyed after the application object.
    static Fixture* f = [] {
        auto* out = new Fixture;
        kit::Dataset& d = out->data;
        d.addField(kField, kit::FieldType::String);
        d.addField(QStringLiteral("TARIH"), kit::FieldType::Date);
        d.addField(QStringLiteral("TUTAR"), kit::FieldType::Float);
        d.addField(QStringLiteral("BELGENO"), kit::FieldType::String);
        d.field(2).setDisplayFormat(QStringLiteral("#,###,##0.00"));
        const QStringList first = {
            QStringLiteral("AHMET"),  QStringLiteral("MEHMET"), QStringLiteral("AYŞE"),
            QStringLiteral("FATMA"),  QStringLiteral("ÇAĞLAR"), QStringLiteral("ŞÜKRÜ"),
            QStringLiteral("İSMAİL"), QStringLiteral("ÖZGÜR"),  QStringLiteral("ÜMİT"),
            QStringLiteral("GÜLŞEN"), QStringLiteral("HÜLYA"),  QStringLiteral("İBRAHİM"),
            QStringLiteral("OĞUZ"),   QStringLiteral("SEVGİ"),  QStringLiteral("ÇİĞDEM"),
            QStringLiteral("IŞIL"),   QStringLiteral("EMİNE"),  QStringLiteral("YUSUF"),
            QStringLiteral("ZEYNEP"), QStringLiteral("KADİR")};
        const QStringList last = {QStringLiteral("YILMAZ"),  QStringLiteral("KAYA"),
                                  QStringLiteral("DEMİR"),   QStringLiteral("ŞAHİN"),
                                  QStringLiteral("ÇELİK"),   QStringLiteral("YILDIZ"),
                                  QStringLiteral("ÖZTÜRK"),  QStringLiteral("AYDIN"),
                                  QStringLiteral("ÖZDEMİR"), QStringLiteral("ARSLAN")};
        std::mt19937 rng(20261212);
        d.disableControls();
        for (int r = 0; r < kRows; ++r) {
            d.field(0).appendValue(first[int(rng() % first.size())] + QLatin1Char(' ') +
                                   last[int(rng() % last.size())]);
            d.field(1).appendDouble(45292.0 + double(rng() % 730));
            d.field(2).appendDouble(double(rng() % 10000000) / 100.0);
            d.field(3).appendValue(QStringLiteral("FT%1").arg(rng() % 1000000, 6, 10, QLatin1Char('0')));
        }
        d.commitRows();
        d.enableControls();
        out->grid = std::make_unique<kit::DataGrid>();
        out->grid->setColumns({kit::GridColumn(kField, QStringLiteral("Satıcı"), 3),
                               kit::GridColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 2),
                               kit::GridColumn(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 2),
                               kit::GridColumn(QStringLiteral("BELGENO"), QStringLiteral("Belge No"), 2)});
        out->grid->setDataset(&d);
        out->grid->resize(1600, 700);
        out->grid->show();
        out->grid->view()->viewport()->installEventFilter(&out->painted);
        QCoreApplication::processEvents();
        return out;
    }();
    return *f;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The grid's grouping, from ungrouped, as setGroupField runs it: the bands over the grid's
// order, the model reset and the view's handling of it (spans included). Not the paint.
void BM_GroupGrid(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.grid->setGroupField({});
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        f.grid->setGroupField(kField);
        state.SetIterationTime(seconds(start));
    }
    if (f.grid->groupCount() != 200) state.SkipWithError("expected 200 groups");
    state.counters["groups"] = f.grid->groupCount();
    f.grid->setGroupField({});
}

// The same until the grouped rows are painted.
void BM_GroupGridToPaint(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.grid->setGroupField({});
        QCoreApplication::processEvents();
        const int paints = f.painted.paints;
        const auto start = Clock::now();
        f.grid->setGroupField(kField);
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds(start));
        if (f.painted.paints == paints) state.SkipWithError("nothing was painted");
    }
    f.grid->setGroupField({});
}

// Baseline: the rows ordered by the field as the grid's sort orders them, with the keys
// taken the same way (a Turkish collation key per row), then std::stable_sort.
void BM_StableSortCollationKeys(benchmark::State& state) {
    const kit::Column& c = fixture().data.field(0);
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(kRows);
        for (int r = 0; r < kRows; ++r)
            keys.push_back(collator.sortKey(c.stringAt(r)));
        std::vector<int> order(kRows);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
        });
        benchmark::DoNotOptimize(order.data());
        state.SetIterationTime(seconds(start));
    }
}

// Baseline: the same with the cells' UTF-8 bytes as std::string keys (byte order, which is
// not the Turkish order: the cheapest ordering by group there is).
void BM_StableSortStdString(benchmark::State& state) {
    const kit::Column& c = fixture().data.field(0);
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<std::string> keys;
        keys.reserve(kRows);
        for (int r = 0; r < kRows; ++r)
            keys.emplace_back(c.bytesAt(r));
        std::vector<int> order(kRows);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
        benchmark::DoNotOptimize(order.data());
        state.SetIterationTime(seconds(start));
    }
}

// One group of about 500 rows expanded or collapsed (state.range(0): 1 expands), scrolled to
// the top of the view so the rows under it are painted again; every other group expanded
// (range(1) == 0: the view holds 100,400 rows) or collapsed (1: a report opened folded).
// Timed: the model's rows inserted or removed, the view's update and the paint.
void BM_ToggleGroup(benchmark::State& state) {
    Fixture& f = fixture();
    const bool expand = state.range(0) != 0;
    const bool folded = state.range(1) != 0;
    f.grid->setGroupField(kField);
    f.grid->setGroupSummaries({{QStringLiteral("TUTAR"), kit::GridRows::Summary::Sum},
                               {QStringLiteral("TARIH"), kit::GridRows::Summary::Count}});
    if (folded) f.grid->collapseAll();
    const int group = 100;
    QTableView* view = f.grid->view();
    for (auto _ : state) {
        f.grid->setGroupExpanded(group, !expand);
        view->scrollTo(f.grid->rows()->index(f.grid->rows()->groupHeaderRow(group), 0),
                       QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        const int paints = f.painted.paints;
        const auto start = Clock::now();
        f.grid->setGroupExpanded(group, expand);
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds(start));
        if (f.painted.paints == paints) state.SkipWithError("nothing was painted");
    }
    state.counters["rows"] = f.grid->rows()->rowCount();
    state.counters["group_rows"] = f.grid->rows()->groupRowCount(group);
    f.grid->setGroupSummaries({});
    f.grid->setGroupField({});
}

void statistics(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}
} // namespace

BENCHMARK(BM_GroupGrid)->Apply(statistics)->MinTime(1.0);
BENCHMARK(BM_StableSortCollationKeys)->Apply(statistics)->MinTime(1.0);
BENCHMARK(BM_StableSortStdString)->Apply(statistics)->MinTime(1.0);
BENCHMARK(BM_GroupGridToPaint)->Apply(statistics)->MinTime(1.0);
BENCHMARK(BM_ToggleGroup)
    ->Apply(statistics)
    ->MinTime(0.5)
    ->ArgNames({"expand", "folded"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1});

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
