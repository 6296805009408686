// What the editor's first draw costs: the static panel and one knob frame rendered at 1x and
// 2x, with the finish images the build made (decoded once, before timing).
#include "editor/Finish.h"
#include "editor/KnobFrame.h"
#include "editor/Layout.h"
#include "editor/StaticPanel.h"
#include "platform/gfx/Bitmap.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;
using namespace orvane::editor;

void staticPanel(benchmark::State& state) {
    finishImages(ORVANE_FINISH_DIR);
    const double scale = static_cast<double>(state.range(0));
    for (auto _ : state) {
        gfx::Bitmap bitmap(panelSize, scale);
        bitmap.draw([] { drawStaticPanel(); });
        benchmark::DoNotOptimize(bitmap.pixel(0, 0));
    }
}
BENCHMARK(staticPanel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void knob(benchmark::State& state) {
    finishImages(ORVANE_FINISH_DIR);
    const double scale = static_cast<double>(state.range(0));
    for (auto _ : state) {
        gfx::Bitmap bitmap(knobImageSize, scale);
        bitmap.draw([] { drawKnob(knobFrameRotation(60)); });
        benchmark::DoNotOptimize(bitmap.pixel(0, 0));
    }
}
BENCHMARK(knob)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
