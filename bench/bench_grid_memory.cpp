// What a 100,000-row stock search costs the client in memory: the reply received, decoded
// by WireReader into a Dataset, shown and painted in a DataGrid with the stock columns.
// The growth of the process's resident set across that, against the reply's size.
//
// The reply (StockRows, 43 columns) is made by this program and written to a file, then
// each measurement runs in a fresh process of its own (the same program with --child), so
// no measurement inherits another's heap: resident set after the window is up and before
// the reply arrives, then after the grid has painted the rows and the reply's buffers are
// gone. Prints the median and range over the runs, the peak's growth beside it, and how
// much of the growth is the dataset's storage and how much freed memory the allocator keeps.
//   bench_grid_memory [runs]   (default 7)
#include "StockRows.h"
#include "kit/data/Dataset.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"
#include "kit/ui/DataGrid.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int kRows = 100000;

// Resident and peak resident bytes, from /proc/self/status.
std::pair<long long, long long> residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    long long rss = 0, hwm = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stoll(line.substr(6)) * 1024;
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::stoll(line.substr(6)) * 1024;
    }
    return {rss, hwm};
}

int child(int argc, char** argv, const char* path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::DataGrid grid;
    QList<kit::GridColumn> columns;
    for (const StockRows::Field& f : StockRows::fields())
        columns.append(kit::GridColumn(QString::fromLatin1(f.name)));
    grid.setColumns(columns);
    grid.resize(1600, 700);
    grid.show();
    grid.grab(); // the window up and painted once, empty
    QApplication::processEvents();
    const auto [before, peakBefore] = residentBytes();
    const std::size_t freeBefore = mallinfo2().fordblks;

    std::size_t replyBytes = 0;
    std::unique_ptr<kit::Dataset> table;
    {
        std::string body; // as the connection receives it, with room for the parser's padding
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        replyBytes = std::size_t(in.tellg());
        body.reserve(replyBytes + 64);
        body.resize(replyBytes);
        in.seekg(0);
        in.read(body.data(), std::streamsize(replyBytes));
        kit::WireReader reader(std::move(body), "result");
        table = reader.table();
        reader.finish();
    }
    grid.setDataset(table.get());
    grid.grab();
    QApplication::processEvents();
    const auto [after, peakAfter] = residentBytes();
    // Of the growth: the table's own storage, and freed memory the allocator keeps in its heap.
    const long long keptFree = (long long)mallinfo2().fordblks - (long long)freeBefore;
    if (table->recordCount() != kRows) return 1;
    std::printf("%zu %lld %lld %zu %lld\n", replyBytes, after - before, peakAfter - peakBefore,
                table->memoryBytes(), keptFree);
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") return child(argc, argv, argv[2]);
    // A run count, when given; scripts/bench passes Google Benchmark's options to every program.
    const int runs = argc > 1 && std::isdigit(static_cast<unsigned char>(argv[1][0]))
                         ? std::max(5, std::atoi(argv[1]))
                         : 7;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reply.json"));
    {
        kit::Dataset table;
        StockRows(kRows).appendTo(table);
        kit::WireWriter writer = kit::WireWriter::reply();
        writer.addTable(table);
        const std::string body = writer.finish();
        std::ofstream(path.toStdString(), std::ios::binary).write(body.data(), std::streamsize(body.size()));
    }
    std::vector<double> growth, ratio, peak, dataset, keptFree;
    double replyBytes = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess p;
        p.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--child"), path});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed: %s\n", run + 1, p.readAllStandardError().constData());
            return 1;
        }
        std::istringstream line(p.readAllStandardOutput().toStdString());
        long long bytes = 0, grown = 0, peakGrown = 0, tableBytes = 0, freeGrown = 0;
        line >> bytes >> grown >> peakGrown >> tableBytes >> freeGrown;
        dataset.push_back(double(tableBytes) / 1e6);
        keptFree.push_back(double(freeGrown) / 1e6);
        replyBytes = double(bytes);
        growth.push_back(double(grown) / 1e6);
        ratio.push_back(double(grown) / double(bytes));
        peak.push_back(double(peakGrown) / 1e6);
    }
    auto range = [](const std::vector<double>& v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    std::printf("reply: %d rows, %.1f MB\n", kRows, replyBytes / 1e6);
    std::printf("resident growth: median %.1f MB (%.1f-%.1f) over %d runs\n", median(growth),
                range(growth).first, range(growth).second, runs);
    std::printf("growth / reply: median %.2fx (%.2f-%.2f)\n", median(ratio), range(ratio).first,
                range(ratio).second);
    std::printf("peak resident growth: median %.1f MB (%.1f-%.1f)\n", median(peak), range(peak).first,
                range(peak).second);
    std::printf("of the growth: the dataset's storage %.1f MB, freed memory kept in the heap %.1f MB\n",
                median(dataset), median(keptFree));
    return 0;
}
