/*
 * Maps the atom, patch and per-parameter URIs through the host's URID map once, then answers two
 * questions for the event reader: which parameter a URID names, and what number an atom body
 * holds. Integer bodies are widened to double.
 */
#include "lv2/Events.h"

#include <lv2/patch/patch.h>

#include <algorithm>

namespace orvane::lv2 {

Uris::Uris(const LV2_URID_Map& map)
    : atomFloat(map.map(map.handle, LV2_ATOM__Float)),
      atomDouble(map.map(map.handle, LV2_ATOM__Double)),
      atomInt(map.map(map.handle, LV2_ATOM__Int)), atomLong(map.map(map.handle, LV2_ATOM__Long)),
      atomUrid(map.map(map.handle, LV2_ATOM__URID)),
      atomObject(map.map(map.handle, LV2_ATOM__Object)),
      atomBlank(map.map(map.handle, LV2_ATOM__Blank)),
      atomFrameTime(map.map(map.handle, LV2_ATOM__frameTime)),
      patchSet(map.map(map.handle, LV2_PATCH__Set)),
      patchProperty(map.map(map.handle, LV2_PATCH__property)),
      patchValue(map.map(map.handle, LV2_PATCH__value)) {
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        parameters[id] = map.map(map.handle, parameterUri(id).c_str());
    }
}

std::uint32_t Uris::parameterOf(LV2_URID urid) const {
    // A failed mapping stores 0 in parameters, so without this check a URID of 0 would match that
    // unmapped slot.
    if (urid == 0) {
        return parameterCount;
    }
    // find gives end when nothing matches, so the distance is parameterCount, the same
    // no-parameter answer; duplicates resolve to the lowest identifier.
    return std::uint32_t(std::find(parameters.begin(), parameters.end(), urid) -
                         parameters.begin());
}

std::optional<double> Uris::number(LV2_URID type, std::uint32_t size, const void* body) const {
    // Type and size must both match, so a body of another width is refused rather than
    // reinterpreted.
    if (type == atomFloat && size == sizeof(float)) {
        return *static_cast<const float*>(body);
    }
    if (type == atomDouble && size == sizeof(double)) {
        return *static_cast<const double*>(body);
    }
    if (type == atomInt && size == sizeof(std::int32_t)) {
        return double(*static_cast<const std::int32_t*>(body));
    }
    if (type == atomLong && size == sizeof(std::int64_t)) {
        return double(*static_cast<const std::int64_t*>(body));
    }
    return std::nullopt;
}

} // namespace orvane::lv2
