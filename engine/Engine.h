#pragma once

#include "Biquad.h"
#include "Controls.h"
#include "Lanes.h"
#include "Saturation.h"
#include "Transcendental.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

namespace orvane {

struct EngineProbe; // lets the tests read the state

// The whole audio path of the strip: input guard, low cut, Drive, low shelf, bell, high
// shelf, linked compressor, output trim and the output meter. Double precision inside, float
// samples and controls at the edges. Render thread only, apart from the first prepare, which
// the unit's initialisation makes.
template <Equaliser equaliser>
class Engine {
    friend struct EngineProbe;

    ParameterVector target{};
    ParameterVector current{};
    Biquad lowShelf;
    Biquad bell;
    Biquad highShelf;
    std::array<double, 2> lowCutState{};
    std::array<double, 2> drivePrevious{};
    double sampleRate = 48000;
    double lowCutCoefficient = 0;
    double detector = 0;
    double gainReduction = 0;
    double releaseMemory = 0;
    double outputPower = 0;
    double detectorCoefficient = 0;
    double attackCoefficient = 0;
    double fastReleaseCoefficient = 0;
    double slowReleaseCoefficient = 0;
    double memoryCoefficient = 0;
    double meterCoefficient = 0;
    double smoothingCoefficient = 0;
    double driveGain = 1;
    double driveMix = 0;
    double outputGain = 1;
    double threshold = 0;
    double amount = 0;
    double makeup = 0;
    std::int32_t countdown = 0;

public:
    // Clears every state, jumps to the given controls without smoothing and derives all
    // coefficients for the rate (8 kHz to 384 kHz).
    void prepare(double rate, const ParameterVector& values) {
        *this = Engine{};
        sampleRate = rate;
        target = values;
        current = values;
        lowCutCoefficient = onePole(0.002122065907891938);
        detectorCoefficient = onePole(0.012);
        attackCoefficient = onePole(0.009);
        fastReleaseCoefficient = onePole(0.095);
        slowReleaseCoefficient = onePole(0.55);
        memoryCoefficient = onePole(0.25);
        meterCoefficient = onePole(0.12);
        smoothingCoefficient = -std::expm1(-gridSize / (0.012 * sampleRate));
        derive(allControls);
    }

    // Render thread. The controls the engine glides to, read at its next control step and at
    // every one after.
    void setTarget(const ParameterVector& values) { target = values; }

    // Frames the engine processes before it next reads the target; 0 when the next frame
    // processed starts with a control step.
    std::uint32_t framesToControlStep() const { return static_cast<std::uint32_t>(countdown); }

    // The output meter: the mean square of the louder channel, smoothed over 120 ms.
    double meterPower() const { return outputPower; }

    // The compressor's gain reduction in dB; 0 while Level is 0, even as a reduction decays.
    double reductionDb() const { return amount == 0 ? 0.0 : gainReduction; }

    // inputs and outputs hold one pointer per channel (1 or 2); an output may be its input.
    void process(const float* const* inputs, float* const* outputs, std::uint32_t frames,
                 std::uint32_t channels) {
        std::uint32_t n = 0;
        while (n < frames) {
            if (countdown == 0) {
                update();
                countdown = gridSize;
            }
            const std::uint32_t run = std::min(static_cast<std::uint32_t>(countdown), frames - n);
            if (channels == 2) {
                processRun<2>(inputs, outputs, n, run, n + run < frames);
            } else {
                processRun<1>(inputs, outputs, n, run, n + run < frames);
            }
            countdown -= static_cast<std::int32_t>(run);
            n += run;
        }
    }

    // Controls are smoothed, and coefficients derived, once per this many samples.
    static constexpr std::int32_t gridSize = 16;

private:
    // The meter's inputs of the last run not yet taken into outputPower. Within a process call
    // the meter steps along with the next run's first loop, so that its chain from sample to
    // sample overlaps other work; the call's last run steps it at once, so that it is current
    // when the call returns.
    std::array<double, gridSize> meterInput{};
    std::uint32_t meterPending = 0;

