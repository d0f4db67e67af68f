/*
 * Defines the main() for benchmarks that need Qt windows. It selects the offscreen platform before
 * QApplication is created, so no display is needed, then runs the benchmarks, returning 1 without
 * running any when an argument is not recognized.
 */
#pragma once

// main() of a benchmark that needs windows: an offscreen QApplication around the runs.
#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#define VVO_BENCHMARK_MAIN_OFFSCREEN()                          \
    int main(int argc, char** argv)                             \
    {                                                           \
        qputenv("QT_QPA_PLATFORM", "offscreen");                \
        QApplication app(argc, argv);                           \
        benchmark::Initialize(&argc, argv);                     \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) \
            return 1;                                           \
        benchmark::RunSpecifiedBenchmarks();                    \
        benchmark::Shutdown();                                  \
        return 0;                                               \
    }
