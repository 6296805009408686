#pragma once

#include "clap/CurveDisplay.h"
#include "clap/EditQueue.h"
#include "clap/abi/Extensions.h"
#include "core/Instance.h"
#include "core/ParameterStore.h"
#include "variants/Variant.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace orvane::clap {

class Editor;

// One instance of a variant's mono or stereo plug-in: CLAP's calls translated onto the instance.
// A value event inside process lands at its frame; a value given to flush, which runs between
// blocks, counts from the next block's first frame.
class Plugin {
public:
    // Any thread (the factory's). `shape` holds the descriptor and the calls; `channels` is 1
    // or 2.
    Plugin(const clap_plugin_t& shape, const clap_host_t* host, const Variant& variant,
           std::uint32_t channels);
    ~Plugin();

    // Main thread, once after construction: what the plug-in needs of the host.
    void init();
    const clap_host_t* host() const { return host_; }
    // Main thread: the editor, made when the plug-in is.
    Editor& editor() { return *editor_; }

    const clap_plugin_t* clapPlugin() const { return &plugin_; }
    static Plugin& of(const clap_plugin_t* plugin) {
        return *static_cast<Plugin*>(plugin->plugin_data);
    }

    // Main thread, inactive.
    bool activate(double rate);
    // Audio thread, active: queued changes dropped, the engine prepared afresh at the next block
    // from the values then in force, the meters at rest.
    void reset();
    // Audio thread, active and processing.
    clap_process_status process(const clap_process_t& process);
    // Audio thread while active, else main thread; never beside process.
    void flush(const clap_input_events_t* in, const clap_output_events_t* out);
    // Audio thread, between start and stop of processing.
    void setProcessing(bool processing) { processing_.store(processing); }
    // Any thread.
    bool processing() const { return processing_.load(); }

    const Variant& variant() const { return instance.variant(); }

    // Main thread: the editor begins or ends a gesture, or sets a value held to the parameter's
    // range, which is stored at once, as a flush would store it. The host hears of each at the
    // next process or flush, and is asked for a flush when it is not processing.
    void edit(const Edit& edit);
    // Main thread, for the panel: a value it set, and the beginning or end of its gesture.
    void edit(std::uint32_t id, float value) { edit(Edit{clapEventParamValue, id, value}); }
    void gesture(std::uint32_t id, bool begin) {
        edit(Edit{begin ? clapEventParamGestureBegin : clapEventParamGestureEnd, id, 0});
    }
    // Any thread.
    bool bypassed() const { return instance.bypassed(); }
    // Any thread: the VU level and the gain reduction (dB, positive) last published.
    std::array<float, 2> meterReadings() const;
    // Any thread: the nine values in force.
    ParameterVector values() const { return instance.values(); }
    // The curve display's watch on the values.
    CurveWatch& curve() { return curve_; }

    std::uint32_t channels() const { return channels_; }
    double sampleRate() const { return sampleRate_; }
    // Main thread. The value a parameter holds now, or nothing for an identifier not listed.
    std::optional<double> value(clap_id id) const { return instance.listedValue(id); }

    // Main thread; may run beside process.
    bool save(const clap_ostream_t& stream) const;
    bool load(const clap_istream_t& stream);
    // Main thread; may run beside process. Nine values checked and loaded as a state's.
    bool load(const ParameterVector& values);

private:
    // The editor's edits, out to the host as events at the start of the block.
    void sendEdits(const clap_output_events_t* out);
    // Main thread: whether a load took its values; the curve is told when it did.
    bool loaded(bool taken);

    clap_plugin_t plugin_;
    const clap_host_t* host_;
    const clap_host_params_t* hostParams_ = nullptr;
    std::uint32_t channels_;
    double sampleRate_ = 48000;

    Instance<ParameterStore> instance;
    std::atomic<bool> processing_{false};
    EditQueue edits;
    std::unique_ptr<Editor> editor_;
    CurveWatch curve_;

    // Audio thread, during process only: the block's channels.
    std::array<const float*, 2> inputs{};
    std::array<float*, 2> outputs{};
};

} // namespace orvane::clap