    // One step of the control smoothing, then fresh coefficients for what it moved. Deriving
    // is a pure function of `current` and the rate, so a control that did not move keeps
    // exactly the values a recomputation would give; settled controls cost nothing.
    void update() {
        // Settled controls, the usual case, step to themselves: nothing to do. Compared bit
        // for bit, as a step would also turn a -0 into the target's +0.
        if (std::memcmp(current.data(), target.data(), sizeof current) == 0) {
            return;
        }
        unsigned moved = 0;
        for (std::size_t i = 0; i < parameterCount; ++i) {
            const float d = target[i] - current[i];
            const float c = static_cast<float>(current[i] + double(d) * smoothingCoefficient);
            const float next = std::fabs(c - target[i]) < 1e-5f ? target[i] : c;
            if (next != current[i]) {
                moved |= 1u << i;
            }
            current[i] = next;
        }
        derive(moved);
    }

    static constexpr unsigned allControls = (1u << parameterCount) - 1;

    static constexpr unsigned bit(std::uint32_t id) { return 1u << id; }

    double onePole(double seconds) const { return -std::expm1(-1 / (seconds * sampleRate)); }

    void derive(unsigned moved) {
        using namespace parameter;
        if constexpr (equaliser == Equaliser::tilt) {
            if (moved & bit(tone)) {
                const double t = current[tone] * 0.01;
                lowShelf.setLowShelf(sampleRate, 165, -3.1 * t);
                bell.setBell(sampleRate, 370, -0.9 * t);
                highShelf.setHighShelf(sampleRate, 5500, 4.2 * t);
            }
        } else {
            if (moved & bit(bass)) {
                lowShelf.setLowShelf(sampleRate, 120, current[bass]);
            }
            if (equaliser == Equaliser::shelvesAndBell) {
                if (moved & (bit(midFrequency) | bit(midGain))) {
                    bell.setBell(sampleRate, current[midFrequency], current[midGain]);
                }
            } else if (moved & bit(midFrequency)) {
                bell.setBell(sampleRate, current[midFrequency], 0);
            }
            if (moved & bit(treble)) {
                highShelf.setHighShelf(sampleRate, 5500, current[treble]);
            }
        }
        if (moved & bit(drive)) {
            const double v = current[drive] * 0.01;
            driveGain = std::pow(10.0, (v * 25) / 20);
            driveMix = v * (0.6 * v + 0.25);
        }
        if (moved & bit(output)) {
            outputGain = std::pow(10.0, current[output] / 20.0);
        }
        if (moved & bit(level)) {
            const double w = current[level] * 0.01;
            threshold = -8 - 26 * w;
            amount = (1 - 1 / (1 + 4 * w)) * std::min(10 * w, 1.0);
            makeup = 1.5 * w;
        }
    }

    // Non-finite samples become 0, the rest is held to ±64. x holds float samples, so the
    // comparisons come out as they would in float.
    template <class V>
    static V guard(V x) {
        x = lanes::select(lanes::absolute(x) <= std::numeric_limits<double>::max(), x, V{});
        return lanes::minimum(lanes::maximum(x, lanes::splat<V>(-64)), lanes::splat<V>(64));
    }

    template <class V>
    V cutLows(V x, double mix) {
        const V previous = lanes::load<V>(lowCutState);
        V s = previous + (x - previous) * lowCutCoefficient;
        s = lanes::select(lanes::absolute(s) < 1e-25, V{}, s);
        lanes::store(lowCutState, s);
        return x - mix * s;
    }

