// The CLAP plug-ins' instances: CLAP's calls on a plug-in, translated onto the instance.

#include "clap/ClapPlugin.h"

#include "clap/Descriptors.h"
#include "clap/Editor.h"
#include "clap/Events.h"
#include "clap/Extensions.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace orvane::clap {

Plugin::Plugin(const clap_plugin_t& shape, const clap_host_t* host, const Variant& variant,
               std::uint32_t channels)
    : plugin_(shape), host_(host), channels_(channels), instance(variant) {
    plugin_.plugin_data = this;
    editor_ = std::make_unique<Editor>(*this, variant);
}

Plugin::~Plugin() = default;

void Plugin::init() {
    if (host_->get_extension != nullptr) {
        hostParams_ =
            static_cast<const clap_host_params_t*>(host_->get_extension(host_, clapExtParams));
    }
    curve_.init(host_);
}

void Plugin::edit(const Edit& e) {
    if (e.type == clapEventParamValue && e.id < parameterCount) {
        instance.set(e.id, float(e.value));
        curve_.touched();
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
    const MeterReading m = instance.meters();
    return {m.level, m.reduction};
}

bool Plugin::activate(double rate) {
    if (!supportsRate(rate)) {
        return false;
    }
    sampleRate_ = rate;
    instance.activate(rate);
    return true;
}

void Plugin::reset() {
    instance.reset();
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
        if (!takeChannels(p.audio_inputs[0].data32, p.audio_outputs[0].data32, channels_, inputs,
                          outputs)) {
            return clapProcessError;
        }
    }

    sendEdits(p.out_events);
    // Each value change lands at its frame; a bypass change switches at its frame.
    bool changed = false;
    instance.process(inputs.data(), outputs.data(), frames, channels_, [&](auto& changes) {
        forEachChange(p.in_events, frames, instance.variant(), [&](const Change& change) {
            if (change.id == bypassId) {
                changes.bypass(change.frame, change.value > 0);
            } else {
                changes.step(change.frame, change.id, change.value);
                changed = true;
            }
        });
    });
    if (changed) {
        curve_.touched();
    }
    return clapProcessContinue;
}

void Plugin::flush(const clap_input_events_t* in, const clap_output_events_t* out) {
    sendEdits(out);
    bool changed = false;
    forEachChange(in, 0, instance.variant(), [&](const Change& change) {
        instance.setListed(change.id, change.value);
        changed = changed || change.id != bypassId;
    });
    if (changed) {
        curve_.touched();
    }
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

void onMainThread(const clap_plugin_t* plugin) {
    Plugin::of(plugin).curve().onMainThread();
}

} // namespace

const clap_plugin_t* createPlugin(const clap_host_t* host, const char* id) {
    const PluginKind* kind = pluginKind(id);
    if (host == nullptr || kind == nullptr) {
        return nullptr;
    }
    try {
        clap_plugin_t calls{
            &kind->descriptor, nullptr,        init,        destroy,       activate,  deactivate,
            startProcessing,   stopProcessing, clap::reset, clap::process, extension, onMainThread};
        return (new Plugin(calls, host, *kind->variant, kind->channels))->clapPlugin();
    } catch (...) {
        return nullptr;
    }
}

} // namespace orvane::clap
