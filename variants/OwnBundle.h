#pragma once

#include "variants/Component.h"

#include <CoreFoundation/CoreFoundation.h>

namespace orvane {

// A variant's bundle, found by its identifier among the bundles the process has loaded; null
// when it is not among them. Not retained.
inline CFBundleRef ownBundle(std::string_view id) {
    const CFStringRef identifier =
        CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(id.data()),
                                CFIndex(id.size()), kCFStringEncodingUTF8, false);
    const CFBundleRef bundle = CFBundleGetBundleWithIdentifier(identifier);
    CFRelease(identifier);
    return bundle;
}

#ifdef ORVANE_VARIANT
inline CFBundleRef ownBundle() {
    return ownBundle(registration.bundleIdentifier);
}
#endif

} // namespace orvane