    // wetScale is driveMix / driveGain, taken once per run: the saturated share scaled back
    // by the pre-gain, as a product rather than a division per sample. previousIntegral holds
    // the antiderivative at the previous pre-gained input: this sample's is the next one's.
    template <class V>
    V saturate(V x, double wetScale, V& previousIntegral) {
        const V u = driveGain * x;
        const V p = lanes::load<V>(drivePrevious);
        lanes::store(drivePrevious, u);
        const V integral = saturation::residueIntegral(u);
        const V step = u - p;
        V q = (integral - previousIntegral) / step;
        previousIntegral = integral;
        // Where two inputs all but meet, the quotient is no good and the curve's own residue
        // at their midpoint stands in; rare enough on programme to be worth a branch.
        const auto close = lanes::absolute(step) < 1e-6;
        if (lanes::any(close)) [[unlikely]] {
            q = lanes::select(close, saturation::residue((p + u) / 2.0), q);
        }
        return x + q * wetScale;
    }

    // Calls work(Pair{}, i) for each two samples i and i + 1 of a run, then work(double{}, i)
    // for the last one if the count is odd.
    template <class Work>
    static void eachPair(std::size_t count, Work work) {
        std::size_t i = 0;
        for (; i + 2 <= count; i += 2) {
            work(lanes::Pair{}, i);
        }
        if (i < count) {
            work(double{}, i);
        }
    }

    // The compressor over one run: the detector's level per sample in (the smoothed power, at
    // least 1e-16), one gain per sample for every channel out. It goes in passes so that the
    // logarithms, then the exponentials, of the whole run are taken at once in vector code, and
    // the arithmetic that does not carry from sample to sample runs two samples an instruction:
    // only the release memory and the reduction go sample by sample.
    void compress(std::span<double> level, std::span<double> gain) {
        const std::size_t count = level.size();
        std::span<double> wanted = level;
        std::array<double, gridSize> memoryTarget;
        // With the compressor off the wanted reduction is 0 whatever the level, so the
        // logarithm can be skipped; the smoothing below still runs, as it must.
        if (amount != 0) {
            orvane_transcendental::log10(level);
            eachPair(count, [&](auto step, std::size_t i) {
                using V = decltype(step);
                const V over = 10 * lanes::get<V>(&level[i]) - threshold;
                const V knee = lanes::maximum(over + 4, V{});
                const V t = amount * lanes::select(over >= 4, over, knee * knee * 0.0625);
                lanes::put(&wanted[i], t);
                lanes::put(&memoryTarget[i], lanes::minimum(t / 9, lanes::splat<V>(1)));
            });
        } else {
            std::fill_n(wanted.begin(), count, 0.0);
            std::fill_n(memoryTarget.begin(), count, 0.0);
        }
        const double releaseSpan = slowReleaseCoefficient - fastReleaseCoefficient;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = wanted[i];
            releaseMemory = releaseMemory + (memoryTarget[i] - releaseMemory) * memoryCoefficient;
            const double coefficient = t > gainReduction
                                           ? attackCoefficient
                                           : fastReleaseCoefficient + releaseSpan * releaseMemory;
            gainReduction = gainReduction + (t - gainReduction) * coefficient;
            gain[i] = gainReduction;
        }
        // Level at 0 bypasses the make-up and any reduction still decaying.
        if (amount != 0) {
            eachPair(count, [&](auto step, std::size_t i) {
                using V = decltype(step);
                lanes::put(&gain[i], (makeup - lanes::get<V>(&gain[i])) / 20);
            });
            orvane_transcendental::exp10(gain);
        } else {
            std::fill_n(gain.begin(), count, 1.0);
        }
    }

    // The meter's steps for its pending inputs from `from` on.
    void settleMeter(std::uint32_t from) {
        for (std::uint32_t i = from; i < meterPending; ++i) {
            outputPower = outputPower + (meterInput[i] - outputPower) * meterCoefficient;
        }
        meterPending = 0;
    }

