// The CLAP plug-ins of one variant, stereo and mono: their instances and what the module's
// entry lists of them.

#include "clap/Plugin.h"

#include "clap/Editor.h"
#include "clap/Events.h"
#include "clap/Extensions.h"
#include "clap/Module.h"
#include "variants/Component.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace orvane::clap {

Plugin::Plugin(const clap_plugin_t& shape, const clap_host_t* host, std::uint32_t channels)
    : plugin_(shape), host_(host), channels_(channels) {
    plugin_.plugin_data = this;
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        store[id].store(defaultValues[id], std::memory_order_relaxed);
    }
    editor_ = std::make_unique<Editor>(*this, variant);
}

Plugin::~Plugin() = default;

void Plugin::init() {
    if (host_->get_extension != nullptr) {
        hostParams_ =
            static_cast<const clap_host_params_t*>(host_->get_extension(host_, clapExtParams));
    }
}

void Plugin::edit(const Edit& e) {
    if (e.type == clapEventParamValue && e.id < parameterCount) {
        store[e.id].store(float(e.value), std::memory_order_relaxed);
    }
    // A full queue loses the event, not the value: the host still reads it from the plug-in.
    edits.push(e);
    if (!processing_.load() && hostParams_ != nullptr && hostParams_->request_flush != nullptr) {
        hostParams_->request_flush(host_);
    }
}

void Plugin::sendEdits(const clap_output_events_t* out) {
    while (const std::optional<Edit> e = edits.pop()) {
        if (out == nullptr || out->try_push == nullptr) {
            continue;
        }
        if (e->type == clapEventParamValue) {
            clap_event_param_value_t event{};
            event.header = {sizeof event, 0, clapCoreEventSpace, clapEventParamValue, 0};
            event.param_id = e->id;
            event.note_id = -1;
            event.port_index = event.channel = event.key = -1;
            event.value = e->value;
            out->try_push(out, &event.header);
        } else {
            clap_event_param_gesture_t event{};
            event.header = {sizeof event, 0, clapCoreEventSpace, e->type, 0};
            event.param_id = e->id;
            out->try_push(out, &event.header);
        }
    }
}

std::array<float, 2> Plugin::meterReadings() const {
    return {vuLevel.load(std::memory_order_relaxed), gainReduction.load(std::memory_order_relaxed)};
}

bool Plugin::activate(double rate) {
    if (!supportsRate(rate)) {
        return false;
    }
    sampleRate_ = rate;
    reset();
    return true;
}

void Plugin::reset() {
    automation.bump();
    preparePending = true;
    meters = {meterRest, 0};
    vuLevel.store(meterRest, std::memory_order_relaxed);
    gainReduction.store(0, std::memory_order_relaxed);
}

clap_process_status Plugin::process(const clap_process_t& p) {
    const std::uint32_t frames = p.frames_count;
    if (frames > 0) {
        if (p.audio_inputs == nullptr || p.audio_outputs == nullptr || p.audio_inputs_count < 1 ||
            p.audio_outputs_count < 1 || p.audio_inputs[0].channel_count != channels_ ||
            p.audio_outputs[0].channel_count != channels_ || p.audio_inputs[0].data32 == nullptr ||
            p.audio_outputs[0].data32 == nullptr) {
            return clapProcessError;
        }
        for (std::uint32_t c = 0; c < channels_; ++c) {
            inputs[c] = p.audio_inputs[0].data32[c];
            outputs[c] = p.audio_outputs[0].data32[c];
            if (inputs[c] == nullptr || outputs[c] == nullptr) {
                return clapProcessError;
            }
        }
    }

    sendEdits(p.out_events);
    ParameterVector snapshot;
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        snapshot[id] = store[id].load(std::memory_order_relaxed);
    }
    takeRestored(snapshot);

    // The block is rendered in segments between bypass changes, and within a segment in as many
    // parts as the automation queue needs; each value change lands at its frame.
    auto renderPart = [&](std::uint32_t begin, std::uint32_t end) {
        renderSegment(begin, end, snapshot);
    };
    BlockChanges changes(automation, renderPart);
    forEachChange(p.in_events, frames, [&](const Change& change) {
        if (change.id == bypassId) {
            const bool on = change.value > 0;
            if (on != bypassed.load(std::memory_order_relaxed)) {
                changes.renderTo(change.frame);
                bypassed.store(on, std::memory_order_relaxed);
            }
        } else if (bypassed.load(std::memory_order_relaxed)) {
            // Bypassed as the unit's bypass is: changes reach the store, to act when enabled.
            snapshot[change.id] = change.value;
            store[change.id].store(change.value, std::memory_order_relaxed);
        } else {
            changes.add(change.frame, change.id, change.value);
        }
    });
    changes.renderTo(frames);
    vuLevel.store(meters.level, std::memory_order_relaxed);
    gainReduction.store(meters.reduction, std::memory_order_relaxed);
    return clapProcessContinue;
}

