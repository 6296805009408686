#pragma once

#include "core/HostParameters.h"
#include "vst3/abi/Processor.h"

#include <array>
#include <cstdint>
#include <optional>

// VST 3 sends a parameter's changes in a block as points on a line: the value glides from each
// point to the next of its queue, and stays at the last. A host may leave the block's first
// corner out: the line then starts where the previous block left the value, at its last frame,
// which is how ramps that span blocks arrive as one point at each block's last sample. Here the
// points of every queue are read in time order and given to the instance's change stream as
// steps and glides, however many there are.
namespace orvane::vst3plugin {

// One queue read from its first point to its last: each call to next gives the change that
// begins at the next frame on the line.
class Corners {
public:
    struct Change {
        enum Kind { none, step, glide, glideOn } kind = none;
        std::uint32_t frame = 0;
        std::uint32_t length = 0;
        float from = 0;
        float to = 0;
    };

    Corners() = default;
    Corners(vst3::IParamValueQueue& q, const Variant& variant, std::uint32_t frames)
        : queue(&q), id(q.getParameterId()), count(q.getPointCount()), blockFrames(frames),
          isSwitch(listedDefinition(variant, id)->isSwitch), shown(&variant) {}

    std::uint32_t parameter() const { return id; }

    // The next change of the queue, kind none once it is read whole.
    Change next() {
        while (const std::optional<Point> p = read()) {
            if (isSwitch) {
                return {Change::step, p->frame, 0, p->value, p->value};
            }
            if (!corner) {
                corner = p;
                // The line from the last frame of the previous block.
                if (p->frame > 0) {
                    return {Change::glideOn, 0, p->frame, 0, p->value};
                }
                continue;
            }
            const Point from = *corner;
            corner = p;
            if (p->frame > from.frame) {
                return {Change::glide, from.frame, p->frame - from.frame, from.value, p->value};
            }
            return {Change::step, from.frame, 0, from.value, from.value};
        }
        // The last point is where the value stays.
        if (corner) {
            const Point last = *corner;
            corner.reset();
            return {Change::step, last.frame, 0, last.value, last.value};
        }
        return {};
    }

private:
    struct Point {
        std::uint32_t frame;
        float value;
    };

    // The next point that holds a number, its frame held inside the block and not before the
    // point read last; points a host gives out of order land with the one before.
    std::optional<Point> read() {
        while (queue != nullptr && index < count) {
            std::int32_t offset = 0;
            vst3::ParamValue fraction = 0;
            const bool got = queue->getPoint(index++, offset, fraction) == vst3::resultOk;
            const std::optional<float> value =
                got ? incomingFraction(*shown, id, fraction) : std::nullopt;
            if (value) {
                lastFrame = std::max(lastFrame, incomingFrame(offset, blockFrames));
                return Point{lastFrame, *value};
            }
        }
        return std::nullopt;
    }

    vst3::IParamValueQueue* queue = nullptr;
    std::uint32_t id = 0;
    std::int32_t count = 0;
    std::int32_t index = 0;
    std::uint32_t blockFrames = 0;
    std::uint32_t lastFrame = 0;
    bool isSwitch = false;
    const Variant* shown = nullptr;
    std::optional<Point> corner;
};

// Gives every listed queue's changes to `changes` (the instance's ChangeStream) in time order;
// at one frame the bypass comes after the values, so that they are in force when it switches.
// A host sends one queue a parameter; a second one for the same parameter is passed over.
template <class ChangeStream>
void decodeCorners(vst3::IParameterChanges& in, const Variant& variant, std::uint32_t frames,
                   ChangeStream& changes) {
    constexpr std::size_t bypassSlot = parameterCount;
    std::array<Corners, parameterCount + 1> queues{};
    std::array<Corners::Change, parameterCount + 1> due{};
    const std::int32_t count = in.getParameterCount();
    for (std::int32_t q = 0; q < count; ++q) {
        vst3::IParamValueQueue* queue = in.getParameterData(q);
        if (queue == nullptr || listedDefinition(variant, queue->getParameterId()) == nullptr) {
            continue;
        }
        const std::uint32_t id = queue->getParameterId();
        const std::size_t slot = id == bypassId ? bypassSlot : id;
        if (due[slot].kind == Corners::Change::none) {
            queues[slot] = Corners(*queue, variant, frames);
            due[slot] = queues[slot].next();
        }
    }
    for (;;) {
        std::size_t first = due.size();
        for (std::size_t slot = 0; slot < due.size(); ++slot) {
            if (due[slot].kind != Corners::Change::none &&
                (first == due.size() || due[slot].frame < due[first].frame)) {
                first = slot;
            }
        }
        if (first == due.size()) {
            return;
        }
        const Corners::Change& c = due[first];
        const std::uint32_t id = queues[first].parameter();
        if (first == bypassSlot) {
            changes.bypass(c.frame, c.to > 0);
        } else if (c.kind == Corners::Change::glide) {
            changes.glide(c.frame, id, c.length, c.from, c.to);
        } else if (c.kind == Corners::Change::glideOn) {
            changes.glideOn(c.frame, id, c.length, c.to);
        } else {
            changes.step(c.frame, id, c.to);
        }
        due[first] = queues[first].next();
    }
}

} // namespace orvane::vst3plugin
