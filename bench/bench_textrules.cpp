// Speed of the two text helpers the reply parser calls on every line: splitting a reply into its
// fields and reading each field's numeric value.

#include "link/fieldsplit.h"
#include "model/textrules.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace {

// Eleven comma-separated fields, two of them clock times rather than plain numbers;
// BM_ValEveryField hard-codes that count, so change both together.
const QString kStatusReply = QStringLiteral("11,1,0,12345678,0,3,200,15,00:00,23:59,127");

// Gives a tag plus 40 four-digit numbers, 1000 up to 2443 (1000 + 39 * 37), so a split on commas
// has 41 parts with the tag at index 0.
QString fortyFieldLine()
{
    QStringList fields;
    for (int i = 0; i < 40; ++i)
        fields.append(QString::number(1000 + i * 37));
    return QStringLiteral("A_CDR,") + fields.join(QLatin1Char(','));
}

void BM_SplitStatusReply(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::splitString(kStatusReply));
}
BENCHMARK(BM_SplitStatusReply);

void BM_SplitFortyFields(benchmark::State &state)
{
    const QString line = fortyFieldLine();
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::splitString(line));
}
BENCHMARK(BM_SplitFortyFields);

void BM_ValEveryField(benchmark::State &state)
{
    // Split once ahead of the timed loop, so only the numeric reads are measured.
    const QStringList fields = halvane::splitString(kStatusReply);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 11; ++i)
            sum += halvane::text::val(fields.at(i));
        // Keeps the compiler from dropping the reads as unused work.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ValEveryField);

void BM_ValShapes(benchmark::State &state)
{
    static const QString shapes[] = {
        QStringLiteral("127"),       QStringLiteral("12345678"), QStringLiteral(" -17.25"),
        QStringLiteral("1E3"),       QStringLiteral("&H1F"),     QStringLiteral("00:00"),
        QStringLiteral("GSM"),       QStringLiteral(""),
    };
    const auto &s = shapes[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::text::val(s));
    state.SetLabel(s.toStdString());
}
// DenseRange includes both ends, so 0 to 7 covers the eight shapes; a new shape needs a higher
// upper bound.
BENCHMARK(BM_ValShapes)->DenseRange(0, 7);

void BM_SplitAndReadFortyFields(benchmark::State &state)
{
    const QString line = fortyFieldLine();
    for (auto _ : state) {
        // Split inside the loop, unlike BM_ValEveryField, so each iteration pays for building the
        // list as well as reading it.
        const QStringList fields = halvane::splitString(line);
        double sum = 0;
        // Starts at 1 to pass over the A_CDR tag.
        for (int i = 1; i <= 40; ++i)
            sum += halvane::text::val(fields.at(i));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SplitAndReadFortyFields);

} // namespace

BENCHMARK_MAIN();