    // The largest square of the channels' values.
    template <class V>
    static double louderSquare(V v) {
        const V square = v * v;
        double p = 0;
        for (unsigned c = 0; c < sizeof(V) / sizeof(double); ++c) {
            p = std::max(p, lanes::channel(square, c));
        }
        return p;
    }

    // The low cut, the Drive stage and the equaliser over one run, into y, and the shared
    // detector, the louder channel's power smoothed, into level. The detector and the last
    // run's meter go along with the filters so that their chains from sample to sample
    // overlap.
    template <class V, bool driving>
    void filter(const float* const* inputs, std::uint32_t begin, std::uint32_t count,
                std::array<V, gridSize>& y, std::array<double, gridSize>& level) {
        const double wetScale = driveMix / driveGain;
        const double lowCutMix = current[parameter::lowCut];
        V previousIntegral{};
        if constexpr (driving) {
            previousIntegral = saturation::residueIntegral(lanes::load<V>(drivePrevious));
        }
        V x{};
        for (std::uint32_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<V, lanes::Pair>) {
                x = lanes::Pair{inputs[0][begin + i], inputs[1][begin + i]};
            } else {
                x = inputs[0][begin + i];
            }
            x = guard(x);
            x = cutLows(x, lowCutMix);
            if constexpr (driving) {
                y[i] = saturate(x, wetScale, previousIntegral);
            } else {
                y[i] = x;
            }
            if (i < meterPending) {
                outputPower = outputPower + (meterInput[i] - outputPower) * meterCoefficient;
            }
        }
        settleMeter(count);
        // The equaliser in a loop of its own, which leaves the processor registers enough for
        // its state.
        for (std::uint32_t i = 0; i < count; ++i) {
            y[i] = highShelf.process(bell.process(lowShelf.process(y[i])));
            detector = detector + (louderSquare(y[i]) - detector) * detectorCoefficient;
            level[i] = std::max(detector, 1e-16);
        }
        // The stage's memory of its last input, so that it starts right when Drive comes in.
        if constexpr (!driving) {
            lanes::store(drivePrevious, driveGain * x);
        }
    }

    // One run between two grid steps, so every coefficient is constant in it. The stages go
    // as passes over the run rather than sample by sample: the filters, then the compressor,
    // then the output. The arithmetic of every value is the same; the passes only let the
    // processor overlap work of neighbouring samples. Two channels share each instruction
    // of the filters in one Pair. All inputs of the run are read before any output is
    // written, so outputs may be the inputs. deferMeter leaves the run's meter steps to the
    // next run.
    template <unsigned channels>
    void processRun(const float* const* inputs, float* const* outputs, std::uint32_t begin,
                    std::uint32_t count, bool deferMeter) {
        using V = std::conditional_t<channels == 2, lanes::Pair, double>;
        std::array<V, gridSize> y;
        std::array<double, gridSize> level;
        // With no mix the Drive stage adds 0 · q, exactly nothing: the run skips it.
        if (driveMix == 0) {
            filter<V, false>(inputs, begin, count, y, level);
        } else {
            filter<V, true>(inputs, begin, count, y, level);
        }
        std::array<double, gridSize> gain;
        compress(std::span(level.data(), count), std::span(gain.data(), count));
        // Writes sample i of every channel and returns the meter's input: the louder square.
        const auto output = [&](std::uint32_t i) {
            const V o = (outputGain * gain[i]) * y[i];
            double q = 0;
            for (unsigned c = 0; c < channels; ++c) {
                const double oc = lanes::channel(o, c);
                outputs[c][begin + i] = static_cast<float>(oc);
                q = std::max(q, oc * oc);
            }
            return q;
        };
        if (deferMeter) {
            for (std::uint32_t i = 0; i < count; ++i) {
                meterInput[i] = output(i);
            }
            meterPending = count;
        } else {
            for (std::uint32_t i = 0; i < count; ++i) {
                outputPower = outputPower + (output(i) - outputPower) * meterCoefficient;
            }
        }
    }
};

} // namespace orvane
