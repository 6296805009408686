#pragma once

#include <cmath>

// The rule a saved parameter value must pass before a restore may write it: whatever the state's
// format, the store only ever takes values its definitions allow.
namespace velmorstate {

namespace detail {

inline bool isWhole(double v) {
    return v == std::round(v);
}

} // namespace detail

// Finite, within the definition's range, and a whole number for a switch or a whole-number
// parameter.
template <class Definition>
bool admits(const Definition& d, double v) {
    if (!std::isfinite(v) || v < d.minimum || v > d.maximum) {
        return false;
    }
    return !(d.isSwitch || d.wholeNumber) || detail::isWhole(v);
}

} // namespace velmorstate
