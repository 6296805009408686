// Each interface's vtable against the slot order the ABI's facts give: an implementation of
// every interface is called as a C host calls it, through the function pointer in slot n of the
// table its first word points at, with the object as the first argument, and must land in the
// method the facts put in that slot. The implementations override every method, so a method
// missing from or added to a declaration fails to compile.

#include "vst3/abi/Component.h"
#include "vst3/abi/Connection.h"
#include "vst3/abi/Controller.h"
#include "vst3/abi/Factory.h"
#include "vst3/abi/Processor.h"
#include "vst3/abi/Stream.h"
#include "vst3/abi/Units.h"
#include "vst3/abi/View.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vst3;

std::string called;
const void* calledOn = nullptr;

// Whatever a method returns, it returns zero.
struct Zero {
    template <typename T>
    operator T() const {
        return T{};
    }
};

Zero note(const void* self, const char* method) {
    called = method;
    calledOn = self;
    return {};
}

template <typename Interface>
class Recorder : public Interface {
public:
    tresult queryInterface(const Tuid, void**) override { return note(this, "queryInterface"); }
    std::uint32_t addRef() override { return note(this, "addRef"); }
    std::uint32_t release() override { return note(this, "release"); }
};

template <typename Interface>
class BaseRecorder : public Recorder<Interface> {
public:
    tresult initialize(FUnknown*) override { return note(this, "initialize"); }
    tresult terminate() override { return note(this, "terminate"); }
};

class Factory final : public Recorder<IPluginFactory3> {
public:
    tresult getFactoryInfo(PFactoryInfo*) override { return note(this, "getFactoryInfo"); }
    std::int32_t countClasses() override { return note(this, "countClasses"); }
    tresult getClassInfo(std::int32_t, PClassInfo*) override { return note(this, "getClassInfo"); }
    tresult createInstance(FIDString, FIDString, void**) override {
        return note(this, "createInstance");
    }
    tresult getClassInfo2(std::int32_t, PClassInfo2*) override {
        return note(this, "getClassInfo2");
    }
    tresult getClassInfoUnicode(std::int32_t, PClassInfoW*) override {
        return note(this, "getClassInfoUnicode");
    }
    tresult setHostContext(FUnknown*) override { return note(this, "setHostContext"); }
};

class Stream final : public Recorder<IBStream> {
public:
    tresult read(void*, std::int32_t, std::int32_t*) override { return note(this, "read"); }
    tresult write(void*, std::int32_t, std::int32_t*) override { return note(this, "write"); }
    tresult seek(std::int64_t, std::int32_t, std::int64_t*) override { return note(this, "seek"); }
    tresult tell(std::int64_t*) override { return note(this, "tell"); }
};

class Component final : public BaseRecorder<IComponent> {
public:
    tresult getControllerClassId(Tuid) override { return note(this, "getControllerClassId"); }
    tresult setIoMode(std::int32_t) override { return note(this, "setIoMode"); }
    std::int32_t getBusCount(std::int32_t, std::int32_t) override {
        return note(this, "getBusCount");
    }
    tresult getBusInfo(std::int32_t, std::int32_t, std::int32_t, BusInfo&) override {
        return note(this, "getBusInfo");
    }
    tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override {
        return note(this, "getRoutingInfo");
    }
    tresult activateBus(std::int32_t, std::int32_t, std::int32_t, TBool) override {
        return note(this, "activateBus");
    }
    tresult setActive(TBool) override { return note(this, "setActive"); }
    tresult setState(IBStream*) override { return note(this, "setState"); }
    tresult getState(IBStream*) override { return note(this, "getState"); }
};

