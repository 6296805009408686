#pragma once

// The edit controller: the parameters a host shows and automates, and the host's handler it
// reports a person's edits to, from the VST 3 ABI's public facts (see Base.h).

#include "vst3/abi/Processor.h"
#include "vst3/abi/Stream.h"

namespace vst3 {

// ParameterInfo::flags.
enum : std::int32_t {
    parameterCanAutomate = 1 << 0,
    parameterIsReadOnly = 1 << 1,
    parameterIsWrapAround = 1 << 2,
    parameterIsList = 1 << 3,
    parameterIsHidden = 1 << 4,
    parameterIsProgramChange = 1 << 15,
    parameterIsBypass = 1 << 16,
};

inline constexpr std::int32_t rootUnitId = 0;

struct ParameterInfo {
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    std::int32_t stepCount; // 0 continuous, 1 a switch, n for n + 1 values
    ParamValue defaultNormalizedValue;
    std::int32_t unitId;
    std::int32_t flags;
};

// IComponentHandler::restartComponent flags.
enum : std::int32_t {
    restartReloadComponent = 1 << 0,
    restartIoChanged = 1 << 1,
    restartParamValuesChanged = 1 << 2,
    restartLatencyChanged = 1 << 3,
    restartParamTitlesChanged = 1 << 4,
};

// The host's side, main thread: performEdit between beginEdit and endEdit for a person's change
// of a parameter, which the host records as automation and passes on to the processor.
class IComponentHandler : public FUnknown {
public:
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(std::int32_t flags) = 0;
};
inline constexpr Uid iidIComponentHandler = uid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

class IPlugView;

// The name createView is asked for.
inline constexpr const char* editorViewName = "editor";

// Main thread. setComponentState gives the controller the component's state, as the component
// saved it, whenever the host loads one.
class IEditController : public IPluginBase {
public:
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual std::int32_t getParameterCount() = 0;
    virtual tresult getParameterInfo(std::int32_t index, ParameterInfo& info) = 0;
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                          String128 text) = 0;
    virtual tresult getParamValueByString(ParamID id, char16* text,
                                          ParamValue& valueNormalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* createView(FIDString name) = 0;
};
inline constexpr Uid iidIEditController = uid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

} // namespace vst3

#include <cstddef>
static_assert(offsetof(vst3::ParameterInfo, title) == 4 &&
              offsetof(vst3::ParameterInfo, shortTitle) == 260 &&
              offsetof(vst3::ParameterInfo, units) == 516 &&
              offsetof(vst3::ParameterInfo, stepCount) == 772 &&
              offsetof(vst3::ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(vst3::ParameterInfo, unitId) == 784 &&
              offsetof(vst3::ParameterInfo, flags) == 788 && sizeof(vst3::ParameterInfo) == 792);