// Bypassed, the input passes unchanged and the engine does not run, so the meters keep their
// readings.
void Plugin::renderSegment(std::uint32_t begin, std::uint32_t end, ParameterVector& snapshot) {
    if (end <= begin) {
        return;
    }
    if (bypassed.load(std::memory_order_relaxed)) {
        for (std::uint32_t c = 0; c < channels_; ++c) {
            if (inputs[c] != outputs[c]) {
                std::copy(inputs[c] + begin, inputs[c] + end, outputs[c] + begin);
            }
        }
        return;
    }
    if (preparePending) {
        engine.prepare(sampleRate_, snapshot);
        preparePending = false;
    }
    std::array<const float*, 2> from{};
    std::array<float*, 2> to{};
    for (std::uint32_t c = 0; c < channels_; ++c) {
        from[c] = inputs[c] + begin;
        to[c] = outputs[c] + begin;
    }
    renderBlock(engine, automation, snapshot, from.data(), to.data(), end - begin, channels_,
                [this](std::uint32_t id, float value) {
                    store[id].store(value, std::memory_order_relaxed);
                });
    meters = readMeters(engine);
}

// A state loaded since the last block replaces every value, drops what the queue holds and has
// the engine jump to it, as after the unit's restore.
void Plugin::takeRestored(ParameterVector& snapshot) {
    if (!restored.take(snapshot, store)) {
        return;
    }
    automation.bump();
    preparePending = true;
}

void Plugin::flush(const clap_input_events_t* in, const clap_output_events_t* out) {
    sendEdits(out);
    forEachChange(in, 1, [this](const Change& change) {
        if (change.id == bypassId) {
            bypassed.store(change.value > 0, std::memory_order_relaxed);
        } else {
            store[change.id].store(change.value, std::memory_order_relaxed);
        }
    });
}

std::optional<double> Plugin::value(clap_id id) const {
    if (id == bypassId) {
        return bypassed.load(std::memory_order_relaxed) ? 1.0 : 0.0;
    }
    if (id >= parameterCount || !isExposed(id)) {
        return std::nullopt;
    }
    return store[id].load(std::memory_order_relaxed);
}

namespace {

bool init(const clap_plugin_t* plugin) {
    Plugin::of(plugin).init();
    return true;
}

void destroy(const clap_plugin_t* plugin) {
    delete &Plugin::of(plugin);
}

bool activate(const clap_plugin_t* plugin, double rate, std::uint32_t, std::uint32_t) {
    return Plugin::of(plugin).activate(rate);
}

void deactivate(const clap_plugin_t*) {}

bool startProcessing(const clap_plugin_t* plugin) {
    Plugin::of(plugin).setProcessing(true);
    return true;
}

void stopProcessing(const clap_plugin_t* plugin) {
    Plugin::of(plugin).setProcessing(false);
}

void reset(const clap_plugin_t* plugin) {
    Plugin::of(plugin).reset();
}

clap_process_status process(const clap_plugin_t* plugin, const clap_process_t* p) {
    return p == nullptr ? clapProcessError : Plugin::of(plugin).process(*p);
}

void onMainThread(const clap_plugin_t*) {}

// e.g. orvane-three, the stem of the identifiers com.velmor.orvane-three and
// com.velmor.orvane-three-mono (whose names are OrvaneThree and OrvaneThree Mono).
std::string lowerName() {
    std::string lower = "orvane-";
    for (const char c : variant.name.substr(std::string_view("Orvane").size())) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower;
}

const std::string stereoId = "com.velmor." + lowerName();
const std::string monoId = stereoId + "-mono";
const std::string stereoName(variant.name);
const std::string monoName = stereoName + " Mono";
const std::string url = "https://velmor.com/plugins/" + lowerName();

// Where hosts file them: an effect for mixing, a channel strip of saturation, equalisation and
// compression.
constexpr const char* stereoFeatures[] = {
    "audio-effect",         "mixing", "equalizer", "compressor", "distortion", "filter", "stereo",
    "velmor:channel-strip", nullptr};
constexpr const char* monoFeatures[] = {
    "audio-effect",         "mixing", "equalizer", "compressor", "distortion", "filter", "mono",
    "velmor:channel-strip", nullptr};

constexpr const char* description =
    "Console channel strip: low cut, drive, equalisation, one-knob compressor, output trim";

const clap_plugin_descriptor_t stereoDescriptor{
    clapVersion, stereoId.c_str(), stereoName.c_str(),  "Velmor",    url.c_str(),
    url.c_str(), url.c_str(),      ORVANE_CLAP_VERSION, description, stereoFeatures};
const clap_plugin_descriptor_t monoDescriptor{
    clapVersion, monoId.c_str(), monoName.c_str(),    "Velmor",    url.c_str(),
    url.c_str(), url.c_str(),    ORVANE_CLAP_VERSION, description, monoFeatures};

template <const clap_plugin_descriptor_t& descriptor>
constexpr clap_plugin_t shape{
    &descriptor,     nullptr,        init,        destroy,       activate,  deactivate,
    startProcessing, stopProcessing, clap::reset, clap::process, extension, onMainThread};

const clap_plugin_t* create(const clap_host_t* host, const char* id) {
    if (host == nullptr || id == nullptr || (id != stereoId && id != monoId)) {
        return nullptr;
    }
    try {
        Plugin* plugin = id == stereoId ? new Plugin(shape<stereoDescriptor>, host, 2)
                                        : new Plugin(shape<monoDescriptor>, host, 1);
        return plugin->clapPlugin();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

} // namespace orvane::clap

const OrvaneClapVariant& ORVANE_JOIN(orvaneClapVariant, ORVANE_VARIANT)() {
    using namespace orvane::clap;
    static const OrvaneClapVariant plugins{&stereoDescriptor, &monoDescriptor, create};
    return plugins;
}
