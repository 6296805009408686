// What the editor's drawing costs, at 1x and 2x, with OrvaneThree's panel (the most knobs and
// ticks):
//   decodeFinish       reading the two finish images from their PNG files, which the panel
//                      does once per process; every other case has them decoded before it starts
//   staticPanel        the static panel picture's first render: a new picture drawn into a
//                      bitmap, its rendering made on the way, no finish region kept resampled
//                      from an earlier one
//   knobFrame          one knob frame drawn, going round all 181 rotations (the layers the
//                      frames share drawn by the first)
//   redraw             one redraw of the panel in the offscreen window with every cache warm,
//                      the unit rendering audio and the 30 Hz poll moving the meters in between
// Run from the build folder: bench/editor_bench; bench/editor_cache_memory prints what the
// editor's caches hold.
#include "EditorSession.h"
#include "editor/Finish.h"
#include "editor/KnobFrame.h"
#include "editor/StaticPanel.h"
#include "platform/gfx/Bitmap.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;
using namespace orvane::editor;

void decodeFinish(benchmark::State& state) {
    for (auto _ : state) {
        const FinishImages images = loadFinishImages(ORVANE_FINISH_DIR);
        benchmark::DoNotOptimize(images.hardware.data());
    }
}
BENCHMARK(decodeFinish)->Unit(benchmark::kMillisecond);

void staticPanel(benchmark::State& state) {
    finishImages(ORVANE_FINISH_DIR);
    const double scale = static_cast<double>(state.range(0));
    const FinishImages& finish = finishImages();
    for (auto _ : state) {
        // A first render: the regions the last one kept are not there yet.
        state.PauseTiming();
        for (const gfx::ImagePiece& piece : finish.hardware) {
            piece.image->discardResampled();
        }
        finish.chassis->discardResampled();
        state.ResumeTiming();
        const auto picture = makeStaticPanel(variant);
        gfx::Bitmap bitmap(panelSize, scale);
        bitmap.draw([&] { picture->draw({0, 0, panelSize.width, panelSize.height}); });
        benchmark::DoNotOptimize(bitmap.pixel(0, 0));
    }
}
BENCHMARK(staticPanel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void knobFrame(benchmark::State& state) {
    finishImages(ORVANE_FINISH_DIR);
    const double scale = static_cast<double>(state.range(0));
    std::uint32_t k = 0;
    for (auto _ : state) {
        gfx::Bitmap bitmap(knobImageSize, scale);
        bitmap.draw([k] { drawKnob(knobFrameRotation(k)); });
        benchmark::DoNotOptimize(bitmap.pixel(0, 0));
        k = (k + 1) % knobFrames;
    }
}
BENCHMARK(knobFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void redraw(benchmark::State& state) {
    finishImages(ORVANE_FINISH_DIR);
    const double scale = static_cast<double>(state.range(0));
    bench::Session session;
    session.window->render(scale);
    for (auto _ : state) {
        state.PauseTiming();
        session.poll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.window->render(scale));
    }
}
BENCHMARK(redraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
