// Scheduled parameter events: arbitrary event records and counts, with immediate settings,
// Resets and render calls of any length in between. Two instances take the same calls, except
// that batches the first refuses never reach the second: both must then render the same bits.
#include "FuzzRig.h"

#include <cstring>
#include <vector>

using namespace orvane;
using namespace orvane::fuzz;

namespace {

constexpr UInt32 largestBlock = 4096;

// Event records as the input spells them, most of them aimed at real parameters.
std::vector<AudioUnitParameterEvent> events(FuzzedDataProvider& in) {
    std::vector<AudioUnitParameterEvent> list(in.ConsumeIntegralInRange<std::size_t>(0, 600));
    for (AudioUnitParameterEvent& e : list) {
        if (in.ConsumeBool()) {
            const auto raw = in.ConsumeBytes<std::uint8_t>(sizeof e);
            e = {};
            if (!raw.empty()) {
                std::memcpy(&e, raw.data(), raw.size());
            }
            continue;
        }
        e = {};
        e.parameter = in.ConsumeIntegralInRange<AudioUnitParameterID>(0, 9);
        if (in.ConsumeBool()) {
            e.eventType = kParameterEvent_Immediate;
            e.eventValues.immediate = {in.ConsumeIntegralInRange<UInt32>(0, 3 * largestBlock),
                                       in.ConsumeFloatingPoint<float>()};
        } else {
            e.eventType = kParameterEvent_Ramped;
            e.eventValues.ramp = {
                in.ConsumeIntegralInRange<SInt32>(-3 * SInt32(largestBlock), 3 * largestBlock),
                in.ConsumeIntegralInRange<UInt32>(0, 3 * largestBlock),
                in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
        }
    }
    return list;
}

bool allowed(OSStatus s) {
    return s == noErr || s == kAudioUnitErr_InvalidParameter ||
           s == kAudioUnitErr_InvalidParameterValue || s == kAudioUnitErr_CannotDoInCurrentContext;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    UnitRig first;
    UnitRig second;
    const test::Signal input = test::sine(330, 0.5, largestBlock);
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: {
            const auto list = events(in);
            const auto count = in.ConsumeBool()
                                   ? UInt32(list.size())
                                   : in.ConsumeIntegralInRange<UInt32>(0, UInt32(list.size()));
            const AudioUnitParameterEvent* pointer =
                in.ConsumeProbability<float>() < 0.05f ? nullptr : list.data();
            const OSStatus s = AudioUnitScheduleParameters(first.unit(), pointer, count);
            ORVANE_FUZZ_CHECK(allowed(s));
            // A full ring drops everything queued, which the second must do too.
            if (s == noErr || s == kAudioUnitErr_CannotDoInCurrentContext) {
                ORVANE_FUZZ_CHECK(AudioUnitScheduleParameters(second.unit(), pointer, count) == s);
            }
            break;
        }
        case 1: {
            const auto id = in.ConsumeIntegralInRange<AudioUnitParameterID>(0, 9);
            const auto value = in.ConsumeFloatingPoint<float>();
            const auto offset =
                in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<UInt32>(0, 3 * largestBlock);
            const OSStatus s = first.set(id, value, offset);
            ORVANE_FUZZ_CHECK(allowed(s));
            if (s == noErr || s == kAudioUnitErr_CannotDoInCurrentContext) {
                ORVANE_FUZZ_CHECK(second.set(id, value, offset) == s);
            }
            break;
        }
        case 2:
            ORVANE_FUZZ_CHECK(AudioUnitReset(first.unit(), kAudioUnitScope_Global, 0) == noErr);
            ORVANE_FUZZ_CHECK(AudioUnitReset(second.unit(), kAudioUnitScope_Global, 0) == noErr);
            break;
        default: {
            const auto frames = in.ConsumeIntegralInRange<UInt32>(0, largestBlock);
            const test::Signal part(input.begin(), input.begin() + frames);
            const test::Signal a = first.render(part, largestBlock);
            const test::Signal b = second.render(part, largestBlock);
            ORVANE_FUZZ_CHECK(first.status == noErr && second.status == noErr);
            ORVANE_FUZZ_CHECK(a == b);
            const Observed seen(first);
            ORVANE_FUZZ_CHECK(seen.valid());
            ORVANE_FUZZ_CHECK(Observed(second) == seen);
        }
        }
    }
    return 0;
}
