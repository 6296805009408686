// The engine's process, stereo at 48 kHz, on a second of noise at about -18 dBFS RMS,
// processed block by block as a host would. "ns/frame" is the wall time per stereo frame;
// "x realtime" how many times faster than real time one instance runs.
#include "Workload.h"
#include "tests/VariantUnderTest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace orvane;

constexpr double rate = 48000;
constexpr std::uint32_t signalFrames = 48000;

void processBlocks(benchmark::State& state, const ParameterVector& values) {
    const auto block = static_cast<std::uint32_t>(state.range(0));
    const std::vector<float> left = bench::noise(signalFrames, 1);
    const std::vector<float> right = bench::noise(signalFrames, 2);
    std::vector<float> outLeft(signalFrames);
    std::vector<float> outRight(signalFrames);
    EngineUnderTest engine;
    engine.prepare(rate, values);
    std::uint32_t at = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (at + block > signalFrames) {
            at = 0;
        }
        const float* in[] = {left.data() + at, right.data() + at};
        float* out[] = {outLeft.data() + at, outRight.data() + at};
        engine.process(in, out, block, 2);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
        at += block;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const double frames = double(state.iterations()) * block;
    state.counters["ns/frame"] = elapsed.count() * 1e9 / frames;
    state.counters["x realtime"] = frames / rate / elapsed.count();
}

void fullStrip(benchmark::State& state) {
    processBlocks(state, bench::strip(50, 60));
}
void withoutDriveAndLevel(benchmark::State& state) {
    processBlocks(state, bench::strip(0, 0));
}

BENCHMARK(fullStrip)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(withoutDriveAndLevel)->Arg(16)->Arg(256)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
