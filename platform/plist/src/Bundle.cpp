/*
 * Models a bundle as a directory holding Contents/Info.plist, Contents/Resources and an executable
 * at Contents/<machine>-linux/<name>.so. CFBundleCreate keeps one __CFBundle per directory path in
 * a process-wide, mutex-guarded table, so creating a bundle twice returns the same object with one
 * more reference. The table holds its own reference to each bundle, which keeps the pointers
 * handed out by CFBundleGetBundleWithIdentifier valid. A missing or malformed Info.plist yields an
 * empty info dictionary, so every bundle has one.
 */
#include "Object.h"

#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>

// Owns one reference each to its directory URL and its info dictionary, released together in the
// destructor.
struct __CFBundle : __CFObject {
    __CFBundle(CFURLRef u, CFDictionaryRef i) : __CFObject(typeBundle), url(u), info(i) {}
    ~__CFBundle() override {
        CFRelease(url);
        CFRelease(info);
    }
    CFURLRef url;
    CFDictionaryRef info;
};

const CFStringRef kCFBundleIdentifierKey = CFSTR("CFBundleIdentifier");
const CFStringRef kCFBundleExecutableKey = CFSTR("CFBundleExecutable");
const CFStringRef kCFBundleNameKey = CFSTR("CFBundleName");
const CFStringRef kCFBundleVersionKey = CFSTR("CFBundleVersion");

namespace {

// Every bundle made in this process, by directory. Bundles are never freed: their identifiers
// must keep answering, and a loaded executable may point into them.
struct Table {
    std::mutex mutex;
    std::map<std::string, __CFBundle*> byPath;
};

Table& table() {
    // Allocated once and never deleted, so the table stays usable even while static objects are
    // being destroyed.
    static auto* t = new Table;
    return *t;
}

const __CFURL* urlOf(CFURLRef u) {
    return cf::as<__CFURL>(u, typeURL);
}

bool isDirectory(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool isFile(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

CFDictionaryRef readInfo(const std::string& directory) {
    const std::string path = directory + "/Contents/Info.plist";
    CFURLRef plist = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path.c_str()), static_cast<CFIndex>(path.size()),
        false);
    CFDataRef data = nullptr;
    CFPropertyListRef info = nullptr;
    // Any failure (no file, unreadable, not a property list) leaves info null; CFRelease accepts
    // null, so the releases below need no checks.
    if (plist != nullptr && CFURLCreateDataAndPropertiesFromResource(nullptr, plist, &data, nullptr,
                                                                     nullptr, nullptr)) {
        info = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr);
        CFRelease(data);
    }
    CFRelease(plist);
    // A property list whose root is not a dictionary is dropped in favour of an empty dictionary.
    if (info != nullptr && CFGetTypeID(info) == typeDictionary) {
        return static_cast<CFDictionaryRef>(info);
    }
    CFRelease(info);
    return CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                              &kCFTypeDictionaryValueCallBacks);
}

const __CFBundle* bundle(CFTypeRef ref) {
    return cf::as<__CFBundle>(ref, typeBundle);
}

} // namespace

CFTypeID CFBundleGetTypeID(void) {
    return typeBundle;
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL) {
    auto* u = urlOf(bundleURL);
    // A non-URL, or a path that is not an existing directory, gives null and records nothing.
    if (u == nullptr || !isDirectory(u->path)) {
        return nullptr;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // The table is keyed by the URL's path text exactly as stored.
    auto found = t.byPath.find(u->path);
    if (found != t.byPath.end()) {
        CFRetain(found->second);
        return found->second;
    }
    // The stored URL is rebuilt and marked as a directory whatever flag the caller's URL had; the
    // caller's URL itself is not kept.
    CFURLRef directory = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(u->path.c_str()),
        static_cast<CFIndex>(u->path.size()), true);
    auto* b = new __CFBundle(directory, readInfo(u->path));
    t.byPath.emplace(u->path, b);
    CFRetain(b); // the table's own reference
    return b;
}

