// OrvaneThree rendered through AudioUnitRender against established LV2 peers loaded with lilv,
// side by side in one run: the same pink-ish noise (stereo, 48 kHz, -18 dBFS RMS), blocks of
// 256 frames, every stage set to work. Each case renders the whole signal once per round; the
// rounds interleave all cases, so a busy moment of the machine spoils one round of every case
// rather than one case, and each case keeps its best round.
//   peers_bench [seconds of signal, default 60] [rounds, default 5] [only peers naming this]
#include "Lv2Plugin.h"
#include "PeerSettings.h"
#include "bench/Workload.h"
#include "host/Plugin.h"
#include "tests/VariantUnderTest.h"
#include "variants/Component.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Under callgrind each case's rendering is counted on its own: the counters are zeroed before a
// case renders and dumped, under the case's name, right after, so the counts hold the render
// alone (valgrind --tool=callgrind --collect-atstart=yes bench/peers_bench 2 1, then
// callgrind_annotate on each dump). Outside valgrind the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif

namespace {

using namespace orvane;

constexpr double rate = 48000;
constexpr std::uint32_t block = 256;
constexpr std::uint32_t smallBlock = 16;

// A render of frames [at, at + frames) of the signal into the same frames of the output.
using Render = std::function<void(std::size_t at, std::uint32_t frames)>;

struct Case {
    std::string name;
    std::uint32_t block;
    Render render;
    std::function<double()> reductionDb; // what the case's compressor reports, if it has one
    double best = 1e300;                 // ns per frame
    double levelDb = 0;                  // output RMS over input RMS
    double reduction = NAN;
};

// Plug-ins run one after the other through two stereo scratch buffers.
class Chain {
public:
    Chain(bench::Lv2World& world, const std::vector<bench::PeerStage>& stages) {
        for (const bench::PeerStage& s : stages) {
            plugins.push_back(std::make_unique<bench::Lv2Plugin>(world, s.uri, rate, s.settings));
        }
        for (auto& b : scratch) {
            b.resize(block);
        }
    }

    void run(const float* const* in, float* const* out, std::uint32_t frames) {
        const float* from[] = {in[0], in[1]};
        for (std::size_t k = 0; k < plugins.size(); ++k) {
            const bool last = k + 1 == plugins.size();
            std::array<float*, 2> to{out[0], out[1]};
            if (!last) {
                to = {scratch[2 * (k % 2)].data(), scratch[2 * (k % 2) + 1].data()};
            }
            plugins[k]->run(from, to.data(), frames);
            from[0] = to[0];
            from[1] = to[1];
        }
    }

    bench::Lv2Plugin& stage(std::size_t k) { return *plugins[k]; }
    std::size_t size() const { return plugins.size(); }

private:
    std::vector<std::unique_ptr<bench::Lv2Plugin>> plugins;
    std::array<std::vector<float>, 4> scratch;
};

// The unit as a host drives it, at the benchmark's settings from the first sample on.
std::unique_ptr<host::Plugin> orvaneUnit(unsigned channels, std::uint32_t maxFrames) {
    auto plugin = std::make_unique<host::Plugin>(host::findComponent(std::string(variant.name)));
    plugin->setFormat(rate, channels);
    plugin->setMaximumFrames(maxFrames);
    plugin->initialize();
    const ParameterVector values = bench::strip();
    for (AudioUnitParameterID id : variant.exposed) {
        AudioUnitSetParameter(plugin->unit(), id, kAudioUnitScope_Global, 0, values[id], 0);
    }
    AudioUnitReset(plugin->unit(), kAudioUnitScope_Global, 0);
    return plugin;
}

double orvaneReduction(const host::Plugin& plugin) {
    std::array<float, 2> meters{};
    UInt32 size = sizeof meters;
    AudioUnitGetProperty(plugin.unit(), meterProperty, kAudioUnitScope_Global, 0, meters.data(),
                         &size);
    return meters[1];
}

double rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) {
        sum += double(v) * v;
    }
    return std::sqrt(sum / double(x.size()));
}

} // namespace

