// Speed of the settings store's lookups on files whose elements hold many names or values: one key
// with n names and n values, and one section with n keys. A lookup must stay linear in the size of
// the file (Complexity reports the fitted order).

#include "settings/cplexsets.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

QByteArray manyNamesUnderOneKey(int n)
{
    QByteArray key = "<KEY>";
    for (int i = 0; i < n; ++i)
        key += "<NAME>name" + QByteArray::number(i) + "</NAME><VALUE>" + QByteArray::number(i) + "</VALUE>";
    key += "</KEY>";
    return "<INISCHEMA><SECTIONLIST><SECTION><NAME>S</NAME><KEYLIST>" + key
           + "</KEYLIST></SECTION></SECTIONLIST></INISCHEMA>";
}

QByteArray manyKeysInOneSection(int n)
{
    QByteArray keys;
    for (int i = 0; i < n; ++i)
        keys += "<KEY><NAME>key" + QByteArray::number(i) + "</NAME><VALUE>v</VALUE></KEY>";
    return "<INISCHEMA><SECTIONLIST><SECTION><NAME>S</NAME><KEYLIST>" + keys
           + "</KEYLIST></SECTION></SECTIONLIST></INISCHEMA>";
}

std::unique_ptr<Configs::_cPlexsets> storeOn(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Setting.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return nullptr;
    f.close();
    auto store = Configs::CreateObject(Configs::kClassId);
    store->FileName(path.toStdString());
    return store;
}

// A lookup of a name the key does not hold: every value of the key is looked at.
void BM_MissingNameUnderOneKey(benchmark::State &state)
{
    QTemporaryDir dir;
    auto store = storeOn(dir, manyNamesUnderOneKey(int(state.range(0))));
    if (!store) {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetSetting("S", "missing", "d"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MissingNameUnderOneKey)->RangeMultiplier(4)->Range(500, 32000)->Complexity();

// The last key of a long section.
void BM_LastKeyOfOneSection(benchmark::State &state)
{
    QTemporaryDir dir;
    const int n = int(state.range(0));
    auto store = storeOn(dir, manyKeysInOneSection(n));
    if (!store) {
        state.SkipWithError("cannot write the file");
        return;
    }
    const std::string last = "key" + std::to_string(n - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetSetting("S", last, "d"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LastKeyOfOneSection)->RangeMultiplier(4)->Range(500, 32000)->Complexity();

} // namespace

BENCHMARK_MAIN();
