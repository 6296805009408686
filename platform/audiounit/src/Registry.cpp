// Component bundles on the search path, and loading them. A bundle is read when found (its
// Info.plist's AudioComponents entries become components) and its .so is opened, RTLD_LOCAL,
// when the first instance of one of its components is made.

#include "Internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <syslog.h>

namespace {

// Holds the calling thread's last refusal or failure message; succeed clears it.
// OrvaneComponentRegistryLastMessage hands out its buffer, which stays valid until that thread's
// next fail or succeed.
thread_local std::string lastMessage;

// Shared by every scan and bundle addition; each access below holds its mutex.
struct Scan {
    std::mutex mutex;                  // one scan or bundle registration at a time
    std::set<std::string> bundles;     // every bundle directory read so far
    std::vector<std::string> problems; // one sentence per refusal
    // Set after the first full pass over the search path, so scanOnce runs scanLocked just once; a
    // rescan ignores it.
    bool scanned = false;
};

Scan& scanState() {
    // Allocated and never deleted, so the state outlives static destruction and calls made late at
    // exit still find it.
    static auto* s = new Scan;
    return *s;
}

// Owns one CF reference.
struct Owned {
    CFTypeRef ref = nullptr;
    // Only a non-null reference is released; each Owned here is given the result of a Create or
    // Copy call, so the release balances it.
    ~Owned() {
        if (ref != nullptr) {
            CFRelease(ref);
        }
    }
};

// Folders in priority order: each AUDIO_COMPONENT_PATH element, then ~/.audio-components, then the
// two system folders. Since registerComponent keeps the first of equal descriptions, a component
// earlier in this list shadows one later.
std::vector<std::string> searchPath() {
    std::vector<std::string> folders;
    if (const char* variable = std::getenv("AUDIO_COMPONENT_PATH")) {
        std::string list = variable;
        std::size_t start = 0;
        // Splits on colons and drops empty elements. For "a::b:" the passes give "a" (0..1),
        // nothing (2..2), "b" (3..4) and nothing (5..5); then start becomes 6 and the loop ends.
        while (start <= list.size()) {
            // find returns npos after the last colon, and min turns that into the string's end so
            // the final element is still taken.
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start) {
                folders.push_back(list.substr(start, end - start));
            }
            start = end + 1;
        }
    }
    // An unset or empty HOME adds no folder, rather than one at the root.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folders.push_back(std::string(home) + "/.audio-components");
    }
    folders.push_back("/usr/local/lib/audio-components");
    folders.push_back("/usr/lib/audio-components");
    return folders;
}

bool isDirectory(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool isFile(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Returns empty for null, for a non-string, and when CFStringGetCStringPtr gives no UTF-8 pointer.
std::string text(CFTypeRef value) {
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) {
        return {};
    }
    const char* p = CFStringGetCStringPtr(static_cast<CFStringRef>(value), kCFStringEncodingUTF8);
    return p != nullptr ? p : "";
}

// A four-character code written as its four ASCII characters, or as a number.
bool fourCharCode(CFTypeRef value, OSType& out) {
    if (value == nullptr) {
        return false;
    }
    // A number is taken as the code's value. The range lets negatives down to INT32_MIN through,
    // and they wrap on the cast, so -1 becomes 0xFFFFFFFF.
    if (CFGetTypeID(value) == CFNumberGetTypeID()) {
        SInt64 n = 0;
        if (!CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &n) ||
            n < INT32_MIN || n > UINT32_MAX) {
            return false;
        }
        out = static_cast<OSType>(n);
        return true;
    }
    const std::string s = text(value);
    // A string must have exactly four bytes, each printable ASCII, packed with the first byte
    // highest: "ABCD" gives 0x41424344.
    if (s.size() != 4) {
        return false;
    }
    out = 0;
    for (unsigned char c : s) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
        out = (out << 8) | c;
    }
    return true;
}

