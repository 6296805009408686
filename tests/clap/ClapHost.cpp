/*
 * Runs a CLAP plug-in for the tests as a host would. It opens the module with dlopen, creates an
 * instance through the module's factory, and answers the plug-in's extension queries with static
 * tables. Their callbacks find the ClapInstance through host_data and record flush requests,
 * rescans, resize requests, timers, descriptors, and curve and preset notices in its HostRecord.
 * Test parameter events become CLAP value events served through an EventList, and pushOut gathers
 * output events in output_ until takeOutput. Audio runs through run, which builds fresh buffers on
 * each call, or through prepare and processPrepared, which reuse them, while state goes through a
 * Stream that caps each transfer at a chunk size.
 */
#include "ClapHost.h"

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace orvane::test {

namespace {

// Context behind clap_input_events_t: the callbacks below reach the test's event vector through
// list->ctx, so that vector must outlive the call that hands the list to the plug-in.
struct EventList {
    const std::vector<clap_event_param_value_t>* events;
};

std::uint32_t eventCount(const clap_input_events_t* list) {
    return std::uint32_t(static_cast<const EventList*>(list->ctx)->events->size());
}

// An index past the end gives nullptr instead of reading outside the vector.
const clap_event_header_t* eventAt(const clap_input_events_t* list, std::uint32_t index) {
    const auto& events = *static_cast<const EventList*>(list->ctx)->events;
    return index < events.size() ? &events[index].header : nullptr;
}

// Note id, port, channel and key are all -1, which CLAP reads as a wildcard, so the value applies
// to the parameter as a whole; the header carries the event's own size and no flags.
clap_event_param_value_t valueEvent(const ParamEvent& e) {
    clap_event_param_value_t v{};
    v.header = {sizeof v, e.frame, clapCoreEventSpace, clapEventParamValue, 0};
    v.param_id = e.id;
    v.note_id = -1;
    v.port_index = v.channel = v.key = -1;
    v.value = e.value;
    return v;
}

// Serves as request_restart and request_process, which the tests do not act on.
void nothing(const clap_host_t*) {}

// Every host callback gets its instance back through host_data, which the ClapInstance constructor
// sets to this, so each record belongs to the instance that made the call.
HostRecord& recordOf(const clap_host_t* host) {
    return static_cast<ClapInstance*>(host->host_data)->host();
}

void requestFlush(const clap_host_t* host) {
    ++recordOf(host).flushRequests;
}
void rescan(const clap_host_t* host, std::uint32_t flags) {
    recordOf(host).rescans.push_back(flags);
}
void clear(const clap_host_t*, clap_id, std::uint32_t) {}
// The order follows clap_host_params_t (rescan, clear, request_flush): clears are dropped, while
// rescan flags and flush requests are kept for tests to inspect.
const clap_host_params_t hostParams{rescan, clear, requestFlush};

void hintsChanged(const clap_host_t*) {}
// Each request is recorded and granted, yet the host resizes nothing itself.
bool requestResize(const clap_host_t* host, std::uint32_t width, std::uint32_t height) {
    recordOf(host).resizeRequests.emplace_back(width, height);
    return true;
}
bool refuse(const clap_host_t*) {
    return false;
}
void closed(const clap_host_t*, bool) {}
// refuse answers both request_show and request_hide, so the plug-in is never allowed to show or
// hide its own window.
const clap_host_gui_t hostGui{hintsChanged, requestResize, refuse, refuse, closed};

// Removes only the first match and returns false when the item is absent, so unregistering an
// unknown timer or descriptor reports failure.
template <class T>
bool erase(std::vector<T>& list, T item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

bool unregisterTimer(const clap_host_t* host, clap_id id) {
    return erase(recordOf(host).timers, id);
}
// The descriptor is recorded whatever its flags, but success is reported only for read-only
// watching.
bool registerFd(const clap_host_t* host, int fd, std::uint32_t flags) {
    recordOf(host).fds.push_back(fd);
    return flags == clapPosixFdRead;
}
// Changing the flags of a watched descriptor is always refused.
bool modifyFd(const clap_host_t*, int, std::uint32_t) {
    return false;
}
bool unregisterFd(const clap_host_t* host, int fd) {
    return erase(recordOf(host).fds, fd);
}
const clap_host_posix_fd_support_t hostFds{registerFd, modifyFd, unregisterFd};

// Only counted here; answerCallbacks later answers any number of requests with a single
// on_main_thread call.
void requestCallback(const clap_host_t* host) {
    ++recordOf(host).callbacksRequested;
}

// Hints are given only for the gain-response curve and only when the instance holds ranges;
// otherwise the plug-in hears that none are known.
bool curveHints(const clap_host_t* host, std::uint32_t kind,
                clap_mini_curve_display_curve_hints_t* hints) {
    const auto& ranges = static_cast<ClapInstance*>(host->host_data)->curveRanges();
    if (kind != clapMiniCurveGainResponse || !ranges) {
        return false;
    }
    *hints = *ranges;
    return true;
}
void curveDynamic(const clap_host_t* host, bool dynamic) {
    recordOf(host).curveDynamic.push_back(dynamic);
}
void curveChanged(const clap_host_t* host, std::uint32_t flags) {
    recordOf(host).curveChanges.push_back(flags);
}
const clap_host_mini_curve_display_t hostCurveDisplay{curveHints, curveDynamic, curveChanged};

// A null key becomes a printable placeholder, because building a std::string from a null pointer
// is undefined.
std::string keyText(const char* key) {
    return key == nullptr ? "(none)" : key;
}
void presetError(const clap_host_t* host, std::uint32_t, const char*, const char* key, std::int32_t,
                 const char*) {
    recordOf(host).presetErrors.push_back(keyText(key));
}
void presetLoaded(const clap_host_t* host, std::uint32_t, const char*, const char* key) {
    recordOf(host).presetsLoaded.push_back(keyText(key));
}
const clap_host_preset_load_t hostPresetLoad{presetError, presetLoaded};

// chunk caps the bytes moved per read or write call, and a nonzero claimed makes read report that
// count instead of the bytes actually copied.
struct Stream {
    std::string data;
    std::size_t position = 0;
    std::size_t chunk;
    std::int64_t claimed = 0;
};

// Accepts at most chunk bytes per call and reports that count, so with chunk 4 a 10-byte state
// arrives as writes of 4, 4 and 2, and the plug-in has to loop on short writes.
std::int64_t write(const clap_ostream_t* stream, const void* buffer, std::uint64_t size) {
    auto& s = *static_cast<Stream*>(stream->ctx);
    const std::size_t n = std::min<std::uint64_t>(size, s.chunk);
    s.data.append(static_cast<const char*>(buffer), n);
    return std::int64_t(n);
}

// Never copies past the end and returns 0 once the data is used up. With claimed at 100 and chunk
// 4, a read copies 4 bytes and advances position by 4 but reports 100.
std::int64_t read(const clap_istream_t* stream, void* buffer, std::uint64_t size) {
    auto& s = *static_cast<Stream*>(stream->ctx);
    const std::size_t n = std::min<std::uint64_t>({size, s.chunk, s.data.size() - s.position});
    std::memcpy(buffer, s.data.data() + s.position, n);
    s.position += n;
    return n > 0 && s.claimed != 0 ? s.claimed : std::int64_t(n);
}

} // namespace

// Only the first entry of a colon-separated CLAP_PATH is used: strcspn measures up to the first
// ':', or the whole string when there is none, so "/a/b:/c" gives "/a/b/orvane.clap".
std::filesystem::path ClapModule::builtModule() {
    const char* path = std::getenv("CLAP_PATH");
    if (path == nullptr) {
        throw std::runtime_error("CLAP_PATH is not set");
    }
    const std::string first(path, std::strcspn(path, ":"));
    return std::filesystem::path(first) / "orvane.clap";
}

// RTLD_NOW resolves every symbol at load, so a missing one fails here rather than mid-test. The
// entry must report CLAP major version 1 or later, and init must succeed before the factory is
// requested.
ClapModule::ClapModule(const std::filesystem::path& file) {
    library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        throw std::runtime_error(std::string("cannot open the module: ") + dlerror());
    }
    entry_ = static_cast<const clap_plugin_entry_t*>(dlsym(library_, "clap_entry"));
    if (entry_ == nullptr || entry_->clap_version.major < 1 || !entry_->init(file.c_str())) {
        throw std::runtime_error("no usable clap_entry");
    }
    factory_ = static_cast<const clap_plugin_factory_t*>(entry_->get_factory(clapPluginFactoryId));
    if (factory_ == nullptr) {
        throw std::runtime_error("no plug-in factory");
    }
}

ClapModule::~ClapModule() {
    if (entry_ != nullptr) {
        entry_->deinit();
    }
    // The module stays loaded for the process's life, as hosts keep theirs: memory its statics
    // hold could no longer be traced by LeakSanitizer once the module's data were unmapped.
}

// Descriptors come back in factory index order, one per plug-in the factory reports.
std::vector<const clap_plugin_descriptor_t*> ClapModule::descriptors() const {
    std::vector<const clap_plugin_descriptor_t*> found;
    for (std::uint32_t k = 0; k < factory_->get_plugin_count(factory_); ++k) {
        found.push_back(factory_->get_plugin_descriptor(factory_, k));
    }
    return found;
}

// Accepts only core-space parameter value and gesture begin/end events whose size matches their
// struct; anything else returns false, telling the plug-in the push failed. Gesture events are
// stored with value 0.
bool ClapInstance::pushOut(const clap_output_events_t* list, const clap_event_header_t* event) {
    auto& out = *static_cast<std::vector<OutEvent>*>(list->ctx);
    if (event->space_id != clapCoreEventSpace) {
        return false;
    }
    if (event->type == clapEventParamValue && event->size == sizeof(clap_event_param_value_t)) {
        const auto& e = *reinterpret_cast<const clap_event_param_value_t*>(event);
        out.push_back({event->type, e.param_id, e.value});
        return true;
    }
    if ((event->type == clapEventParamGestureBegin || event->type == clapEventParamGestureEnd) &&
        event->size == sizeof(clap_event_param_gesture_t)) {
        const auto& e = *reinterpret_cast<const clap_event_param_gesture_t*>(event);
        out.push_back({event->type, e.param_id, 0});
        return true;
    }
    return false;
}

// Parameters, gui, preset load and curve display are always offered, while timers and descriptors
// are offered only when the instance's HostOffers enable them. The timer table is static and
// shared across instances: its register callback reaches the instance through host_data, hands out
// ids counting up from nextTimer_ and records each period.
const void* ClapInstance::hostExtension(const clap_host_t* host, const char* id) {
    const HostOffers& offers = static_cast<ClapInstance*>(host->host_data)->offers_;
    static const clap_host_timer_support_t timers{
        [](const clap_host_t* h, std::uint32_t period, clap_id* timer) {
            auto& self = *static_cast<ClapInstance*>(h->host_data);
            *timer = self.nextTimer_++;
            self.record_.timers.push_back(*timer);
            self.record_.timerPeriods.push_back(period);
            return true;
        },
        unregisterTimer};
    const std::string_view name = id;
    if (name == clapExtParams) {
        return &hostParams;
    }
    if (name == clapExtGui) {
        return &hostGui;
    }
    if (name == clapExtPresetLoad) {
        return &hostPresetLoad;
    }
    if (name == clapExtMiniCurveDisplay) {
        return &hostCurveDisplay;
    }
    if (name == clapExtTimerSupport && offers.timers) {
        return &timers;
    }
    if (name == clapExtPosixFdSupport && offers.fds) {
        return &hostFds;
    }
    return nullptr;
}

// Iterates over copies of both lists, so a plug-in that registers or unregisters from inside
// on_timer or on_fd leaves the loop valid. Each registered timer fires once and each descriptor
// gets a read notice, whether or not it is readable.
void ClapInstance::runTimersAndFds() {
    const auto* timers = extension<clap_plugin_timer_support_t>(clapExtTimerSupport);
    const auto* fds = extension<clap_plugin_posix_fd_support_t>(clapExtPosixFdSupport);
    for (const clap_id id : std::vector<clap_id>(record_.timers)) {
        timers->on_timer(plugin_, id);
    }
    for (const int fd : std::vector<int>(record_.fds)) {
        fds->on_fd(plugin_, fd, clapPosixFdRead);
    }
}

// The poll set is rebuilt from the current record on each pass, so descriptors registered during
// on_fd join the next pass. The remaining time is rounded up (12.3 ms left waits 13), and timeouts
// or errors just loop until the deadline.
void ClapInstance::watchFds(int milliseconds) {
    const auto* fds = extension<clap_plugin_posix_fd_support_t>(clapExtPosixFdSupport);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now()) {
        std::vector<pollfd> watched;
        for (const int fd : record_.fds) {
            watched.push_back({fd, POLLIN, 0});
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        if (poll(watched.data(), watched.size(), int(left)) <= 0) {
            continue;
        }
        for (const pollfd& p : watched) {
            if ((p.revents & POLLIN) != 0) {
                fds->on_fd(plugin_, p.fd, clapPosixFdRead);
            }
        }
    }
}

// The count is reset before the call, so requests the plug-in makes inside on_main_thread wait for
// the next answer instead of being lost.
void ClapInstance::answerCallbacks() {
    if (std::exchange(record_.callbacksRequested, 0) > 0) {
        plugin_->on_main_thread(plugin_);
    }
}

// Hands over the output gathered since the last take and leaves output_ empty.
std::vector<OutEvent> ClapInstance::takeOutput() {
    return std::exchange(output_, {});
}

// Fields follow clap_host_t: version, host_data, name, vendor, url, version string, then
// get_extension, request_restart, request_process and request_callback. Construction throws unless
// the plug-in initialises and offers parameters.
ClapInstance::ClapInstance(const ClapModule& module, const std::string& id, HostOffers offers)
    : offers_(offers) {
    host_ = {clapVersion, this,          "orvane tests", "Velmor", "",
             "1",         hostExtension, nothing,        nothing,  requestCallback};
    plugin_ = module.factory().create_plugin(&module.factory(), &host_, id.c_str());
    if (plugin_ == nullptr || !plugin_->init(plugin_)) {
        throw std::runtime_error("cannot make " + id);
    }
    params_ = extension<clap_plugin_params_t>(clapExtParams);
    if (params_ == nullptr) {
        throw std::runtime_error(id + " has no parameters");
    }
}

// Processing stops and the plug-in deactivates before destroy, the order CLAP requires.
ClapInstance::~ClapInstance() {
    if (plugin_ != nullptr) {
        deactivate();
        plugin_->destroy(plugin_);
    }
}

// Channel count of input port 0, or 0 when the ports extension or that port is missing, in which
// case process builds no channels at all.
std::uint32_t ClapInstance::channels() const {
    const auto* ports = extension<clap_plugin_audio_ports_t>(clapExtAudioPorts);
    clap_audio_port_info_t info{};
    return ports != nullptr && ports->get(plugin_, 0, true, &info) ? info.channel_count : 0;
}

void ClapInstance::flush(const std::vector<ParamEvent>& events) {
    std::vector<clap_event_param_value_t> list;
    for (const ParamEvent& e : events) {
        list.push_back(valueEvent(e));
    }
    EventList context{&list};
    const clap_input_events_t in{&context, eventCount, eventAt};
    const clap_output_events_t out{&output_, pushOut};
    params_->flush(plugin_, &in, &out);
}

// Blocks may range from 1 to maxFrames frames. Processing starts only after a successful
// activation, and the result reports activation alone, so a failed start_processing still returns
// true but leaves processing_ false.
bool ClapInstance::activate(double rate, std::uint32_t maxFrames) {
    active_ = plugin_->activate(plugin_, rate, 1, maxFrames);
    processing_ = active_ && plugin_->start_processing(plugin_);
    return active_;
}

void ClapInstance::deactivate() {
    if (processing_) {
        plugin_->stop_processing(plugin_);
        processing_ = false;
    }
    if (active_) {
        plugin_->deactivate(plugin_);
        active_ = false;
    }
}

std::vector<std::vector<float>> ClapInstance::process(const std::vector<float>& input,
                                                      const std::vector<ParamEvent>& events) {
    return run(std::vector<std::vector<float>>(channels(), input), events, false);
}

std::vector<std::vector<float>> ClapInstance::process(const std::vector<std::vector<float>>& input,
                                                      const std::vector<ParamEvent>& events) {
    return run(input, events, false);
}

std::vector<std::vector<float>>
ClapInstance::processInPlace(const std::vector<float>& input,
                             const std::vector<ParamEvent>& events) {
    return run(std::vector<std::vector<float>>(channels(), input), events, true);
}

// in is taken by value so that in-place processing writes into this private copy, which is then
// returned. The frame count comes from the first channel, and every channel is expected to have
// that length.
std::vector<std::vector<float>> ClapInstance::run(std::vector<std::vector<float>> in,
                                                  const std::vector<ParamEvent>& events,
                                                  bool inPlace) {
    const auto count = std::uint32_t(in.size());
    const std::size_t frames = count > 0 ? in[0].size() : 0;
    std::vector<std::vector<float>> out(count, std::vector<float>(frames, 0.0f));
    std::vector<float*> inPointers, outPointers;
    for (std::uint32_t c = 0; c < count; ++c) {
        inPointers.push_back(in[c].data());
        outPointers.push_back(inPlace ? in[c].data() : out[c].data());
    }
    std::vector<clap_event_param_value_t> list;
    for (const ParamEvent& e : events) {
        list.push_back(valueEvent(e));
    }
    call(std::uint32_t(frames), inPointers, outPointers, list);
    return inPlace ? in : out;
}

// Each call passes one input and one output buffer with no 64-bit data, no latency and no constant
// mask. The steady time advances by frames, so two 256-frame blocks start at 0 and 256.
void ClapInstance::call(std::uint32_t frames, std::vector<float*>& in, std::vector<float*>& out,
                        const std::vector<clap_event_param_value_t>& events) {
    EventList context{&events};
    const clap_input_events_t inEvents{&context, eventCount, eventAt};
    const clap_output_events_t outEvents{&output_, pushOut};
    const auto count = std::uint32_t(in.size());
    const clap_audio_buffer_t inBuffer{in.data(), nullptr, count, 0, 0};
    clap_audio_buffer_t outBuffer{out.data(), nullptr, count, 0, 0};
    const clap_process_t p{steadyTime_, frames, nullptr,   &inBuffer, &outBuffer,
                           1,           1,      &inEvents, &outEvents};
    status_ = plugin_->process(plugin_, &p);
    steadyTime_ += frames;
}

void ClapInstance::processPrepared(std::uint32_t frames, std::uint32_t events) {
    prepare(frames, events);
    call(frames, inPointers_, outPointers_, events_);
}

// Copies the same input into every channel, writing only its first input.size() samples when the
// prepared buffers are longer.
void ClapInstance::processPrepared(const std::vector<float>& input) {
    const auto frames = std::uint32_t(input.size());
    prepare(frames, 0);
    for (std::vector<float>& channel : in_) {
        std::copy(input.begin(), input.end(), channel.begin());
    }
    call(frames, inPointers_, outPointers_, events_);
}

// Rebuilds only when there are no buffers, they are shorter than frames, or the event count
// differs; with no channels it rebuilds on every call. Events for parameter 0 are spread evenly
// using 64-bit arithmetic: 4 events over 256 frames fall at 0, 64, 128 and 192 with values 0, 20,
// 40 and 60.
void ClapInstance::prepare(std::uint32_t frames, std::uint32_t events) {
    // The ports are asked on the thread of the first call only.
    if (!in_.empty() && in_[0].size() >= frames && events_.size() == events) {
        return;
    }
    const std::uint32_t count = channels();
    in_.assign(count, std::vector<float>(frames, 0.25f));
    out_.assign(count, std::vector<float>(frames));
    inPointers_.clear();
    outPointers_.clear();
    for (std::uint32_t c = 0; c < count; ++c) {
        inPointers_.push_back(in_[c].data());
        outPointers_.push_back(out_[c].data());
    }
    events_.clear();
    for (std::uint32_t k = 0; k < events; ++k) {
        events_.push_back(valueEvent(
            {std::uint32_t(std::uint64_t(k) * frames / events), 0, double(k * 20 % 100)}));
    }
}

// Gives nullopt when the plug-in reports it cannot read the value.
std::optional<double> ClapInstance::value(clap_id id) const {
    double v = 0;
    return params_->get_value(plugin_, id, &v) ? std::optional(v) : std::nullopt;
}

// The plug-in gets the 64-byte buffer with its size, and the result is read as a null-terminated
// string.
std::optional<std::string> ClapInstance::text(clap_id id, double value) const {
    char text[64];
    return params_->value_to_text(plugin_, id, value, text, sizeof text)
               ? std::optional<std::string>(text)
               : std::nullopt;
}

std::optional<double> ClapInstance::fromText(clap_id id, const std::string& text) const {
    double v = 0;
    return params_->text_to_value(plugin_, id, text.c_str(), &v) ? std::optional(v) : std::nullopt;
}

// Gives nullopt when the plug-in has no state extension or its save fails; otherwise the bytes it
// wrote, gathered chunk by chunk.
std::optional<std::string> ClapInstance::save(std::size_t chunk) const {
    const auto* state = extension<clap_plugin_state_t>(clapExtState);
    Stream s{{}, 0, chunk};
    const clap_ostream_t stream{&s, write};
    return state != nullptr && state->save(plugin_, &stream) ? std::optional(s.data) : std::nullopt;
}

// claimed reaches read unchanged, so a test can have the stream report more bytes than it actually
// delivers.
bool ClapInstance::load(const std::string& data, std::size_t chunk, std::int64_t claimed) {
    const auto* state = extension<clap_plugin_state_t>(clapExtState);
    Stream s{data, 0, chunk, claimed};
    const clap_istream_t stream{&s, read};
    return state != nullptr && state->load(plugin_, &stream);
}

} // namespace orvane::test
