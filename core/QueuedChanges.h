#pragma once

#include "core/AutomationQueue.h"
#include "engine/Controls.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orvane {

// Render thread. The timed changes of one block taken into the automation queue however many
// there are: the block is rendered in as many parts as the queue needs. The changes given one
// after another for one frame are folded to the last one per parameter (the queue would apply
// them in turn and leave the last), so a frame never brings more than parameterCount; when the
// queue has no room for a frame's changes, the frames before it are rendered first, which empties
// the queue of all but what falls due later. Rendering in parts gives the same bits as in one
// call, as the engine gives the same bits however a signal is split. For the plug-ins whose
// render thread is the queue's only producer.
template <class Queue, class RenderPart>
class QueuedChanges {
public:
    // renderPart(begin, end) renders frames [begin, end) of the block with what the queue holds,
    // its events timed from begin.
    QueuedChanges(Queue& queue, RenderPart& renderPart) : automation(queue), render(renderPart) {}

    // A change at a frame of the block: its offset is filled in here. One given out of time
    // order still lands at its frame, unless the part holding that frame was rendered already (it
    // then lands at the first frame not rendered); only changes in time order are sure of room in
    // the queue.
    void add(std::uint32_t frame, const velmorstrip::Event& event) {
        frame = std::max(frame, begin);
        if (frame != at) {
            flush();
            at = frame;
        }
        held[event.parameter] = true;
        latest[event.parameter] = event;
    }

    // Renders the block up to `end`; the changes given after count from there.
    void renderTo(std::uint32_t end) {
        flush();
        end = std::max(end, begin);
        render(begin, end);
        begin = at = end;
    }

private:
    void flush() {
        const auto count = std::uint32_t(std::count(held.begin(), held.end(), true));
        if (count == 0) {
            return;
        }
        if (count > automation.room() && at > begin) {
            render(begin, at);
            begin = at;
        }
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            if (held[id]) {
                latest[id].offset = at - begin;
                automation.push(latest[id]);
                held[id] = false;
            }
        }
    }

    Queue& automation;
    RenderPart& render;
    std::uint32_t begin = 0; // the first frame not rendered yet
    std::uint32_t at = 0;    // the frame of the changes held
    std::array<bool, parameterCount> held{};
    std::array<velmorstrip::Event, parameterCount> latest{};
};

} // namespace orvane