// Records a refusal: on the thread's message, in the problem list, in the log.
OSStatus refuse(Scan& scan, OSStatus status, const std::string& message) {
    // The problem list keeps every refusal for the life of the process, for
    // OrvaneComponentRegistryCopyProblems.
    audiounit::fail(message);
    scan.problems.push_back(message);
    return status;
}

// Reads and checks a bundle's Contents/Info.plist. Leaves the dictionary in `info`, or
// records the refusal and returns its status.
OSStatus readInfo(Scan& scan, const std::string& path, const std::string& infoPath, Owned& info) {
    Owned infoURL{CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(infoPath.c_str()),
        static_cast<CFIndex>(infoPath.size()), false)};
    Owned bytes;
    SInt32 code = 0;
    // On failure, code holds an errno-style value, used below to tell an oversized or non-regular
    // file from a missing one.
    if (!CFURLCreateDataAndPropertiesFromResource(nullptr, static_cast<CFURLRef>(infoURL.ref),
                                                  reinterpret_cast<CFDataRef*>(&bytes.ref), nullptr,
                                                  nullptr, &code)) {
        // Only a file of a property list's size is read: a link to a device or a huge file
        // is refused by name instead of filling the memory.
        if (code == EFBIG) {
            // kCFURLLargestResource is in bytes; shifting it right by 20 gives whole megabytes for
            // the message.
            return refuse(scan, kAudioUnitErr_InvalidFile,
                          infoPath + " is larger than " +
                              std::to_string(kCFURLLargestResource >> 20) +
                              " MB, too large to be a bundle's property list");
        }
        if (code == EINVAL || code == EISDIR) {
            return refuse(scan, kAudioUnitErr_InvalidFile, infoPath + " is not a regular file");
        }
        return refuse(scan, kAudio_FileNotFoundError,
                      path + " has no readable Contents/Info.plist");
    }
    CFErrorRef readError = nullptr;
    info.ref = CFPropertyListCreateWithData(nullptr, static_cast<CFDataRef>(bytes.ref), 0, nullptr,
                                            &readError);
    // Taking ownership at once releases the error on every return path.
    Owned error{readError};
    // Parsing can succeed with an array or a string at the top, but only a dictionary is accepted.
    if (info.ref == nullptr || CFGetTypeID(info.ref) != CFDictionaryGetTypeID()) {
        // A description is asked for only when the parser gave an error; it is appended in
        // parentheses.
        Owned why{readError ? CFErrorCopyDescription(readError) : nullptr};
        return refuse(scan, kAudioUnitErr_InvalidFile,
                      infoPath + " is not a property-list dictionary" +
                          (why.ref ? " (" + text(why.ref) + ")" : std::string()));
    }
    return noErr;
}

// The path of the bundle's executable, none when its Info.plist names none. Creating the
// bundle makes it known to CFBundleGetBundleWithIdentifier from now on, so a unit can find its
// resources.
std::optional<std::string> executablePathOf(const std::string& path) {
    Owned bundleURL{CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path.c_str()), static_cast<CFIndex>(path.size()),
        true)};
    // A null bundle yields no executable, which the caller reports the same way as a missing
    // CFBundleExecutable.
    Owned bundle{CFBundleCreate(nullptr, static_cast<CFURLRef>(bundleURL.ref))};
    Owned executable{bundle.ref ? CFBundleCopyExecutableURL(
                                      static_cast<CFBundleRef>(const_cast<void*>(bundle.ref)))
                                : nullptr};
    if (executable.ref == nullptr) {
        return std::nullopt;
    }
    Owned executablePath{
        CFURLCopyFileSystemPath(static_cast<CFURLRef>(executable.ref), kCFURLPOSIXPathStyle)};
    return text(executablePath.ref);
}