// Two folders of the search path can hold copies of one bundle; the answer is the copy whose
// code this process runs, found by its file (a copy elsewhere is another file), else the first.
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID) {
    auto* id = cf::string(bundleID);
    if (id == nullptr) {
        return nullptr;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    CFBundleRef first = nullptr;
    for (auto& [path, b] : t.byPath) {
        auto* own = cf::string(CFDictionaryGetValue(b->info, kCFBundleIdentifierKey));
        if (own == nullptr || own->utf8 != id->utf8) {
            continue;
        }
        // The first bundle with a matching identifier is kept as the fallback, even when it has no
        // executable.
        first = first ? first : b;
        CFURLRef executable = CFBundleCopyExecutableURL(b);
        if (executable == nullptr) {
            continue;
        }
        // RTLD_NOLOAD makes dlopen only report a library that is already loaded, never load one;
        // the handle's extra reference is dropped at once by dlclose.
        void* loaded = dlopen(urlOf(executable)->path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        CFRelease(executable);
        if (loaded != nullptr) {
            dlclose(loaded);
            // The bundle is returned without a retain; the table's reference keeps it alive.
            return b;
        }
    }
    return first;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef b) {
    auto* identifier = CFBundleGetValueForInfoDictionaryKey(b, kCFBundleIdentifierKey);
    // An identifier stored as anything but a string gives null.
    return cf::string(identifier) ? static_cast<CFStringRef>(identifier) : nullptr;
}

CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef b) {
    // The info dictionary is lent, not retained.
    return bundle(b) ? bundle(b)->info : nullptr;
}

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef b, CFStringRef key) {
    return bundle(b) ? CFDictionaryGetValue(bundle(b)->info, key) : nullptr;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef b) {
    return bundle(b) ? static_cast<CFURLRef>(CFRetain(bundle(b)->url)) : nullptr;
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef b) {
    if (bundle(b) == nullptr) {
        return nullptr;
    }
    // Always <bundle>/Contents/Resources, whether or not that folder exists.
    return CFURLCreateCopyAppendingPathComponent(nullptr, bundle(b)->url,
                                                 CFSTR("Contents/Resources"), true);
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef b, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName) {
    auto* name = cf::string(resourceName);
    // A missing or empty name, or a non-bundle, gives null.
    if (bundle(b) == nullptr || name == nullptr || name->utf8.empty()) {
        return nullptr;
    }
    std::string path = urlOf(bundle(b)->url)->path + "/Contents/Resources/";
    if (auto* sub = cf::string(subDirName); sub != nullptr && !sub->utf8.empty()) {
        path += sub->utf8 + "/";
    }
    path += name->utf8;
    if (auto* type = cf::string(resourceType); type != nullptr && !type->utf8.empty()) {
        // For example, name "Icon", type "png" and subdirectory "img" give
        // <bundle>/Contents/Resources/img/Icon.png; type ".png" gives the same path.
        path += (type->utf8[0] == '.' ? "" : ".") + type->utf8;
    }
    // Only an existing regular file is returned; a directory of that name gives null.
    if (!isFile(path)) {
        return nullptr;
    }
    return CFURLCreateFromFileSystemRepresentation(nullptr,
                                                   reinterpret_cast<const UInt8*>(path.c_str()),
                                                   static_cast<CFIndex>(path.size()), false);
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef b) {
    // When b is not a bundle the lookup gives null and the function returns here, before bundle(b)
    // is dereferenced below.
    auto* name = cf::string(CFBundleGetValueForInfoDictionaryKey(b, kCFBundleExecutableKey));
    if (name == nullptr || name->utf8.empty()) {
        return nullptr;
    }
    const std::string path =
        urlOf(bundle(b)->url)->path + "/Contents/" ORVANE_MACHINE "-linux/" + name->utf8 + ".so";
    return CFURLCreateFromFileSystemRepresentation(nullptr,
                                                   reinterpret_cast<const UInt8*>(path.c_str()),
                                                   static_cast<CFIndex>(path.size()), false);
}
