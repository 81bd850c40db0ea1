#pragma once

#include <benchmark/benchmark.h>

// How our side-by-side benchmarks run: each one repeated, reported as its median with the
// range (min, max) over the repetitions, and the repetitions of all benchmarks interleaved
// in random order, so the shared machine's swings fall on every side alike.
class BenchRun {
public:
    static void medianAndRange(benchmark::internal::Benchmark* b, int repetitions = 7);
    static int run(int argc, char** argv); // Initialize with interleaving, run, Shutdown
};