// Makes the component one AudioComponents entry describes, or null after telling `note` every
// problem with it.
template <class Note>
std::unique_ptr<OpaqueAudioComponent> readEntry(CFTypeRef item, const std::string& where,
                                                Note&& note) {
    // Every check below runs before returning, so note hears each problem of one entry, not just
    // the first.
    if (CFGetTypeID(item) != CFDictionaryGetTypeID()) {
        note(kAudioUnitErr_InvalidFile, where + " is not a dictionary");
        return nullptr;
    }
    auto entry = static_cast<CFDictionaryRef>(item);
    auto component = std::make_unique<OpaqueAudioComponent>();
    AudioComponentDescription& d = component->description;
    bool complete = true;
    for (auto [key, field] :
         {std::pair{"type", &d.componentType}, std::pair{"subtype", &d.componentSubType},
          std::pair{"manufacturer", &d.componentManufacturer}}) {
        // A key string is built for each field, and Owned releases it at the end of that pass.
        Owned k{CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8)};
        CFTypeRef value = CFDictionaryGetValue(entry, k.ref);
        if (!fourCharCode(value, *field)) {
            // Status and message tell a missing key from a present but malformed one.
            note(value ? kAudioUnitErr_InvalidFile : kAudioUnitErr_MissingKey,
                 where + (value
                              ? " has a " + std::string(key) + " that is not a four-character code"
                              : " has no " + std::string(key)));
            complete = false;
        }
    }
    CFTypeRef version = CFDictionaryGetValue(entry, CFSTR("version"));
    SInt64 v = 0;
    // The version must be a CFNumber from 0 to UINT32_MAX. A value that is present but wrong gets
    // InvalidFile, and an absent one gets MissingKey.
    if (version == nullptr || CFGetTypeID(version) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(version), kCFNumberSInt64Type, &v) || v < 0 ||
        v > UINT32_MAX) {
        note(version ? kAudioUnitErr_InvalidFile : kAudioUnitErr_MissingKey,
             where + " has no version number");
        complete = false;
    }
    // v may be unchecked here, but then complete is false and the component is dropped below.
    component->version = static_cast<UInt32>(v);
    component->name = text(CFDictionaryGetValue(entry, CFSTR("name")));
    component->factoryName = text(CFDictionaryGetValue(entry, CFSTR("factoryFunction")));
    if (component->name.empty() || component->factoryName.empty()) {
        note(kAudioUnitErr_MissingKey, where + " needs a name and a factoryFunction");
        complete = false;
    }
    if (!complete) {
        return nullptr;
    }
    // The value is compared by pointer with kCFBooleanTrue, so only a true boolean sets the flag;
    // a number 1 does not.
    if (CFDictionaryGetValue(entry, CFSTR("sandboxSafe")) == kCFBooleanTrue) {
        d.componentFlags |= kAudioComponentFlag_SandboxSafe;
    }
    return component;
}

// Adds a component to the process's list, or aside as shadowed when one with the same type,
// subtype and manufacturer is there already; that is not an error of this bundle's (the search
// path says which one wins).
void registerComponent(std::unique_ptr<OpaqueAudioComponent> component) {
    const AudioComponentDescription& d = component->description;
    auto& all = audiounit::components();
    // The scan lock is already held by the caller while this lock is taken.
    std::lock_guard lock(all.mutex);
    const bool shadowed = std::any_of(all.list.begin(), all.list.end(), [&](auto& c) {
        return c->description.componentType == d.componentType &&
               c->description.componentSubType == d.componentSubType &&
               c->description.componentManufacturer == d.componentManufacturer;
    });
    (shadowed ? all.shadowed : all.list).push_back(std::move(component));
}

