#pragma once

// Our own minimal VST 3 host for the tests: orvane.vst3's module opened with dlopen as a host
// opens it, its classes made through the factory, and the host's side of the calls (streams,
// parameter changes, the component handler, the frame and its run loop).

#include "vst3/abi/Component.h"
#include "vst3/abi/Controller.h"
#include "vst3/abi/Factory.h"
#include "vst3/abi/Processor.h"
#include "vst3/abi/Units.h"
#include "vst3/abi/View.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// Host objects live on the test's stack: their references are counted for the form only.
template <class... Interfaces>
class HostObject : public Interfaces... {
public:
    std::uint32_t addRef() override { return 1; }
    std::uint32_t release() override { return 1; }
};

class Vst3Module {
public:
    // The module inside the bundle ORVANE_VST3_BUNDLE names.
    static std::string builtModule();
    explicit Vst3Module(const std::string& path);
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    vst3::IPluginFactory3& factory() const { return *factory_; }
    // The class of the variant called `name`, or nothing.
    std::optional<vst3::Uid> classId(const std::string& name) const;

private:
    void* handle_ = nullptr;
    vst3::IPluginFactory3* factory_ = nullptr;
};

// A stream over bytes in memory that moves at most `chunk` bytes a call.
class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    explicit MemoryStream(std::string bytes = "", std::size_t chunk = 1 << 16)
        : bytes_(std::move(bytes)), chunk_(chunk) {}
    vst3::tresult queryInterface(const vst3::Tuid, void** object) override;
    vst3::tresult read(void* buffer, std::int32_t bytes, std::int32_t* bytesRead) override;
    vst3::tresult write(void* buffer, std::int32_t bytes, std::int32_t* bytesWritten) override;
    vst3::tresult seek(std::int64_t position, std::int32_t mode, std::int64_t* result) override;
    vst3::tresult tell(std::int64_t* position) override;
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t chunk_;
    std::size_t at_ = 0;
};

// One parameter's points in a block, room made before the block.
class ValueQueue final : public HostObject<vst3::IParamValueQueue> {
public:
    explicit ValueQueue(vst3::ParamID id = 0) : id_(id) { points_.reserve(4096); }
    vst3::tresult queryInterface(const vst3::Tuid, void** object) override;
    vst3::ParamID getParameterId() override { return id_; }
    std::int32_t getPointCount() override { return std::int32_t(points_.size()); }
    vst3::tresult getPoint(std::int32_t index, std::int32_t& offset,
                           vst3::ParamValue& value) override;
    vst3::tresult addPoint(std::int32_t offset, vst3::ParamValue value,
                           std::int32_t& index) override;
    void clear() { points_.clear(); }

private:
    vst3::ParamID id_;
    std::vector<std::pair<std::int32_t, vst3::ParamValue>> points_;
};

// A point for one process call: a normalised value at a frame of the block.
struct Point {
    std::uint32_t frame;
    vst3::ParamID id;
    double normalised;
};

class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
public:
    ParameterChanges() { queues_.reserve(32); }
    vst3::tresult queryInterface(const vst3::Tuid, void** object) override;
    std::int32_t getParameterCount() override { return std::int32_t(used_); }
    vst3::IParamValueQueue* getParameterData(std::int32_t index) override;
    vst3::IParamValueQueue* addParameterData(const vst3::ParamID& id, std::int32_t& index) override;
    // The points, each queue's in the order given.
    void set(const std::vector<Point>& points);

private:
    std::vector<ValueQueue> queues_;
    std::size_t used_ = 0;
};

// What the plug-in told the host of a person's edits, "begin 0", "perform 0 0.5", "end 0", and of
// what it asked the host to reread, "restart 4" with the flags.
class ComponentHandler final : public HostObject<vst3::IComponentHandler> {
public:
    vst3::tresult queryInterface(const vst3::Tuid, void** object) override;
    vst3::tresult beginEdit(vst3::ParamID id) override;
    vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult endEdit(vst3::ParamID id) override;
    vst3::tresult restartComponent(std::int32_t flags) override;
    std::vector<std::string> calls;
    std::vector<double> performed;
};

// The host's frame around a view and the Linux run loop it lends through it: the view's timers
// and watched descriptors are recorded, and the test turns the loop. Resize requests are
// recorded and granted.
class Frame final : public HostObject<vst3::IPlugFrame, vst3::IRunLoop> {
public:
    vst3::tresult queryInterface(const vst3::Tuid iid, void** object) override;
    vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* size) override;
    vst3::tresult registerEventHandler(vst3::IEventHandler* handler, int fd) override;
    vst3::tresult unregisterEventHandler(vst3::IEventHandler* handler) override;
    vst3::tresult registerTimer(vst3::ITimerHandler* handler, std::uint64_t milliseconds) override;
    vst3::tresult unregisterTimer(vst3::ITimerHandler* handler) override;
    // One turn of the host's main loop: every timer fired, then every watched descriptor that is
    // readable handed to its handler.
    void turn();

    std::vector<std::pair<vst3::ITimerHandler*, std::uint64_t>> timers;
    std::vector<std::pair<vst3::IEventHandler*, int>> watched;
    std::vector<std::pair<std::int32_t, std::int32_t>> resizeRequests;
};

// One instance of a class, its three interfaces asked of the one object, set up for `channels`
// at `rate` in blocks of at most `block`.
class Vst3Instance {
public:
    Vst3Instance(const Vst3Module& module, const std::string& name, std::uint32_t channels = 2,
                 double rate = 48000, std::uint32_t block = 1024);
    ~Vst3Instance();
    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    vst3::IComponent& component() { return *component_; }
    vst3::IAudioProcessor& processor() { return *processor_; }
    vst3::IEditController& controller() { return *controller_; }
    // The unit information asked of the controller, or null where it offers none.
    vst3::IUnitInfo* unitInfo() { return unitInfo_; }

    // One block of input (one vector a channel) with the points given; the output. Empty
    // vectors make a flush: a call of no samples and no buses.
    std::vector<std::vector<float>> process(const std::vector<std::vector<float>>& input,
                                            const std::vector<Point>& points = {});
    // The output bus's silence flags after the last block, which the harness sets before each
    // block to all channels silent, as stale flags a host left there.
    std::uint64_t outputSilence() const { return outBus_.silenceFlags; }
    // The points the plug-in gave as the last block's output changes, each queue's in order.
    std::vector<Point> outputPoints();
    // A block of `frames` on buffers and changes made beforehand, for the realtime watch.
    void prepare(std::uint32_t frames, const std::vector<Point>& points);
    void processPrepared();

    std::string save();
    bool load(const std::string& state, std::size_t chunk = 1 << 16);

private:
    vst3::IComponent* component_ = nullptr;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    vst3::IUnitInfo* unitInfo_ = nullptr;
    std::uint32_t channels_;
    std::vector<std::vector<float>> in_, out_;
    std::vector<float*> inPointers_, outPointers_;
    ParameterChanges changes_;
    ParameterChanges outChanges_;
    vst3::AudioBusBuffers inBus_{}, outBus_{};
    vst3::ProcessData data_{};
};

} // namespace orvane::test