class Processor final : public Recorder<IAudioProcessor> {
public:
    tresult setBusArrangements(SpeakerArrangement*, std::int32_t, SpeakerArrangement*,
                               std::int32_t) override {
        return note(this, "setBusArrangements");
    }
    tresult getBusArrangement(std::int32_t, std::int32_t, SpeakerArrangement&) override {
        return note(this, "getBusArrangement");
    }
    tresult canProcessSampleSize(std::int32_t) override {
        return note(this, "canProcessSampleSize");
    }
    std::uint32_t getLatencySamples() override { return note(this, "getLatencySamples"); }
    tresult setupProcessing(ProcessSetup&) override { return note(this, "setupProcessing"); }
    tresult setProcessing(TBool) override { return note(this, "setProcessing"); }
    tresult process(ProcessData&) override { return note(this, "process"); }
    std::uint32_t getTailSamples() override { return note(this, "getTailSamples"); }
};

class ContextRequirements final : public Recorder<IProcessContextRequirements> {
public:
    std::uint32_t getProcessContextRequirements() override {
        return note(this, "getProcessContextRequirements");
    }
};

class Queue final : public Recorder<IParamValueQueue> {
public:
    ParamID getParameterId() override { return note(this, "getParameterId"); }
    std::int32_t getPointCount() override { return note(this, "getPointCount"); }
    tresult getPoint(std::int32_t, std::int32_t&, ParamValue&) override {
        return note(this, "getPoint");
    }
    tresult addPoint(std::int32_t, ParamValue, std::int32_t&) override {
        return note(this, "addPoint");
    }
};

class Changes final : public Recorder<IParameterChanges> {
public:
    std::int32_t getParameterCount() override { return note(this, "getParameterCount"); }
    IParamValueQueue* getParameterData(std::int32_t) override {
        return note(this, "getParameterData");
    }
    IParamValueQueue* addParameterData(const ParamID&, std::int32_t&) override {
        return note(this, "addParameterData");
    }
};

class Handler final : public Recorder<IComponentHandler> {
public:
    tresult beginEdit(ParamID) override { return note(this, "beginEdit"); }
    tresult performEdit(ParamID, ParamValue) override { return note(this, "performEdit"); }
    tresult endEdit(ParamID) override { return note(this, "endEdit"); }
    tresult restartComponent(std::int32_t) override { return note(this, "restartComponent"); }
};

class Controller final : public BaseRecorder<IEditController> {
public:
    tresult setComponentState(IBStream*) override { return note(this, "setComponentState"); }
    tresult setState(IBStream*) override { return note(this, "setState"); }
    tresult getState(IBStream*) override { return note(this, "getState"); }
    std::int32_t getParameterCount() override { return note(this, "getParameterCount"); }
    tresult getParameterInfo(std::int32_t, ParameterInfo&) override {
        return note(this, "getParameterInfo");
    }
    tresult getParamStringByValue(ParamID, ParamValue, String128) override {
        return note(this, "getParamStringByValue");
    }
    tresult getParamValueByString(ParamID, char16*, ParamValue&) override {
        return note(this, "getParamValueByString");
    }
    ParamValue normalizedParamToPlain(ParamID, ParamValue) override {
        return note(this, "normalizedParamToPlain");
    }
    ParamValue plainParamToNormalized(ParamID, ParamValue) override {
        return note(this, "plainParamToNormalized");
    }
    ParamValue getParamNormalized(ParamID) override { return note(this, "getParamNormalized"); }
    tresult setParamNormalized(ParamID, ParamValue) override {
        return note(this, "setParamNormalized");
    }
    tresult setComponentHandler(IComponentHandler*) override {
        return note(this, "setComponentHandler");
    }
    IPlugView* createView(FIDString) override { return note(this, "createView"); }
};