// Reads one bundle; the caller holds the scan lock. Returns the status of its first problem.
OSStatus addBundle(Scan& scan, const std::string& path) {
    if (!isDirectory(path)) {
        return refuse(scan, kAudio_FileNotFoundError, "there is no bundle directory at " + path);
    }
    // Recorded before reading, so a bundle that fails is not read again, nor its problems listed
    // again, by a rescan or a later add of the same path.
    scan.bundles.insert(path);
    const std::string infoPath = path + "/Contents/Info.plist";
    Owned info;
    if (OSStatus status = readInfo(scan, path, infoPath, info); status != noErr) {
        return status;
    }
    // Resolved once per bundle and copied into each of its components; factoryOf opens the library
    // later.
    const std::optional<std::string> executablePath = executablePathOf(path);
    if (!executablePath) {
        return refuse(scan, kAudioUnitErr_MissingKey, infoPath + " names no CFBundleExecutable");
    }
    auto entries = static_cast<CFArrayRef>(
        CFDictionaryGetValue(static_cast<CFDictionaryRef>(info.ref), CFSTR("AudioComponents")));
    if (entries == nullptr || CFGetTypeID(entries) != CFArrayGetTypeID() ||
        CFArrayGetCount(entries) == 0) {
        return refuse(scan, kAudioUnitErr_MissingKey, infoPath + " has no AudioComponents entries");
    }
    OSStatus first = noErr;
    // Every problem is recorded, but the returned status is that of the first one.
    auto note = [&](OSStatus status, const std::string& message) {
        refuse(scan, status, message);
        if (first == noErr) {
            first = status;
        }
    };
    // A bad entry is skipped while the good entries of the same bundle still register, so a
    // nonzero return does not mean nothing was added.
    for (CFIndex i = 0; i < CFArrayGetCount(entries); ++i) {
        const std::string where = infoPath + ", AudioComponents entry " + std::to_string(i);
        if (auto component = readEntry(CFArrayGetValueAtIndex(entries, i), where, note)) {
            component->bundlePath = path;
            component->executablePath = *executablePath;
            registerComponent(std::move(component));
        }
    }
    // The thread's message is cleared only when every entry was good; otherwise it keeps the last
    // problem noted.
    if (first == noErr) {
        audiounit::succeed();
    }
    return first;
}

// Folders are visited in search-path order. A missing or unreadable folder is skipped with no
// problem recorded.
void scanLocked(Scan& scan) {
    for (const std::string& folder : searchPath()) {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) {
            continue;
        }
        std::vector<std::string> found;
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            constexpr std::string_view suffix = ".component";
            // Something must come before the suffix, so a name that is just ".component" is
            // ignored.
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                found.push_back(folder + "/" + name);
            }
        }
        closedir(dir);
        // Sorting makes the order within a folder, and so which of two equal components wins,
        // independent of readdir order.
        std::sort(found.begin(), found.end());
        for (const std::string& path : found) {
            // Paths read before are skipped, so a rescan adds only new bundles, and components of
            // bundles removed from disk stay registered. Plain files named *.component are passed
            // over without a problem.
            if (scan.bundles.count(path) == 0 && isDirectory(path)) {
                addBundle(scan, path);
            }
        }
    }
    scan.scanned = true;
}

} // namespace

void audiounit::fail(const std::string& message) {
    lastMessage = message;
    syslog(LOG_ERR, "audio components: %s", message.c_str());
}

void audiounit::succeed() {
    lastMessage.clear();
}

void audiounit::scanOnce() {
    Scan& scan = scanState();
    std::lock_guard lock(scan.mutex);
    // Calls after the first pass return at once, under the lock.
    if (!scan.scanned) {
        scanLocked(scan);
    }
}

// Resolves the factory on first use and caches it; status is written only on failure.
AudioComponentFactoryFunction audiounit::factoryOf(AudioComponent component, OSStatus& status) {
    // The per-component lock lets concurrent first instances load the library once; later calls
    // return the cached pointer.
    std::lock_guard lock(component->loading);
    if (component->factory != nullptr) {
        return component->factory;
    }
    const std::string& so = component->executablePath;
    if (so.empty()) {
        status = kAudioUnitErr_FailedInitialization;
        fail("\"" + component->name + "\" has no factory");
        return nullptr;
    }
    if (!isFile(so)) {
        status = kAudio_FileNotFoundError;
        fail("the bundle of \"" + component->name + "\" has no executable at " + so);
        return nullptr;
    }
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call. RTLD_LOCAL keeps
    // this bundle's symbols out of other bundles' lookups.
    void* library = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        status = kAudioUnitErr_InvalidFile;
        // dlerror is read straight after the failing call, because another dl call would replace
        // its text.
        const char* why = dlerror();
        fail("cannot load " + so + ": " + (why ? why : "unknown reason"));
        return nullptr;
    }
    auto factory = reinterpret_cast<AudioComponentFactoryFunction>(
        dlsym(library, component->factoryName.c_str()));
    if (factory == nullptr) {
        // Nothing from the library is kept when its factory is absent, so it is closed again.
        dlclose(library);
        status = kAudioUnitErr_InvalidFile;
        fail(so + " does not export " + component->factoryName +
             ", the factoryFunction its Info.plist names for \"" + component->name + "\"");
        return nullptr;
    }
    // Kept open for the life of the process: instances and their statics live in it.
    component->library = library;
    component->factory = factory;
    return factory;
}