int main(int argc, char** argv) {
    setenv("AUDIO_COMPONENT_PATH", ORVANE_BUNDLE_DIR, 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string only = argc > 3 ? argv[3] : "";
    const auto frames = std::size_t(seconds * rate) / block * block;
    if (frames == 0 || rounds < 1) {
        std::fprintf(stderr, "usage: peers_bench [seconds] [rounds] [only peers naming this]\n");
        return 2;
    }
    const std::vector<float> left = bench::pinkNoise(frames, 1);
    const std::vector<float> right = bench::pinkNoise(frames, 2);
    std::vector<float> outLeft(frames);
    std::vector<float> outRight(frames);
    const auto stereo = [&](std::size_t at, auto&& process) {
        const float* in[] = {left.data() + at, right.data() + at};
        float* out[] = {outLeft.data() + at, outRight.data() + at};
        process(in, out);
    };

    std::vector<Case> cases;
    auto unit = orvaneUnit(2, block);
    auto small = orvaneUnit(2, smallBlock);
    auto ramped = orvaneUnit(2, block);
    auto mono = orvaneUnit(1, block);
    const auto renderWith = [&](host::Plugin& plugin) {
        return [&](std::size_t at, std::uint32_t n) {
            stereo(at,
                   [&](const float* const* in, float* const* out) { plugin.render(in, out, n); });
        };
    };
    cases.push_back({"Orvane, stereo", block, renderWith(*unit), [&] {
                         return orvaneReduction(*unit);
                     }});
    cases.push_back({"Orvane, stereo", smallBlock, renderWith(*small), [&] {
                         return orvaneReduction(*small);
                     }});
    AudioUnitParameterEvent ramp{};
    ramp.parameter = parameter::drive;
    ramp.eventType = kParameterEvent_Ramped;
    bool up = true;
    cases.push_back({"Orvane, stereo, Drive ramp in every block", block,
                     [&](std::size_t at, std::uint32_t n) {
                         ramp.eventValues.ramp = {0, n, up ? 40.0f : 60.0f, up ? 60.0f : 40.0f};
                         up = !up;
                         AudioUnitScheduleParameters(ramped->unit(), &ramp, 1);
                         renderWith (*ramped)(at, n);
                     },
                     [&] {
                         return orvaneReduction(*ramped);
                     }});
    cases.push_back({"Orvane, mono (ns per mono frame)", block,
                     [&](std::size_t at, std::uint32_t n) {
                         const float* in[] = {left.data() + at};
                         float* out[] = {outLeft.data() + at};
                         mono->render(in, out, n);
                     },
                     [&] {
                         return orvaneReduction(*mono);
                     }});

    bench::Lv2World world(rate, block);
    std::vector<std::unique_ptr<Chain>> chains;
    for (const bench::Peer& peer : bench::peers()) {
        if (std::string(peer.name).find(only) == std::string::npos) {
            continue;
        }
        try {
            chains.push_back(std::make_unique<Chain>(world, peer.stages));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "skipping %s: %s\n", peer.name, e.what());
            continue;
        }
        Chain& chain = *chains.back();
        std::function<double()> reduction;
        if (peer.reduction) {
            reduction = [&chain, read = peer.reduction] {
                return read(chain.stage(chain.size() - 1));
            };
        }
        cases.push_back({peer.name, block,
                         [&chain, &stereo](std::size_t at, std::uint32_t n) {
                             stereo(at, [&](const float* const* in, float* const* out) {
                                 chain.run(in, out, n);
                             });
                         },
                         reduction});
    }

    const double inputRms = rms(left);
    for (int r = 0; r < rounds; ++r) {
        for (Case& c : cases) {
            const std::string label = c.name + ", block " + std::to_string(c.block);
            const auto start = std::chrono::steady_clock::now();
            CALLGRIND_ZERO_STATS;
            for (std::size_t at = 0; at < frames; at += c.block) {
                c.render(at, c.block);
            }
            CALLGRIND_DUMP_STATS_AT(label.c_str());
            const std::chrono::duration<double, std::nano> took =
                std::chrono::steady_clock::now() - start;
            c.best = std::min(c.best, took.count() / double(frames));
            c.levelDb = 20 * std::log10(rms(outLeft) / inputRms);
            if (c.reductionDb) {
                c.reduction = c.reductionDb();
            }
        }
    }

    std::printf("%.0f s of pink-ish noise, stereo, %g Hz, -18 dBFS RMS; best of %d rounds\n",
                seconds, rate, rounds);
    std::printf("%-46s %6s %9s %9s %9s %9s\n", "", "block", "ns/frame", "x Orvane", "level dB",
                "GR dB");
    const double orvane = cases[0].best;
    for (const Case& c : cases) {
        std::printf("%-46s %6u %9.1f %9.2f %9.2f %9.2f\n", c.name.c_str(), c.block, c.best,
                    c.best / orvane, c.levelDb, c.reduction);
    }
    std::printf("\nOrvane at block %u: %.1f ns per stereo frame\n", block, orvane);
    std::printf("block %u / block %u: %.2f (target 1.2 or less)\n", smallBlock, block,
                cases[1].best / orvane);
    std::printf("ramp through every block / plain: %.2f (target 1.5 or less)\n",
                cases[2].best / orvane);
    std::printf("mono / stereo: %.2f (target 0.7 or less)\n", cases[3].best / orvane);
    for (const Case& c : cases) {
        if (c.name.starts_with("chain")) {
            std::printf("%s / Orvane: %.2f (target 5 or more)\n", c.name.c_str(), c.best / orvane);
        }
    }
    return 0;
}
