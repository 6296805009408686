// Writes the Info.plist of the bundle of the variant named on the command line, whose factory
// function the build names: the bundle's identity and the AudioComponents entry that hosts'
// component registries read. Run by the build, so the registration never drifts from the
// constants the unit itself uses.

#include "orvane/Product.h"
#include "variants/Component.h"
#include "variants/Identity.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orvane;

CFStringRef text(std::string_view s) {
    return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(s.data()),
                                   CFIndex(s.size()), kCFStringEncodingUTF8, false);
}

CFNumberRef integer(std::int64_t v) {
    return CFNumberCreate(nullptr, kCFNumberSInt64Type, &v);
}

// Takes over one reference to each value.
CFDictionaryRef dictionary(const std::vector<std::pair<const char*, CFTypeRef>>& entries) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
    for (const auto& [key, value] : entries) {
        const CFStringRef k = text(key);
        CFDictionarySetValue(d, k, value);
        CFRelease(k);
        CFRelease(value);
    }
    return d;
}

CFArrayRef array(const std::vector<CFTypeRef>& values) {
    const CFArrayRef a = CFArrayCreate(nullptr, const_cast<const void**>(values.data()),
                                       CFIndex(values.size()), &kCFTypeArrayCallBacks);
    for (CFTypeRef v : values) {
        CFRelease(v);
    }
    return a;
}

} // namespace

int main(int argc, char** argv) {
    const Variant* named = argc == 4 ? variantNamed(argv[1]) : nullptr;
    if (named == nullptr) {
        std::fprintf(stderr, "usage: %s VARIANT FACTORY_FUNCTION INFO_PLIST\n", argv[0]);
        return 2;
    }
    const Variant& variant = *named;
    const char* path = argv[3];
    const std::string name(variant.name);
    std::vector<CFTypeRef> tags;
    for (const std::string_view tag : componentTags) {
        tags.push_back(text(tag));
    }
    const CFDictionaryRef component = dictionary({
        {"type", text(fourCharText(componentType))},
        {"subtype", text(fourCharText(subtypeOf(variant)))},
        {"manufacturer", text(fourCharText(manufacturerCode))},
        {"name", text(std::string(vendor) + ": " + name)},
        {"description", text(product::description)},
        {"version",
         integer(product::versionMajor << 16 | product::versionMinor << 8 | product::versionPatch)},
        {"factoryFunction", text(argv[2])},
        {"tags", array(tags)},
    });
    const CFDictionaryRef info = dictionary({
        {"CFBundleIdentifier", text(bundleIdentifierOf(variant))},
        {"CFBundleName", text(name)},
        {"CFBundleExecutable", text(name)},
        {"CFBundlePackageType", text("BNDL")},
        {"CFBundleVersion", text(product::version)},
        {"CFBundleShortVersionString", text(product::version)},
        {"AudioComponents", array({component})},
    });
    const CFDataRef xml =
        CFPropertyListCreateData(nullptr, info, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
    CFRelease(info);
    std::FILE* out = std::fopen(path, "wb");
    const bool written = xml != nullptr && out != nullptr &&
                         std::fwrite(CFDataGetBytePtr(xml), 1, std::size_t(CFDataGetLength(xml)),
                                     out) == std::size_t(CFDataGetLength(xml));
    const bool closed = out != nullptr && std::fclose(out) == 0;
    if (xml != nullptr) {
        CFRelease(xml);
    }
    if (!written || !closed) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path);
        return 1;
    }
    return 0;
}
