#pragma once

// Our declarations of the part of the CLAP ABI (version 1) the plug-ins use, written from its
// public facts: the C layouts, the values and the calling rules. Every function pointer uses the
// platform's C calling convention; strings are UTF-8 and null-terminated.

#include <cstdint>

extern "C" {

struct clap_version_t {
    std::uint32_t major, minor, revision;
};
// What these declarations follow; a host takes any module whose major version is at least 1.
inline constexpr clap_version_t clapVersion{1, 1, 10};

using clap_id = std::uint32_t;
inline constexpr std::uint32_t clapNameSize = 256;
inline constexpr std::uint32_t clapPathSize = 1024;

struct clap_host_t {
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const clap_host_t* host, const char* id);
    void (*request_restart)(const clap_host_t* host);
    void (*request_process)(const clap_host_t* host);
    void (*request_callback)(const clap_host_t* host);
};

// Events. Every event starts with this header; `size` counts the whole event.
struct clap_event_header_t {
    std::uint32_t size;
    std::uint32_t time; // frame of the block
    std::uint16_t space_id;
    std::uint16_t type;
    std::uint32_t flags;
};
inline constexpr std::uint16_t clapCoreEventSpace = 0;
inline constexpr std::uint16_t clapEventParamValue = 5;
inline constexpr std::uint16_t clapEventParamGestureBegin = 7;
inline constexpr std::uint16_t clapEventParamGestureEnd = 8;
// Header flag: the event comes from a person's hand on a control.
inline constexpr std::uint32_t clapEventIsLive = 1u << 0;

struct clap_event_param_value_t {
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    std::int32_t note_id; // -1 for any, as port_index, channel and key
    std::int16_t port_index;
    std::int16_t channel;
    std::int16_t key;
    double value;
};

// A parameter's change begins (a hand takes the control) or ends; the plug-in sends it out.
struct clap_event_param_gesture_t {
    clap_event_header_t header;
    clap_id param_id;
};

// Sorted by time.
struct clap_input_events_t {
    void* ctx;
    std::uint32_t (*size)(const clap_input_events_t* list);
    const clap_event_header_t* (*get)(const clap_input_events_t* list, std::uint32_t index);
};

struct clap_output_events_t {
    void* ctx;
    // Copies the event; false when the host could not take it.
    bool (*try_push)(const clap_output_events_t* list, const clap_event_header_t* event);
};

struct clap_audio_buffer_t {
    float** data32;
    double** data64;
    std::uint32_t channel_count;
    std::uint32_t latency;
    std::uint64_t constant_mask;
};

enum : std::int32_t {
    clapProcessError = 0,
    clapProcessContinue = 1,
    clapProcessContinueIfNotQuiet = 2,
    clapProcessTail = 3,
    clapProcessSleep = 4,
};
using clap_process_status = std::int32_t;

struct clap_process_t {
    std::int64_t steady_time; // -1 when the host has none
    std::uint32_t frames_count;
    const void* transport; // null for a free-running host; not read here
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    std::uint32_t audio_inputs_count;
    std::uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};

struct clap_plugin_descriptor_t {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features; // null-terminated
};

// Thread rules, as the ABI gives them: init, destroy, activate, deactivate and on_main_thread on
// the main thread; start_processing, stop_processing, reset and process on the audio thread while
// active; get_extension on any thread.
struct clap_plugin_t {
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (*init)(const clap_plugin_t* plugin);
    void (*destroy)(const clap_plugin_t* plugin);
    bool (*activate)(const clap_plugin_t* plugin, double sample_rate, std::uint32_t min_frames,
                     std::uint32_t max_frames);
    void (*deactivate)(const clap_plugin_t* plugin);
    bool (*start_processing)(const clap_plugin_t* plugin);
    void (*stop_processing)(const clap_plugin_t* plugin);
    void (*reset)(const clap_plugin_t* plugin);
    clap_process_status (*process)(const clap_plugin_t* plugin, const clap_process_t* process);
    const void* (*get_extension)(const clap_plugin_t* plugin, const char* id);
    void (*on_main_thread)(const clap_plugin_t* plugin);
};

inline constexpr const char* clapPluginFactoryId = "clap.plugin-factory";

// Every call thread-safe.
struct clap_plugin_factory_t {
    std::uint32_t (*get_plugin_count)(const clap_plugin_factory_t* factory);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor)(const clap_plugin_factory_t* factory,
                                                             std::uint32_t index);
    const clap_plugin_t* (*create_plugin)(const clap_plugin_factory_t* factory,
                                          const clap_host_t* host, const char* plugin_id);
};

// The one symbol a module exports, `clap_entry`. init first and once, deinit last.
struct clap_plugin_entry_t {
    clap_version_t clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)();
    const void* (*get_factory)(const char* factory_id);
};

// Streams: read and write return the bytes moved, 0 at the end of the input, -1 on an error, and
// may move fewer bytes than asked.
struct clap_istream_t {
    void* ctx;
    std::int64_t (*read)(const clap_istream_t* stream, void* buffer, std::uint64_t size);
};
struct clap_ostream_t {
    void* ctx;
    std::int64_t (*write)(const clap_ostream_t* stream, const void* buffer, std::uint64_t size);
};

} // extern "C"

// The layouts on LP64 Linux, as hosts lay them out.
#include <cstddef>
static_assert(sizeof(clap_event_header_t) == 16);
static_assert(offsetof(clap_event_param_value_t, cookie) == 24);
static_assert(offsetof(clap_event_param_value_t, value) == 48 &&
              sizeof(clap_event_param_value_t) == 56);
static_assert(sizeof(clap_event_param_gesture_t) == 20);
static_assert(sizeof(clap_audio_buffer_t) == 32);
static_assert(offsetof(clap_process_t, audio_inputs_count) == 40 && sizeof(clap_process_t) == 64);
static_assert(offsetof(clap_plugin_descriptor_t, id) == 16 &&
              sizeof(clap_plugin_descriptor_t) == 88);
static_assert(sizeof(clap_plugin_t) == 96);
static_assert(sizeof(clap_host_t) == 88);
static_assert(sizeof(clap_plugin_entry_t) == 40);
