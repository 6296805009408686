// Counts every heap allocation in the process while it renders: the render road, automation
// included, must make none. malloc and friends are replaced for the whole test binary, the
// bundle's code included.
#include "UnitRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void note() {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}
} // namespace

extern "C" {
void* malloc(std::size_t size) {
    note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    note();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    note();
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12; // ENOMEM
}
}

namespace orvane::test {
namespace {

using namespace parameter;

TEST(Allocation, RenderingWithAutomationAllocatesNothing) {
    UnitRig rig;
    const Signal input = sine(220, 0.5, 256);
    Signal out(256);
    const float* in[] = {input.data(), input.data()};
    float* to[] = {out.data(), out.data()};
    std::array<AudioUnitParameterEvent, 3> events{};
    events[0].parameter = drive;
    events[0].eventType = kParameterEvent_Ramped;
    events[1].parameter = level;
    events[1].eventType = kParameterEvent_Immediate;
    events[2].parameter = output;
    events[2].eventType = kParameterEvent_Ramped;
    rig.plugin.render(in, to, 256); // anything lazily made on a first call is made now

    counting = true;
    for (int call = 0; call < 4000; ++call) {
        if (call % 8 == 0) {
            events[0].eventValues.ramp = {-30, 700, float(call % 100), float((call + 50) % 100)};
            events[1].eventValues.immediate = {UInt32(call % 300), float(call % 100)};
            events[2].eventValues.ramp = {17, 64, -6, 0};
            AudioUnitScheduleParameters(rig.unit(), events.data(), UInt32(events.size()));
            AudioUnitSetParameter(rig.unit(), lowCut, kAudioUnitScope_Global, 0, float(call % 2),
                                  0);
        }
        rig.plugin.render(in, to, 256);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
} // namespace orvane::test