class Units final : public Recorder<IUnitInfo> {
public:
    std::int32_t getUnitCount() override { return note(this, "getUnitCount"); }
    tresult getUnitInfo(std::int32_t, UnitInfo&) override { return note(this, "getUnitInfo"); }
    std::int32_t getProgramListCount() override { return note(this, "getProgramListCount"); }
    tresult getProgramListInfo(std::int32_t, ProgramListInfo&) override {
        return note(this, "getProgramListInfo");
    }
    tresult getProgramName(ProgramListID, std::int32_t, String128) override {
        return note(this, "getProgramName");
    }
    tresult getProgramInfo(ProgramListID, std::int32_t, const char*, String128) override {
        return note(this, "getProgramInfo");
    }
    tresult hasProgramPitchNames(ProgramListID, std::int32_t) override {
        return note(this, "hasProgramPitchNames");
    }
    tresult getProgramPitchName(ProgramListID, std::int32_t, std::int16_t, String128) override {
        return note(this, "getProgramPitchName");
    }
    UnitID getSelectedUnit() override { return note(this, "getSelectedUnit"); }
    tresult selectUnit(UnitID) override { return note(this, "selectUnit"); }
    tresult getUnitByBus(std::int32_t, std::int32_t, std::int32_t, std::int32_t, UnitID&) override {
        return note(this, "getUnitByBus");
    }
    tresult setUnitProgramData(std::int32_t, std::int32_t, IBStream*) override {
        return note(this, "setUnitProgramData");
    }
};

class Connection final : public Recorder<IConnectionPoint> {
public:
    tresult connect(IConnectionPoint*) override { return note(this, "connect"); }
    tresult disconnect(IConnectionPoint*) override { return note(this, "disconnect"); }
    tresult notify(IMessage*) override { return note(this, "notify"); }
};

class View final : public Recorder<IPlugView> {
public:
    tresult isPlatformTypeSupported(FIDString) override {
        return note(this, "isPlatformTypeSupported");
    }
    tresult attached(void*, FIDString) override { return note(this, "attached"); }
    tresult removed() override { return note(this, "removed"); }
    tresult onWheel(float) override { return note(this, "onWheel"); }
    tresult onKeyDown(char16, std::int16_t, std::int16_t) override {
        return note(this, "onKeyDown");
    }
    tresult onKeyUp(char16, std::int16_t, std::int16_t) override { return note(this, "onKeyUp"); }
    tresult getSize(ViewRect*) override { return note(this, "getSize"); }
    tresult onSize(ViewRect*) override { return note(this, "onSize"); }
    tresult onFocus(TBool) override { return note(this, "onFocus"); }
    tresult setFrame(IPlugFrame*) override { return note(this, "setFrame"); }
    tresult canResize() override { return note(this, "canResize"); }
    tresult checkSizeConstraint(ViewRect*) override { return note(this, "checkSizeConstraint"); }
};

class Frame final : public Recorder<IPlugFrame> {
public:
    tresult resizeView(IPlugView*, ViewRect*) override { return note(this, "resizeView"); }
};

class Scale final : public Recorder<IPlugViewContentScaleSupport> {
public:
    tresult setContentScaleFactor(float) override { return note(this, "setContentScaleFactor"); }
};

class EventHandler final : public Recorder<IEventHandler> {
public:
    void onFDIsSet(int) override { note(this, "onFDIsSet"); }
};

class TimerHandler final : public Recorder<ITimerHandler> {
public:
    void onTimer() override { note(this, "onTimer"); }
};

class RunLoop final : public Recorder<IRunLoop> {
public:
    tresult registerEventHandler(IEventHandler*, int) override {
        return note(this, "registerEventHandler");
    }
    tresult unregisterEventHandler(IEventHandler*) override {
        return note(this, "unregisterEventHandler");
    }
    tresult registerTimer(ITimerHandler*, std::uint64_t) override {
        return note(this, "registerTimer");
    }
    tresult unregisterTimer(ITimerHandler*) override { return note(this, "unregisterTimer"); }
};

// The object as a C caller holds it: a pointer to the interface, whose first word points at the
// table of function pointers.
using Slot = void (*)(const void* self);

void callSlot(const void* object, std::size_t slot) {
    const Slot* table = nullptr;
    std::memcpy(&table, object, sizeof table);
    table[slot](object);
}

struct Case {
    const char* interface;
    const void* object;
    std::vector<std::string> slots; // after FUnknown's three
};

template <typename Interface, typename Implementation>
const void* as(Implementation& implementation) {
    return static_cast<const Interface*>(&implementation);
}

