#pragma once

#include "core/Instance.h"
#include "core/ParameterStore.h"
#include "variants/Variant.h"
#include "vst3/Interfaces.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/Controller.h"
#include "vst3/abi/Processor.h"
#include "vst3/abi/Units.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvane::vst3plugin {

// One instance of a variant: a single object that is the component, its audio processor and its
// edit controller at once, VST 3's calls translated onto the instance. getControllerClassId says
// there is no separate controller, so hosts ask this object for IEditController, as they do for
// an effect made in one piece. Component and controller both have setState and getState, of the
// same shape: here both are the one state, the nine values. Its unit information lists the
// presets, which the program-change parameter loads.
class Plugin final : public vst3::IComponent,
                     public vst3::IAudioProcessor,
                     public vst3::IProcessContextRequirements,
                     public vst3::IEditController,
                     public vst3::IUnitInfo {
public:
    explicit Plugin(const Variant& variant) : instance(variant) {}

    const Variant& variant() const { return instance.variant(); }

    vst3::tresult queryInterface(const vst3::Tuid iid, void** object) override;
    std::uint32_t addRef() override;
    std::uint32_t release() override;

    vst3::tresult initialize(vst3::FUnknown* context) override;
    vst3::tresult terminate() override;

    // The component.
    vst3::tresult getControllerClassId(vst3::Tuid classId) override;
    vst3::tresult setIoMode(std::int32_t mode) override;
    std::int32_t getBusCount(std::int32_t mediaType, std::int32_t direction) override;
    vst3::tresult getBusInfo(std::int32_t mediaType, std::int32_t direction, std::int32_t index,
                             vst3::BusInfo& info) override;
    vst3::tresult getRoutingInfo(vst3::RoutingInfo& input, vst3::RoutingInfo& output) override;
    vst3::tresult activateBus(std::int32_t mediaType, std::int32_t direction, std::int32_t index,
                              vst3::TBool state) override;
    vst3::tresult setActive(vst3::TBool state) override;
    // The processor's and the controller's: the state text of core/StateText.h. May run beside
    // process; a state that is not whole changes nothing.
    vst3::tresult setState(vst3::IBStream* state) override;
    vst3::tresult getState(vst3::IBStream* state) override;

    // The processor.
    vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, std::int32_t inputCount,
                                     vst3::SpeakerArrangement* outputs,
                                     std::int32_t outputCount) override;
    vst3::tresult getBusArrangement(std::int32_t direction, std::int32_t index,
                                    vst3::SpeakerArrangement& arrangement) override;
    vst3::tresult canProcessSampleSize(std::int32_t symbolicSampleSize) override;
    std::uint32_t getLatencySamples() override { return 0; }
    vst3::tresult setupProcessing(vst3::ProcessSetup& setup) override;
    vst3::tresult setProcessing(vst3::TBool) override { return vst3::resultOk; }
    vst3::tresult process(vst3::ProcessData& data) override;
    std::uint32_t getTailSamples() override;
    // The strip reads nothing of the host's transport.
    std::uint32_t getProcessContextRequirements() override { return 0; }

    // The controller (Controller.cpp).
    vst3::tresult setComponentState(vst3::IBStream* state) override;
    std::int32_t getParameterCount() override;
    vst3::tresult getParameterInfo(std::int32_t index, vst3::ParameterInfo& info) override;
    vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                        vst3::String128 text) override;
    vst3::tresult getParamValueByString(vst3::ParamID id, vst3::char16* text,
                                        vst3::ParamValue& valueNormalized) override;
    vst3::ParamValue normalizedParamToPlain(vst3::ParamID id,
                                            vst3::ParamValue valueNormalized) override;
    vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) override;
    vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
    vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    // The handler is held until another is set, terminate, or the plug-in's end, whichever comes
    // first: hosts that skip terminate still get their reference back.
    vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
    vst3::IPlugView* createView(vst3::FIDString name) override;

    // The unit information (Programs.cpp): the root unit alone, holding the presets' list.
    std::int32_t getUnitCount() override;
    vst3::tresult getUnitInfo(std::int32_t unitIndex, vst3::UnitInfo& info) override;
    std::int32_t getProgramListCount() override;
    vst3::tresult getProgramListInfo(std::int32_t listIndex, vst3::ProgramListInfo& info) override;
    vst3::tresult getProgramName(vst3::ProgramListID listId, std::int32_t programIndex,
                                 vst3::String128 name) override;
    vst3::tresult getProgramInfo(vst3::ProgramListID listId, std::int32_t programIndex,
                                 const char* attributeId, vst3::String128 attributeValue) override;
    vst3::tresult hasProgramPitchNames(vst3::ProgramListID listId,
                                       std::int32_t programIndex) override;
    vst3::tresult getProgramPitchName(vst3::ProgramListID listId, std::int32_t programIndex,
                                      std::int16_t midiPitch, vst3::String128 name) override;
    vst3::UnitID getSelectedUnit() override;
    vst3::tresult selectUnit(vst3::UnitID unitId) override;
    vst3::tresult getUnitByBus(std::int32_t mediaType, std::int32_t direction,
                               std::int32_t busIndex, std::int32_t channel,
                               vst3::UnitID& unitId) override;
    vst3::tresult setUnitProgramData(std::int32_t listOrUnitId, std::int32_t programIndex,
                                     vst3::IBStream* data) override;

    // Main thread, for the editor. The plain value a parameter holds now, or nothing for an
    // identifier not listed (the bypass's 0 or 1 included).
    std::optional<double> value(std::uint32_t id) const { return instance.listedValue(id); }
    // A value the panel set, held to the parameter's range: stored at once and told to the host
    // as performEdit, between the beginEdit and endEdit of the gesture.
    void edit(std::uint32_t id, float value);
    void gesture(std::uint32_t id, bool begin);
    // The VU level and the gain reduction last published, and whether the plug-in is bypassed.
    std::array<float, 2> meterReadings() const {
        const MeterReading m = instance.meters();
        return {m.level, m.reduction};
    }
    bool bypassed() const { return instance.bypassed(); }

private:
    friend class References;
    ~Plugin();
    // The program-change parameter (Programs.cpp): its description, and a choice of a program
    // as the parameter's fraction, which loads that preset.
    void programParameterInfo(vst3::ParameterInfo& info);
    vst3::tresult choose(vst3::ParamValue fraction);
    // Render thread: after a choice, every listed parameter's value as the block's output
    // changes, at its first frame, where hosts take a processor's own changes of values.
    void announceValues(vst3::IParameterChanges* out);
    References references;
    Instance<ParameterStore> instance;
    std::uint32_t channels = 2;
    double sampleRate = 48000;
    vst3::IComponentHandler* handler = nullptr;
    std::size_t program = 0; // the preset chosen last, main thread
    std::atomic<bool> announcing{false};
};

} // namespace orvane::vst3plugin
