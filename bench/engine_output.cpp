// What a change to the engine's arithmetic does to its output. `write` renders a minute (or the
// given seconds) of the benchmarks' pink noise and then of white noise, at their settings, in
// blocks of 256, stereo and mono, and stores the float samples; `compare` counts the samples of
// two such files that differ, and by how many floats at most. Build it against two trees and
// compare what they write:
//   engine_output write FILE [seconds]
//   engine_output compare BEFORE AFTER
#include "Workload.h"
#include "tests/VariantUnderTest.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace orvane;

constexpr double rate = 48000;
constexpr std::uint32_t block = 256;

// The stereo left, stereo right and mono outputs of one signal, one after another.
std::vector<float> render(const std::vector<float>& left, const std::vector<float>& right) {
    const std::size_t frames = left.size();
    std::vector<float> out(3 * frames);
    EngineUnderTest stereo;
    EngineUnderTest mono;
    stereo.prepare(rate, bench::strip());
    mono.prepare(rate, bench::strip());
    for (std::size_t at = 0; at < frames; at += block) {
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(block, frames - at));
        const float* in[] = {left.data() + at, right.data() + at};
        float* to[] = {out.data() + at, out.data() + frames + at};
        stereo.process(in, to, n, 2);
        float* toMono[] = {out.data() + 2 * frames + at};
        mono.process(in, toMono, n, 1);
    }
    return out;
}

int write(const char* file, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    for (const auto& signal : {std::pair{bench::pinkNoise(frames, 1), bench::pinkNoise(frames, 2)},
                               std::pair{bench::noise(frames, 1), bench::noise(frames, 2)}}) {
        const std::vector<float> rendered = render(signal.first, signal.second);
        out.write(reinterpret_cast<const char*>(rendered.data()),
                  static_cast<std::streamsize>(rendered.size() * sizeof(float)));
    }
    if (!out.flush()) {
        std::fprintf(stderr, "engine_output: cannot write %s\n", file);
        return 1;
    }
    return 0;
}

std::vector<float> read(const char* file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// How many floats apart two values are, across zero too.
std::int64_t floatsApart(float a, float b) {
    const auto ordered = [](float v) {
        const auto bits = std::int64_t(std::bit_cast<std::int32_t>(v));
        return bits < 0 ? INT32_MIN - bits : bits;
    };
    return std::abs(ordered(a) - ordered(b));
}

int compare(const char* before, const char* after) {
    const std::vector<float> a = read(before);
    const std::vector<float> b = read(after);
    if (a.empty() || a.size() != b.size()) {
        std::fprintf(stderr, "engine_output: %s and %s do not hold the same render\n", before,
                     after);
        return 1;
    }
    const std::size_t part = a.size() / 6;
    const char* names[] = {"pink, stereo left",  "pink, stereo right",  "pink, mono",
                           "white, stereo left", "white, stereo right", "white, mono"};
    for (std::size_t p = 0; p < 6; ++p) {
        std::size_t differing = 0;
        std::int64_t most = 0;
        for (std::size_t i = p * part; i < (p + 1) * part; ++i) {
            const std::int64_t d = floatsApart(a[i], b[i]);
            differing += d != 0;
            most = std::max(most, d);
        }
        std::printf("%-20s %zu of %zu samples differ, by at most %lld floats\n", names[p],
                    differing, part, static_cast<long long>(most));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "write") == 0) {
        return write(argv[2], argc > 3 ? std::atof(argv[3]) : 60);
    }
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0) {
        return compare(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: engine_output write FILE [seconds]\n"
                         "       engine_output compare BEFORE AFTER\n");
    return 2;
}
