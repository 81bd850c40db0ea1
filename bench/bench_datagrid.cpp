// The grid's own work on 100,000 rows, side by side in one run with plain loops: one typed
// character of incremental search against case-insensitive prefix and substring loops over
// the same names held in a QStringList, and the footer sum against one summing loop.
// Sorting by a text and a number column and a column filter are measured for the figures.
#include "BenchRun.h"
#include "kit/data/Dataset.h"
#include "kit/ui/DataGrid.h"

#include <QApplication>
#include <QSet>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int kRows = 100000;

struct Fixture {
    kit::Dataset data;
    std::unique_ptr<kit::DataGrid> grid;
};

// Part codes, names of two to four Turkish words with a number, brands and prices.
Fixture& fixture() {
    // Never freed: a widget must not be destroyed after the application object.
    static Fixture* f = [] {
        auto* out = new Fixture;
        kit::Dataset& d = out->data;
        d.addField(QStringLiteral("BARKOD"), kit::FieldType::String);
        d.addField(QStringLiteral("ADI"), kit::FieldType::String);
        d.addField(QStringLiteral("MARKA"), kit::FieldType::String);
        d.addField(QStringLiteral("FIYAT"), kit::FieldType::Float);
        d.field(3).setDisplayFormat(QStringLiteral("#,###,##0.00"));
        const QStringList words = {
            QStringLiteral("FİLTRE"), QStringLiteral("YAĞ"),      QStringLiteral("HAVA"),
            QStringLiteral("POLEN"),  QStringLiteral("BALATA"),   QStringLiteral("ÖN"),
            QStringLiteral("ARKA"),   QStringLiteral("DİSK"),     QStringLiteral("AMORTİSÖR"),
            QStringLiteral("RULMAN"), QStringLiteral("KAYIŞ"),    QStringLiteral("TRİGER"),
            QStringLiteral("BUJİ"),   QStringLiteral("ŞANZIMAN"), QStringLiteral("DEBRİYAJ"),
            QStringLiteral("SETİ"),   QStringLiteral("CONTA"),    QStringLiteral("SİLİNDİR"),
            QStringLiteral("KAPAK"),  QStringLiteral("RADYATÖR")};
        const QStringList brands = {QStringLiteral("BOSCH"), QStringLiteral("MANN"),  QStringLiteral("FEBİ"),
                                    QStringLiteral("SACHS"), QStringLiteral("VALEO"), QStringLiteral("İTHAL"),
                                    QStringLiteral("YERLİ"), QStringLiteral("ÇELİK")};
        std::mt19937 rng(20261212);
        d.disableControls();
        for (int r = 0; r < kRows; ++r) {
            d.field(0).appendValue(QStringLiteral("KLV-%1").arg(rng() % 1000000, 6, 10, QLatin1Char('0')));
            QString name;
            for (int w = 0, n = 2 + int(rng() % 3); w < n; ++w)
                name += words[int(rng() % words.size())] + QLatin1Char(' ');
            name += QString::number(rng() % 10000);
            d.field(1).appendValue(name);
            d.field(2).appendValue(brands[int(rng() % brands.size())]);
            d.field(3).appendDouble(double(rng() % 10000000) / 100.0);
        }
        d.commitRows();
        d.enableControls();
        out->grid = std::make_unique<kit::DataGrid>();
        out->grid->setColumns({kit::GridColumn(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 2),
                               kit::GridColumn(QStringLiteral("ADI"), QStringLiteral("Açıklama"), 3),
                               kit::GridColumn(QStringLiteral("MARKA"), QStringLiteral("Marka"), 2),
                               kit::GridColumn(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 2)});
        out->grid->setDataset(&d);
        out->grid->resize(1600, 700);
        return out;
    }();
    return *f;
}

// Typed into the name column, as people type in the upper-case grids. Neither text starts a
// name, so every keystroke below walks every row, as a miss does, on both sides:
//   prefix: "ŞANZIMAN SETİ Z", the head of about one name in 70 (the bytes match up to Z);
//   inside: "MAN SETİ Z", inside those names, at the start of none, and in none whole.
const QString& typedText(int which) {
    static const QString prefix = QStringLiteral("ŞANZIMAN SETİ Z");
    static const QString inside = QStringLiteral("MAN SETİ Z");
    return which == 0 ? prefix : inside;
}

// The names as a list already in memory, in the grid's order, made outside the timing.
const QStringList& names() {
    static const QStringList list = [] {
        const kit::Column& c = fixture().data.field(1);
        QStringList out;
        out.reserve(kRows);
        for (int r = 0; r < kRows; ++r)
            out << c.stringAt(r);
        return out;
    }();
    return list;
}

