#include "bundles/BundleResources.h"

#include "variants/Identity.h"

#include <CoreFoundation/CoreFoundation.h>

#include <array>

namespace orvane::editor {

std::filesystem::path bundleResources(const Variant& variant) {
    const CFStringRef identifier = CFStringCreateWithCString(
        nullptr, bundleIdentifierOf(variant).c_str(), kCFStringEncodingUTF8);
    const CFBundleRef bundle = CFBundleGetBundleWithIdentifier(identifier);
    CFRelease(identifier);
    if (bundle == nullptr) {
        return {};
    }
    const CFURLRef url = CFBundleCopyResourcesDirectoryURL(bundle);
    std::array<char, 4096> path{};
    const bool found = url != nullptr &&
                       CFURLGetFileSystemRepresentation(
                           url, true, reinterpret_cast<UInt8*>(path.data()), CFIndex(path.size()));
    if (url != nullptr) {
        CFRelease(url);
    }
    return found ? std::filesystem::path(path.data()) : std::filesystem::path();
}

} // namespace orvane::editor
