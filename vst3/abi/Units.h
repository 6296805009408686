#pragma once

// The edit controller's units and program lists: where hosts find a plug-in's factory presets,
// from the VST 3 ABI's public facts (see Base.h).

#include "vst3/abi/Stream.h"

namespace vst3 {

using UnitID = std::int32_t;
using ProgramListID = std::int32_t;

inline constexpr UnitID noParentUnitId = -1;
inline constexpr ProgramListID noProgramListId = -1;

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    std::int32_t programCount;
};

// Main thread. A unit's programs are chosen through the parameter of its own that is flagged as
// its program change, stepCount one less than the programs.
class IUnitInfo : public FUnknown {
public:
    virtual std::int32_t getUnitCount() = 0;
    virtual tresult getUnitInfo(std::int32_t unitIndex, UnitInfo& info) = 0;
    virtual std::int32_t getProgramListCount() = 0;
    virtual tresult getProgramListInfo(std::int32_t listIndex, ProgramListInfo& info) = 0;
    virtual tresult getProgramName(ProgramListID listId, std::int32_t programIndex,
                                   String128 name) = 0;
    virtual tresult getProgramInfo(ProgramListID listId, std::int32_t programIndex,
                                   const char* attributeId, String128 attributeValue) = 0;
    virtual tresult hasProgramPitchNames(ProgramListID listId, std::int32_t programIndex) = 0;
    virtual tresult getProgramPitchName(ProgramListID listId, std::int32_t programIndex,
                                        std::int16_t midiPitch, String128 name) = 0;
    virtual UnitID getSelectedUnit() = 0;
    virtual tresult selectUnit(UnitID unitId) = 0;
    virtual tresult getUnitByBus(std::int32_t mediaType, std::int32_t direction,
                                 std::int32_t busIndex, std::int32_t channel, UnitID& unitId) = 0;
    virtual tresult setUnitProgramData(std::int32_t listOrUnitId, std::int32_t programIndex,
                                       IBStream* data) = 0;
};
inline constexpr Uid iidIUnitInfo = uid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

} // namespace vst3

#include <cstddef>
static_assert(offsetof(vst3::UnitInfo, name) == 8 &&
              offsetof(vst3::UnitInfo, programListId) == 264 && sizeof(vst3::UnitInfo) == 268);
static_assert(offsetof(vst3::ProgramListInfo, name) == 4 &&
              offsetof(vst3::ProgramListInfo, programCount) == 260 &&
              sizeof(vst3::ProgramListInfo) == 264);
