#include "editor/BundleResources.h"

#include "variants/OwnBundle.h"

#include <CoreFoundation/CoreFoundation.h>

#include <array>

namespace orvane::editor {

std::filesystem::path bundleResources(const Variant& variant) {
    const CFBundleRef bundle = ownBundle(variant);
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
