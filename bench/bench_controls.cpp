// Speed of the drawn controls' heavy paths: the repaint of an owner-drawn day button (every
// property change and hover step repaints), a chameleon keypad key's redraw, and the window
// shaping's scan and region-file read, which must stay linear in the picture's pixels and the
// file's rectangles.

#include "controls/chameleonbutton.h"
#include "controls/ownerbutton.h"
#include "controls/windowshape.h"

#include "bench/benchsupport.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

namespace {

// A picture of n x n pixels with a white border and a white hole pattern inside: many runs.
QImage holes(int n)
{
    QImage img(n, n, QImage::Format_RGB32);
    img.fill(qRgb(30, 60, 90));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (x < 4 || y < 4 || x >= n - 4 || y >= n - 4 || ((x / 3 + y / 5) % 7 == 0))
                img.setPixel(x, y, qRgb(255, 255, 255));
    return img;
}

void BM_DayButtonRepaint(benchmark::State &state)
{
    halvane::OwnerButtonModel b;
    b.InitNew(QStringLiteral("Mo"), QFont(), 0xFFFFFF);
    b.setButtonStyle(2);
    b.setMode(halvane::OwnerButtonModel::kOption);
    b.Resize(40, 22);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        b.setValue(on); // one repaint each
        benchmark::DoNotOptimize(b.backBuffer().constBits());
    }
}
BENCHMARK(BM_DayButtonRepaint);

void BM_KeypadKeyRedraw(benchmark::State &state)
{
    halvane::ChameleonModel k;
    k.InitNew(QStringLiteral("5"), QFont());
    k.setButtonType(3);
    k.Resize(38, 28);
    int s = 0;
    for (auto _ : state) {
        s = 2 - s;
        k.RenderButton(s, true);
        benchmark::DoNotOptimize(k.image().constBits());
    }
}
BENCHMARK(BM_KeypadKeyRedraw);

void BM_ShapeScan(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QImage img = holes(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::RegionShaper::scan(img, QRect(0, 0, n, n), 0xFFFFFF));
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_ShapeScan)->Arg(64)->Arg(256)->Arg(1024);

void BM_RegionFileRead(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QRegion r = halvane::RegionShaper::scan(holes(n), QRect(0, 0, n, n), 0xFFFFFF);
    const QByteArray bytes = halvane::RegionShaper::regionData(r);
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::RegionShaper::fromRegionData(bytes));
    state.SetItemsProcessed(state.iterations() * r.rectCount());
}
BENCHMARK(BM_RegionFileRead)->Arg(64)->Arg(256)->Arg(1024);

} // namespace

int main(int argc, char **argv)
{
    halvane::bench::preferOffscreen();
    QGuiApplication app(argc, argv); // fonts for the captions
    return halvane::bench::runBenchmarks(argc, argv);
}
