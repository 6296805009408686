#pragma once

// The plug-in extensions the Orvane plug-ins offer: their identifiers and layouts, from the CLAP
// ABI's public facts (see Clap.h).

#include "clap/abi/Clap.h"

extern "C" {

// Parameters. count, get_info, get_value, value_to_text and text_to_value on the main thread;
// flush on the audio thread while active, else on the main thread, never beside process.
inline constexpr const char* clapExtParams = "clap.params";
enum : std::uint32_t {
    clapParamIsStepped = 1u << 0,
    clapParamIsBypass = 1u << 4,
    clapParamIsAutomatable = 1u << 5,
};
struct clap_param_info_t {
    clap_id id;
    std::uint32_t flags;
    void* cookie;
    char name[clapNameSize];
    char module[clapPathSize];
    double min_value;
    double max_value;
    double default_value;
};
struct clap_plugin_params_t {
    std::uint32_t (*count)(const clap_plugin_t* plugin);
    bool (*get_info)(const clap_plugin_t* plugin, std::uint32_t index, clap_param_info_t* info);
    bool (*get_value)(const clap_plugin_t* plugin, clap_id id, double* value);
    bool (*value_to_text)(const clap_plugin_t* plugin, clap_id id, double value, char* text,
                          std::uint32_t capacity);
    bool (*text_to_value)(const clap_plugin_t* plugin, clap_id id, const char* text, double* value);
    void (*flush)(const clap_plugin_t* plugin, const clap_input_events_t* in,
                  const clap_output_events_t* out);
};

// The host's side of the parameters, main thread. request_flush has the host call process or,
// when it is not processing, flush soon; never from the audio thread.
// rescan's flag: every value may have changed, as after a preset's load; not automation.
enum : std::uint32_t { clapParamRescanValues = 1u << 0 };
struct clap_host_params_t {
    void (*rescan)(const clap_host_t* host, std::uint32_t flags);
    void (*clear)(const clap_host_t* host, clap_id id, std::uint32_t flags);
    void (*request_flush)(const clap_host_t* host);
};

// State, main thread.
inline constexpr const char* clapExtState = "clap.state";
struct clap_plugin_state_t {
    bool (*save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (*load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
};

// Audio ports, main thread.
inline constexpr const char* clapExtAudioPorts = "clap.audio-ports";
inline constexpr const char* clapPortMono = "mono";
inline constexpr const char* clapPortStereo = "stereo";
enum : std::uint32_t { clapAudioPortIsMain = 1u << 0 };
struct clap_audio_port_info_t {
    clap_id id;
    char name[clapNameSize];
    std::uint32_t flags;
    std::uint32_t channel_count;
    const char* port_type;
    clap_id in_place_pair;
};
struct clap_plugin_audio_ports_t {
    std::uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
    bool (*get)(const clap_plugin_t* plugin, std::uint32_t index, bool is_input,
                clap_audio_port_info_t* info);
};

// Latency in frames, main thread while active.
inline constexpr const char* clapExtLatency = "clap.latency";
struct clap_plugin_latency_t {
    std::uint32_t (*get)(const clap_plugin_t* plugin);
};

// Tail in frames, main and audio thread.
inline constexpr const char* clapExtTail = "clap.tail";
struct clap_plugin_tail_t {
    std::uint32_t (*get)(const clap_plugin_t* plugin);
};

} // extern "C"

#include <cstddef>
static_assert(offsetof(clap_param_info_t, name) == 16 &&
              offsetof(clap_param_info_t, module) == 272 &&
              offsetof(clap_param_info_t, min_value) == 1296 && sizeof(clap_param_info_t) == 1320);
static_assert(offsetof(clap_audio_port_info_t, flags) == 260 &&
              offsetof(clap_audio_port_info_t, port_type) == 272 &&
              sizeof(clap_audio_port_info_t) == 288);
