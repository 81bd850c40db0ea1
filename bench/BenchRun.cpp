/*
 * Sets each benchmark to report only its aggregates over the repetitions, with min and max added.
 * It then runs all benchmarks with random interleaving switched on.
 */
#include "BenchRun.h"

#include <algorithm>
#include <vector>

void BenchRun::medianAndRange(benchmark::internal::Benchmark* b, int repetitions) {
    b->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

int BenchRun::run(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // A writable array, because Initialize takes non-const char pointers. It is appended after the
    // caller's own arguments.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
