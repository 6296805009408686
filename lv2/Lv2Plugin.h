#pragma once

#include "core/Instance.h"
#include "core/ParameterStore.h"
#include "lv2/Events.h"
#include "lv2/InlineDisplay.h"
#include "lv2/Ports.h"
#include "variants/Variant.h"

#include <lv2/state/state.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace orvane::lv2 {

// One instance of a variant's mono or stereo plug-in: LV2's calls translated onto the instance.
//
// A control port is read at the start of every block and counts as a change only when its value
// differs from the one read at the previous block; a change acts from the block's first frame, as
// a value set between blocks. A patch:Set on the events port lands at its frame. So a timed change
// holds until the host moves that control port again (or sends another event), and a port moved
// in the same block as an event for the same parameter gives way to the event from the event's
// frame on. A restored state likewise holds until a port moves: the host owns the ports and sets
// them itself when it loads a preset; a port it set since the plug-in last read it (away from its
// default, before the first block) overrides the restored value, so that a session reloads to
// what its ports show. A save gives what the next block would render with, ports the plug-in has
// not read yet included.
class Plugin {
public:
    // Instantiation thread. map may be null: the plug-in then ignores timed events and refuses
    // to save or restore. queueDraw, null without it, is how the host wants to hear that the
    // meters moved, so that it asks for the mixer strip's picture again.
    Plugin(const Variant& variant, double rate, std::uint32_t channels, const LV2_URID_Map* map,
           const QueueDraw* queueDraw);

    // Any thread, never while run runs.
    void connect(std::uint32_t port, void* data);
    // Instantiation thread.
    void activate();

    // Render thread (audio class).
    void run(std::uint32_t frames);

    // Host thread; save may run while run does, and restore too (state:threadSafeRestore).
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) const;
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    // The host's GUI thread: the mixer strip's picture of the meters as their ports last read.
    InlineSurface* renderPicture(std::uint32_t width, std::uint32_t maxHeight);

private:
    // Any thread: what save gives.
    ParameterVector valuesInForce() const;
    template <class ChangeStream>
    void takeControls(ChangeStream& changes);
    // A control port's value when the host set it since the plug-in last took it, else nothing;
    // `order` is how the value last taken is read.
    std::optional<float> portMoved(std::uint32_t port, std::memory_order order) const;
    void publishMeters();
    // Any thread: the readings as the meter ports hold them.
    MeterReading shownMeters() const;

    Instance<ParameterStore> instance;
    PortLayout ports;
    std::optional<Uris> uris;
    std::uint32_t channels;
    const QueueDraw* queueDraw;
    // The render thread's: the readings it last published.
    MeterReading published = metersAtRest;
    // The GUI thread's.
    InlinePicture picture;

    // Written by the render thread, read by save too: the control port values read at the
    // previous block (the defaults, which the store holds, before the first).
    std::array<std::atomic<float>, parameterCount> portsSeen;

    // Set by connect, read by run and by save, which may run beside it.
    std::array<std::atomic<const float*>, parameterCount> controls{};
    float* vuLevel = nullptr;
    float* gainReduction = nullptr;
    const float* enabled = nullptr;
    const LV2_Atom_Sequence* events = nullptr;
    std::array<const float*, 2> inputs{};
    std::array<float*, 2> outputs{};
};

} // namespace orvane::lv2
