// The unit information hosts read a plug-in's factory presets from: one unit, the root, holding
// one program list of the presets, and the program-change parameter that chooses among them.

#include "vst3/Programs.h"
#include "vst3/Utf16.h"
#include "vst3/Vst3Plugin.h"

#include <algorithm>
#include <array>

namespace orvane::vst3plugin {

std::int32_t Plugin::getUnitCount() {
    return 1;
}

vst3::tresult Plugin::getUnitInfo(std::int32_t unitIndex, vst3::UnitInfo& info) {
    if (unitIndex != 0) {
        return vst3::invalidArgument;
    }
    info = {};
    info.id = vst3::rootUnitId;
    info.parentUnitId = vst3::noParentUnitId;
    vst3text::copyUtf16(info.name, "Root");
    info.programListId = programListId;
    return vst3::resultOk;
}

std::int32_t Plugin::getProgramListCount() {
    return 1;
}

vst3::tresult Plugin::getProgramListInfo(std::int32_t listIndex, vst3::ProgramListInfo& info) {
    if (listIndex != 0) {
        return vst3::invalidArgument;
    }
    info = {};
    info.id = programListId;
    vst3text::copyUtf16(info.name, "Presets");
    info.programCount = programCount;
    return vst3::resultOk;
}

vst3::tresult Plugin::getProgramName(vst3::ProgramListID listId, std::int32_t programIndex,
                                     vst3::String128 name) {
    if (listId != programListId || programIndex < 0 || programIndex >= programCount ||
        name == nullptr) {
        return vst3::invalidArgument;
    }
    // String128 arrives as a pointer: its size is the type's.
    vst3text::copyUtf16(*reinterpret_cast<vst3::String128*>(name),
                        presets[std::size_t(programIndex)].name);
    return vst3::resultOk;
}

// The presets carry nothing but their names and values.
vst3::tresult Plugin::getProgramInfo(vst3::ProgramListID, std::int32_t, const char*,
                                     vst3::String128) {
    return vst3::resultFalse;
}

vst3::tresult Plugin::hasProgramPitchNames(vst3::ProgramListID, std::int32_t) {
    return vst3::resultFalse;
}

vst3::tresult Plugin::getProgramPitchName(vst3::ProgramListID, std::int32_t, std::int16_t,
                                          vst3::String128) {
    return vst3::resultFalse;
}

vst3::UnitID Plugin::getSelectedUnit() {
    return vst3::rootUnitId;
}

vst3::tresult Plugin::selectUnit(vst3::UnitID unitId) {
    return unitId == vst3::rootUnitId ? vst3::resultOk : vst3::invalidArgument;
}

vst3::tresult Plugin::getUnitByBus(std::int32_t mediaType, std::int32_t direction,
                                   std::int32_t busIndex, std::int32_t channel,
                                   vst3::UnitID& unitId) {
    if (busIndex < 0 || busIndex >= getBusCount(mediaType, direction) || channel < 0 ||
        channel >= std::int32_t(channels)) {
        return vst3::invalidArgument;
    }
    unitId = vst3::rootUnitId;
    return vst3::resultOk;
}

// The programs are the table's: a host cannot replace one.
vst3::tresult Plugin::setUnitProgramData(std::int32_t, std::int32_t, vst3::IBStream*) {
    return vst3::resultFalse;
}

// Listed after the bypass, in the root unit. Not automated: a choice loads a whole preset, not
// a value that moves with the song.
void Plugin::programParameterInfo(vst3::ParameterInfo& info) {
    info = {};
    info.id = programId;
    vst3text::copyUtf16(info.title, "Preset");
    vst3text::copyUtf16(info.shortTitle, "Preset");
    info.stepCount = programCount - 1;
    info.defaultNormalizedValue = 0;
    info.unitId = vst3::rootUnitId;
    info.flags = vst3::parameterIsProgramChange | vst3::parameterIsList;
}

// The preset's values take the road of a state load: checked, in force from the next block and
// read back at once. The next block tells the host the new values (announceValues): asking it to
// reread them from inside its own call locks up hosts that hold a lock around it, as Ardour 7 does.
vst3::tresult Plugin::choose(vst3::ParamValue fraction) {
    const std::optional<std::size_t> index = programAt(fraction);
    if (!index) {
        return vst3::invalidArgument;
    }
    if (!instance.load(presetValues(presets[*index], variant()))) {
        return vst3::resultFalse;
    }
    program = *index;
    announcing.store(true, std::memory_order_release);
    return vst3::resultOk;
}

// A plain load first: the exchange is a locked instruction, wanted only after a choice. Values
// hosts get no queue for are passed over; the host reads them back when it next asks.
void Plugin::announceValues(vst3::IParameterChanges* out) {
    if (out == nullptr || !announcing.load(std::memory_order_relaxed) ||
        !announcing.exchange(false, std::memory_order_acquire)) {
        return;
    }
    for (std::size_t k = 0; k < listedCount(variant()); ++k) {
        const std::uint32_t id = *listedId(variant(), k);
        std::int32_t index = 0;
        if (vst3::IParamValueQueue* queue = out->addParameterData(id, index); queue != nullptr) {
            queue->addPoint(0, getParamNormalized(id), index);
        }
    }
}

} // namespace orvane::vst3plugin