Factory factory;
Stream stream;
Component component;
Processor processor;
ContextRequirements contextRequirements;
Queue queue;
Changes changes;
Handler handler;
Controller controller;
Units units;
Connection connection;
View view;
Frame frame;
Scale scale;
EventHandler eventHandler;
TimerHandler timerHandler;
RunLoop runLoop;

const Case cases[] = {
    {"IPluginFactory3",
     as<IPluginFactory3>(factory),
     {"getFactoryInfo", "countClasses", "getClassInfo", "createInstance", "getClassInfo2",
      "getClassInfoUnicode", "setHostContext"}},
    {"IBStream", as<IBStream>(stream), {"read", "write", "seek", "tell"}},
    {"IComponent",
     as<IComponent>(component),
     {"initialize", "terminate", "getControllerClassId", "setIoMode", "getBusCount", "getBusInfo",
      "getRoutingInfo", "activateBus", "setActive", "setState", "getState"}},
    {"IAudioProcessor",
     as<IAudioProcessor>(processor),
     {"setBusArrangements", "getBusArrangement", "canProcessSampleSize", "getLatencySamples",
      "setupProcessing", "setProcessing", "process", "getTailSamples"}},
    {"IProcessContextRequirements",
     as<IProcessContextRequirements>(contextRequirements),
     {"getProcessContextRequirements"}},
    {"IParamValueQueue",
     as<IParamValueQueue>(queue),
     {"getParameterId", "getPointCount", "getPoint", "addPoint"}},
    {"IParameterChanges",
     as<IParameterChanges>(changes),
     {"getParameterCount", "getParameterData", "addParameterData"}},
    {"IComponentHandler",
     as<IComponentHandler>(handler),
     {"beginEdit", "performEdit", "endEdit", "restartComponent"}},
    {"IEditController",
     as<IEditController>(controller),
     {"initialize", "terminate", "setComponentState", "setState", "getState", "getParameterCount",
      "getParameterInfo", "getParamStringByValue", "getParamValueByString",
      "normalizedParamToPlain", "plainParamToNormalized", "getParamNormalized",
      "setParamNormalized", "setComponentHandler", "createView"}},
    {"IUnitInfo",
     as<IUnitInfo>(units),
     {"getUnitCount", "getUnitInfo", "getProgramListCount", "getProgramListInfo", "getProgramName",
      "getProgramInfo", "hasProgramPitchNames", "getProgramPitchName", "getSelectedUnit",
      "selectUnit", "getUnitByBus", "setUnitProgramData"}},
    {"IConnectionPoint", as<IConnectionPoint>(connection), {"connect", "disconnect", "notify"}},
    {"IPlugView",
     as<IPlugView>(view),
     {"isPlatformTypeSupported", "attached", "removed", "onWheel", "onKeyDown", "onKeyUp",
      "getSize", "onSize", "onFocus", "setFrame", "canResize", "checkSizeConstraint"}},
    {"IPlugFrame", as<IPlugFrame>(frame), {"resizeView"}},
    {"IPlugViewContentScaleSupport",
     as<IPlugViewContentScaleSupport>(scale),
     {"setContentScaleFactor"}},
    {"IEventHandler", as<IEventHandler>(eventHandler), {"onFDIsSet"}},
    {"ITimerHandler", as<ITimerHandler>(timerHandler), {"onTimer"}},
    {"IRunLoop",
     as<IRunLoop>(runLoop),
     {"registerEventHandler", "unregisterEventHandler", "registerTimer", "unregisterTimer"}},
};

TEST(Vst3Vtable, EachSlotHoldsTheMethodTheAbiPutsThere) {
    for (const auto& interfaceCase : cases) {
        std::vector<std::string> slots{"queryInterface", "addRef", "release"};
        slots.insert(slots.end(), interfaceCase.slots.begin(), interfaceCase.slots.end());
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            called.clear();
            calledOn = nullptr;
            callSlot(interfaceCase.object, slot);
            EXPECT_EQ(called, slots[slot]) << interfaceCase.interface << " slot " << slot;
            EXPECT_EQ(calledOn, interfaceCase.object)
                << interfaceCase.interface << " slot " << slot;
        }
    }
}

} // namespace
