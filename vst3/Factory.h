#pragma once

#include "variants/Identity.h"
#include "variants/Variant.h"
#include "vst3/abi/Base.h"

namespace orvane::vst3plugin {

// A variant's class identifier: the vendor's code, the product's, the format's and the
// variant's subtype, the same in every build, so that hosts find a saved session's plug-in again.
constexpr vst3::Uid classIdOf(const Variant& v) {
    return vst3::uid(manufacturerCode, fourCharCode("Orvn"), fourCharCode("VST3"), subtypeOf(v));
}

// Where hosts file the plug-ins.
inline constexpr const char* subCategories = "Fx|Dynamics|EQ";

} // namespace orvane::vst3plugin
