// Class-info restore: dictionaries built from the input, near to what the kit saves and far
// from it, handed to the plug-in's own restore through the C API.
#include "FuzzRig.h"

#include <string>
#include <vector>

namespace orvane::fuzz {
namespace {

struct Owned {
    CFTypeRef ref;
    ~Owned() {
        if (ref != nullptr) {
            CFRelease(ref);
        }
    }
};

CFStringRef string(const std::string& text) {
    return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                   CFIndex(text.size()), kCFStringEncodingUTF8, false);
}

// A "data" blob: mostly the saved layout with some fields chosen by the input, else raw bytes.
CFDataRef blob(FuzzedDataProvider& in) {
    std::vector<UInt8> bytes;
    if (in.ConsumeBool()) {
        bytes = in.ConsumeBytes<UInt8>(in.ConsumeIntegralInRange<std::size_t>(0, 200));
    } else {
        const auto word = [&](std::uint32_t w) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                bytes.push_back(UInt8(w >> shift));
            }
        };
        const auto small = [&] {
            return in.ConsumeIntegralInRange<std::uint32_t>(0, 10);
        };
        word(in.ConsumeProbability<float>() < 0.9f ? 0 : small());
        word(in.ConsumeProbability<float>() < 0.9f ? 0 : small());
        const std::uint32_t entries = in.ConsumeIntegralInRange<std::uint32_t>(0, 10);
        word(in.ConsumeBool() ? entries : small());
        for (std::uint32_t k = 0; k < entries; ++k) {
            word(in.ConsumeBool() ? k : small());
            word(in.ConsumeIntegral<std::uint32_t>());
        }
    }
    return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
}

CFNumberRef number(FuzzedDataProvider& in, double likely) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return CFNumberCreate(nullptr, kCFNumberDoubleType, &likely);
    case 1: {
        const auto v = in.ConsumeIntegral<SInt64>();
        return CFNumberCreate(nullptr, kCFNumberSInt64Type, &v);
    }
    case 2: {
        const auto v = in.ConsumeIntegral<SInt32>();
        return CFNumberCreate(nullptr, kCFNumberSInt32Type, &v);
    }
    default: {
        const double v = in.ConsumeFloatingPoint<double>();
        return CFNumberCreate(nullptr, kCFNumberDoubleType, &v);
    }
    }
}

CFPropertyListRef value(FuzzedDataProvider& in, double likely, int depth);

// A dictionary of string keys (short, or as long as the input likes) to any values.
CFDictionaryRef dictionary(FuzzedDataProvider& in, int depth) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
    for (int n = in.ConsumeIntegralInRange(0, 10); n > 0; --n) {
        const Owned key{string(in.ConsumeRandomLengthString(20))};
        const Owned v{value(in, 0, depth + 1)};
        if (key.ref != nullptr && v.ref != nullptr) {
            CFDictionarySetValue(d, key.ref, v.ref);
        }
    }
    return d;
}

CFPropertyListRef value(FuzzedDataProvider& in, double likely, int depth) {
    switch (in.ConsumeIntegralInRange(0, depth > 2 ? 4 : 6)) {
    case 0:
    case 1:
        return number(in, likely);
    case 2:
        return blob(in);
    case 3: {
        const std::size_t length = in.ConsumeBool() ? in.ConsumeIntegralInRange(4090, 4100) : 20;
        return string(in.ConsumeBool() ? std::string(length, 'x')
                                       : in.ConsumeRandomLengthString(length));
    }
    case 4:
        return CFRetain(in.ConsumeBool() ? kCFBooleanTrue : kCFBooleanFalse);
    case 5: {
        const Owned inner{value(in, likely, depth + 1)};
        const void* items[] = {inner.ref};
        return CFArrayCreate(nullptr, items, inner.ref != nullptr ? 1 : 0, &kCFTypeArrayCallBacks);
    }
    default:
        return dictionary(in, depth);
    }
}

// A state: each key the kit saves, present or not, holding the expected value or another.
CFMutableDictionaryRef state(FuzzedDataProvider& in) {
    const struct {
        const char* key;
        double expected;
    } keys[] = {
        {"version", 0},
        {"type", 0x61756678},
        {"subtype", double(subtypeOf(variant))},
        {"manufacturer", double(manufacturerCode)},
        {"data", 0},
        {"name", 0},
        {"render-quality", 64},
        {"element-name", 0},
        {"part", 0},
    };
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
    for (const auto& k : keys) {
        if (in.ConsumeProbability<float>() < 0.2f) {
            continue;
        }
        const Owned key{string(k.key)};
        const Owned v{value(in, k.expected, 0)};
        if (v.ref != nullptr) {
            CFDictionarySetValue(d, key.ref, v.ref);
        }
    }
    return d;
}

} // namespace
} // namespace orvane::fuzz

using namespace orvane;
using namespace orvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    UnitRig rig;
    rig.set(parameter::drive, 20);
    const Observed before(rig);
    QueueProbe probe(rig);
    const Owned restored{state(in)};
    const OSStatus status = rig.restore(restored.ref);
    const Observed after(rig);
    probe.renderPast();
    if (status != noErr) {
        ORVANE_FUZZ_CHECK(after == before);
        ORVANE_FUZZ_CHECK(probe.applied());
        return 0;
    }
    ORVANE_FUZZ_CHECK(after.valid());
    // An accepted state drops queued automation, and it saves again as a state the unit takes.
    ORVANE_FUZZ_CHECK(rig.get(parameter::output) == after.values[parameter::output]);
    const Owned saved{rig.save()};
    ORVANE_FUZZ_CHECK(rig.restore(saved.ref) == noErr);
    return 0;
}