// One typed character: what DataGrid::typeAhead asks of the rows for the text so far, the
// folded texts already kept from an earlier keystroke.
void BM_KeystrokeGrid(benchmark::State& state) {
    Fixture& f = fixture();
    kit::GridRows* rows = f.grid->rows();
    const int column = rows->columnOf(QStringLiteral("ADI"));
    const QString& typed = typedText(int(state.range(0)));
    // The earlier characters come first, as typing does.
    for (qsizetype n = 1; n < typed.size(); ++n)
        benchmark::DoNotOptimize(rows->findPrefix(column, typed.left(n)));
    for (auto _ : state) {
        const int found = rows->findPrefix(column, typed);
        if (found != -1) state.SkipWithError("unexpected match");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

// The first keystroke after the rows changed, the grid shown with the name column focused:
// the change (a sort cleared) lays the rows out again and drops the folded texts, the grid
// folds the focused column again on the next idle turn, and the keystroke comes after it,
// as a person's does. The idle turn is timed on its own (BM_FoldOnIdle).
void firstKeystroke(benchmark::State& state, bool timeTheIdleTurn) {
    Fixture& f = fixture();
    kit::GridRows* rows = f.grid->rows();
    const int column = rows->columnOf(QStringLiteral("ADI"));
    const QString& typed = typedText(int(state.range(0)));
    f.grid->show();
    f.grid->view()->setCurrentIndex(rows->index(0, column));
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        rows->clearSort(); // the order laid out again: nothing folded is kept
        if (timeTheIdleTurn) {
            state.ResumeTiming();
            QApplication::processEvents(); // the idle turn: the focused column folded
            continue;
        }
        QApplication::processEvents();
        state.ResumeTiming();
        const int found = rows->findPrefix(column, typed);
        if (found != -1) state.SkipWithError("unexpected match");
        benchmark::DoNotOptimize(found);
    }
    f.grid->hide();
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void BM_KeystrokeGridFirst(benchmark::State& state) {
    firstKeystroke(state, false);
}

void BM_FoldOnIdle(benchmark::State& state) {
    firstKeystroke(state, true);
}

// The plain loops over the list: the prefix test (the same question the grid asks) and the
// substring test, both case-insensitive.
template <typename Test>
void loopOverNames(benchmark::State& state, Test test) {
    const QStringList& list = names();
    const QString& typed = typedText(int(state.range(0)));
    for (auto _ : state) {
        int found = -1;
        for (qsizetype r = 0; r < list.size(); ++r) {
            if (test(list[r], typed)) {
                found = int(r);
                break;
            }
        }
        if (found != -1) state.SkipWithError("unexpected match");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void BM_KeystrokeStartsWithLoop(benchmark::State& state) {
    loopOverNames(state, [](const QString& name, const QString& typed) {
        return name.startsWith(typed, Qt::CaseInsensitive);
    });
}

void BM_KeystrokeContainsLoop(benchmark::State& state) {
    loopOverNames(state, [](const QString& name, const QString& typed) {
        return name.contains(typed, Qt::CaseInsensitive);
    });
}

void BM_FooterSum(benchmark::State& state) {
    Fixture& f = fixture();
    const QList<kit::GridRows::Summary> sums = {{QStringLiteral("FIYAT"), kit::GridRows::Summary::Sum}};
    for (auto _ : state) {
        f.grid->setSummaries(sums);
        benchmark::DoNotOptimize(f.grid->summaryText(QStringLiteral("FIYAT")));
    }
    f.grid->setSummaries({});
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void BM_FooterSumPlainLoop(benchmark::State& state) {
    const kit::Column& c = fixture().data.field(3);
    for (auto _ : state) {
        double sum = 0;
        for (int r = 0; r < kRows; ++r)
            if (!c.isNull(r)) sum += c.doubleAt(r);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void sortBy(benchmark::State& state, const QString& field) {
    Fixture& f = fixture();
    bool descending = false;
    for (auto _ : state) {
        // Alternating the order so each sort has work to do.
        f.grid->sortBy(field, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
    }
    f.grid->rows()->clearSort();
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void BM_SortText(benchmark::State& state) {
    sortBy(state, QStringLiteral("ADI"));
}

void BM_SortNumber(benchmark::State& state) {
    sortBy(state, QStringLiteral("FIYAT"));
}

// Three of the eight brands ticked, then the filter removed again (both timed).
void BM_ColumnFilter(benchmark::State& state) {
    Fixture& f = fixture();
    const QSet<QString> ticked = {QStringLiteral("BOSCH"), QStringLiteral("İTHAL"), QStringLiteral("ÇELİK")};
    int shown = 0;
    for (auto _ : state) {
        f.grid->setColumnFilter(QStringLiteral("MARKA"), ticked);
        shown = f.grid->rows()->rowCount();
        f.grid->setColumnFilter(QStringLiteral("MARKA"), {});
    }
    if (shown < kRows / 5 || shown > kRows / 2) state.SkipWithError("filter kept an unlikely share of rows");
    state.counters["shown"] = shown;
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}
} // namespace

void statistics(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(0.5);
    BenchRun::medianAndRange(b);
}

// Arg 0: the prefix text; 1: the text inside the names.
BENCHMARK(BM_KeystrokeGrid)->Apply(statistics)->ArgName("inside")->Arg(0)->Arg(1);
BENCHMARK(BM_KeystrokeStartsWithLoop)->Apply(statistics)->ArgName("inside")->Arg(0)->Arg(1);
BENCHMARK(BM_KeystrokeContainsLoop)->Apply(statistics)->ArgName("inside")->Arg(0)->Arg(1);
BENCHMARK(BM_KeystrokeGridFirst)->Apply(statistics)->ArgName("inside")->Arg(0);
BENCHMARK(BM_FoldOnIdle)->Apply(statistics)->ArgName("inside")->Arg(0);
BENCHMARK(BM_FooterSum)->Apply(statistics);
BENCHMARK(BM_FooterSumPlainLoop)->Apply(statistics);
BENCHMARK(BM_SortText)->Apply(statistics);
BENCHMARK(BM_SortNumber)->Apply(statistics);
BENCHMARK(BM_ColumnFilter)->Apply(statistics);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchRun::run(argc, argv);
}