const char* OrvaneComponentRegistryLastMessage(void) {
    // The string is empty when the thread's last registry call succeeded or cleared it.
    return lastMessage.c_str();
}

// Unlike scanOnce, this runs the pass every time; bundles already read are skipped inside
// scanLocked.
void OrvaneComponentRegistryRescan(void) {
    Scan& scan = scanState();
    std::lock_guard lock(scan.mutex);
    // Any exception from building strings and vectors stays inside this C entry point.
    try {
        scanLocked(scan);
    } catch (...) {
        audiounit::fail("rescanning the component folders ran out of memory");
    }
}

OSStatus OrvaneComponentRegistryAddBundle(const char* bundlePath) {
    // A null or empty path is refused before any scan.
    if (bundlePath == nullptr || *bundlePath == '\0') {
        return kAudio_ParamError;
    }
    // Runs before taking the lock, since scanOnce locks the same non-recursive mutex. Scanning
    // first also lets search-path components win over an added bundle with the same description.
    audiounit::scanOnce();
    Scan& scan = scanState();
    std::lock_guard lock(scan.mutex);
    try {
        std::string path = bundlePath;
        // Strips trailing slashes but leaves a lone "/", so "x.component//" becomes "x.component".
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        // realpath gives one spelling for the set test below. When it fails, the path stays as
        // given and addBundle reports no directory there.
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
        // A bundle read before succeeds again without being reread, even if its first read was
        // refused.
        if (scan.bundles.count(path) != 0) {
            audiounit::succeed();
            return noErr;
        }
        return addBundle(scan, path);
    } catch (...) {
        return kAudio_MemFullError;
    }
}

CFArrayRef OrvaneComponentRegistryCopyProblems(void) {
    audiounit::scanOnce();
    Scan& scan = scanState();
    std::lock_guard lock(scan.mutex);
    // The caller owns and releases the returned array, per the Core Foundation Copy rule.
    CFMutableArrayRef problems = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& problem : scan.problems) {
        // Problems that do not convert from UTF-8 are left out.
        if (CFStringRef s =
                CFStringCreateWithCString(nullptr, problem.c_str(), kCFStringEncodingUTF8)) {
            CFArrayAppendValue(problems, s);
            CFRelease(s);
        }
    }
    return problems;
}

CFStringRef OrvaneComponentCopyBundlePath(AudioComponent inComponent) {
    // Returns null for a null component or an empty bundle path; otherwise the caller releases the
    // string.
    if (inComponent == nullptr || inComponent->bundlePath.empty()) {
        return nullptr;
    }
    return CFStringCreateWithCString(nullptr, inComponent->bundlePath.c_str(),
                                     kCFStringEncodingUTF8);
}

// Pass null for the first shadowed component, then each result for the next; null ends the walk.
AudioComponent OrvaneComponentFindNextShadowed(AudioComponent inComponent) {
    audiounit::scanOnce();
    auto& c = audiounit::components();
    std::lock_guard lock(c.mutex);
    auto at = c.shadowed.begin();
    if (inComponent != nullptr) {
        at = std::find_if(c.shadowed.begin(), c.shadowed.end(),
                          [&](auto& s) { return s.get() == inComponent; });
        // A component not in the shadowed list leaves at at end, so the result is null.
        at = at == c.shadowed.end() ? at : at + 1;
    }
    return at == c.shadowed.end() ? nullptr : at->get();
}
