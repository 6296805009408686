#pragma once
// The record's Lookup: one C method per selector, each finding the unit behind the record,
// calling it and turning any exception into its status (logged, except on the render thread).

#include <AudioUnitSDK/AUBase.h>

namespace ausdk {

struct AUBaseLookup {
    // Initialize to SetParameter, Reset, the property-listener, render, render-notify and
    // schedule-parameters selectors; NULL for the rest.
    static AudioComponentMethod Lookup(SInt16 selector);
};

} // namespace ausdk
