// What the benchmark programs share: the offscreen platform for those that show widgets, and the
// body of their main().
#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

namespace halvane::bench {

// Widgets draw on the offscreen platform unless QT_QPA_PLATFORM names another one. Call it before
// the application object is made.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the registered benchmarks, with the application object already made: 1 for an argument the
// benchmark library does not know, else 0.
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace halvane::bench
