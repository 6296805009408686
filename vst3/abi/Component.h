#pragma once

// The component: the processing half of an effect, its buses and its state, from the VST 3 ABI's
// public facts (see Base.h).

#include "vst3/abi/Stream.h"

namespace vst3 {

// Media types.
enum : std::int32_t {
    mediaAudio = 0,
    mediaEvent = 1,
};
// Bus directions.
enum : std::int32_t {
    busInput = 0,
    busOutput = 1,
};
// Bus types.
enum : std::int32_t {
    busMain = 0,
    busAux = 1,
};
// BusInfo::flags.
enum : std::uint32_t {
    busDefaultActive = 1u << 0,
    busIsControlVoltage = 1u << 1,
};
// I/O modes (setIoMode).
enum : std::int32_t {
    ioSimple = 0,
    ioAdvanced = 1,
    ioOfflineProcessing = 2,
};

struct BusInfo {
    std::int32_t mediaType;
    std::int32_t direction;
    std::int32_t channelCount;
    String128 name;
    std::int32_t busType;
    std::uint32_t flags;
};

struct RoutingInfo {
    std::int32_t mediaType;
    std::int32_t busIndex;
    std::int32_t channel; // -1 for every channel
};

// Main thread. getControllerClassId writes the 16 bytes of the controller's class; the host
// creates that class from the same factory. setActive(true) comes after setupProcessing and
// before processing starts.
class IComponent : public IPluginBase {
public:
    virtual tresult getControllerClassId(Tuid classId) = 0;
    virtual tresult setIoMode(std::int32_t mode) = 0;
    virtual std::int32_t getBusCount(std::int32_t mediaType, std::int32_t direction) = 0;
    virtual tresult getBusInfo(std::int32_t mediaType, std::int32_t direction, std::int32_t index,
                               BusInfo& info) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& input, RoutingInfo& output) = 0;
    virtual tresult activateBus(std::int32_t mediaType, std::int32_t direction, std::int32_t index,
                                TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
};
inline constexpr Uid iidIComponent = uid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

} // namespace vst3

#include <cstddef>
static_assert(offsetof(vst3::BusInfo, name) == 12 && offsetof(vst3::BusInfo, busType) == 268 &&
              offsetof(vst3::BusInfo, flags) == 272 && sizeof(vst3::BusInfo) == 276);
static_assert(sizeof(vst3::RoutingInfo) == 12);
