#pragma once

#include "clap/abi/Extensions.h"
#include "clap/abi/Gui.h"
#include "clap/abi/HostDisplays.h"
#include "clap/abi/Presets.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// A CLAP module as a host loads it: opened by path, its entry initialised once and its factory
// asked for the plug-ins; deinitialised and closed at the end.
class ClapModule {
public:
    // The module in CLAP_PATH's first folder (the build's clap folder in the tests).
    static std::filesystem::path builtModule();

    explicit ClapModule(const std::filesystem::path& file);
    ~ClapModule();
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    const clap_plugin_entry_t& entry() const { return *entry_; }
    const clap_plugin_factory_t& factory() const { return *factory_; }
    std::vector<const clap_plugin_descriptor_t*> descriptors() const;

private:
    void* library_ = nullptr;
    const clap_plugin_entry_t* entry_ = nullptr;
    const clap_plugin_factory_t* factory_ = nullptr;
};

// One parameter value event for the next process call.
struct ParamEvent {
    std::uint32_t frame;
    clap_id id;
    double value;
};

// What the plug-in sent out in a process or flush call: a value or a gesture's begin or end.
struct OutEvent {
    std::uint16_t type;
    clap_id id;
    double value; // 0 for a gesture
    bool operator==(const OutEvent&) const = default;
};

// What the host heard from the plug-in through its own extensions (parameters, GUI, timers and
// file descriptors), and the timers and descriptors it runs for it.
struct HostRecord {
    int flushRequests = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resizeRequests;
    std::vector<clap_id> timers; // registered now
    std::vector<std::uint32_t> timerPeriods;
    std::vector<int> fds;               // registered now
    std::vector<std::uint32_t> rescans; // the flags of each parameter rescan asked for
    // What the plug-in told of each preset load: the load key, or "(none)" for none.
    std::vector<std::string> presetsLoaded;
    std::vector<std::string> presetErrors;
    int callbacksRequested = 0;              // calls on the main thread asked for, not yet made
    std::vector<bool> curveDynamic;          // each set_dynamic of the curve display
    std::vector<std::uint32_t> curveChanges; // the flags of each changed of the curve display
};

// Which of the extensions that drive an editor the host offers.
struct HostOffers {
    bool timers = true;
    bool fds = true;
};

// A plug-in instance made, initialised, activated and processing, as a host drives one from one
// thread; deactivated and destroyed at the end.
class ClapInstance {
public:
    ClapInstance(const ClapModule& module, const std::string& id, HostOffers offers = {});
    ~ClapInstance();
    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    const clap_plugin_t* plugin() const { return plugin_; }
    template <class Extension>
    const Extension* extension(const char* id) const {
        return static_cast<const Extension*>(plugin_->get_extension(plugin_, id));
    }
    const clap_plugin_params_t& params() const { return *params_; }
    std::uint32_t channels() const;

    // Before activation: values set as a host sets them between blocks.
    void flush(const std::vector<ParamEvent>& events);
    bool activate(double rate, std::uint32_t maxFrames = 4096);
    void deactivate();

    // One block of `input` on every channel, with the events; each channel's output. The
    // instance must be active.
    std::vector<std::vector<float>> process(const std::vector<float>& input,
                                            const std::vector<ParamEvent>& events = {});
    // One block of each channel's input.
    std::vector<std::vector<float>> process(const std::vector<std::vector<float>>& input,
                                            const std::vector<ParamEvent>& events = {});
    // The same, in place: the output buffers are the input buffers.
    std::vector<std::vector<float>> processInPlace(const std::vector<float>& input,
                                                   const std::vector<ParamEvent>& events = {});
    clap_process_status lastStatus() const { return status_; }
    // Buffers and event list (`events` value events spread over the block) prepared once, so
    // that a real-time check sees the plug-in only.
    void processPrepared(std::uint32_t frames, std::uint32_t events = 4);
    // One block of `input` on every channel, without events, through the same buffers: the
    // plug-in's work and little of the host's, as a benchmark times it.
    void processPrepared(const std::vector<float>& input);

    std::optional<double> value(clap_id id) const;
    // Every event the plug-in sent out since the last take.
    std::vector<OutEvent> takeOutput();
    HostRecord& host() { return record_; }
    const HostOffers& offers() const { return offers_; }
    // The ranges the curve display's get_hints gives from now on; none refuses.
    void setCurveRanges(std::optional<clap_mini_curve_display_curve_hints_t> ranges) {
        curveRanges_ = ranges;
    }
    const std::optional<clap_mini_curve_display_curve_hints_t>& curveRanges() const {
        return curveRanges_;
    }
    // As the host's main loop runs them: every timer the plug-in registered, and every
    // descriptor it has the host watch, as if readable.
    void runTimersAndFds();
    // As the main loop of a host without timers: for `milliseconds`, waits for the descriptors
    // the plug-in has the host watch and tells it of each that is readable.
    void watchFds(int milliseconds);
    // As the host's main loop answers request_callback: on_main_thread, once for any number of
    // requests since the last.
    void answerCallbacks();
    std::optional<std::string> text(clap_id id, double value) const;
    std::optional<double> fromText(clap_id id, const std::string& text) const;

    // The state through a stream that moves at most `chunk` bytes a call; a load's stream says
    // each read that gave anything gave `claimed` bytes, when that is not 0, as a faulty host's
    // may.
    std::optional<std::string> save(std::size_t chunk = 1 << 16) const;
    bool load(const std::string& state, std::size_t chunk = 1 << 16, std::int64_t claimed = 0);

private:
    std::vector<std::vector<float>> run(std::vector<std::vector<float>> input,
                                        const std::vector<ParamEvent>& events, bool inPlace);
    void call(std::uint32_t frames, std::vector<float*>& in, std::vector<float*>& out,
              const std::vector<clap_event_param_value_t>& events);
    // The buffers and events for processPrepared, made when the block or the event count
    // changes.
    void prepare(std::uint32_t frames, std::uint32_t events);

    static const void* hostExtension(const clap_host_t* host, const char* id);
    static bool pushOut(const clap_output_events_t* list, const clap_event_header_t* event);

    clap_host_t host_{};
    HostOffers offers_;
    HostRecord record_;
    std::optional<clap_mini_curve_display_curve_hints_t> curveRanges_;
    std::vector<OutEvent> output_;
    clap_id nextTimer_ = 7;
    const clap_plugin_t* plugin_ = nullptr;
    const clap_plugin_params_t* params_ = nullptr;
    bool active_ = false;
    bool processing_ = false;
    std::int64_t steadyTime_ = 0;
    clap_process_status status_ = clapProcessContinue;
    // Prepared buffers for processPrepared.
    std::vector<std::vector<float>> in_, out_;
    std::vector<float*> inPointers_, outPointers_;
    std::vector<clap_event_param_value_t> events_;
};

} // namespace orvane::test
