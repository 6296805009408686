#pragma once

#include "variants/Component.h"

#include <CoreFoundation/CoreFoundation.h>

#include <string>

namespace orvane {

// The variant's bundle, found by its identifier among the bundles the process has loaded; null
// when it is not among them. Not retained.
inline CFBundleRef ownBundle(const Variant& v) {
    const std::string id = bundleIdentifierOf(v);
    const CFStringRef identifier =
        CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(id.data()),
                                CFIndex(id.size()), kCFStringEncodingUTF8, false);
    const CFBundleRef bundle = CFBundleGetBundleWithIdentifier(identifier);
    CFRelease(identifier);
    return bundle;
}

} // namespace orvane
