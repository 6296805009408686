#pragma once
// A private scratch folder for one test, removed with everything in it afterwards.

#include <CoreFoundation/CoreFoundation.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace platformtest {

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root = pattern;
    }
    // A scratch folder at a chosen place, for a test that needs it to sort beside another.
    explicit Scratch(std::filesystem::path folder) : root(std::move(folder)) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::filesystem::path path(const std::string& relative) const { return root / relative; }

    std::filesystem::path write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path file = path(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

    std::filesystem::path root;
};

// Owns one CF reference.
template <class T = CFTypeRef>
class Ref {
public:
    Ref() = default;
    explicit Ref(T value) : ref(value) {}
    ~Ref() {
        if (ref != nullptr) {
            CFRelease(ref);
        }
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T get() const { return ref; }
    T* out() { return &ref; }
    explicit operator bool() const { return ref != nullptr; }

private:
    T ref = nullptr;
};

inline CFURLRef fileURL(const std::filesystem::path& path, bool directory = false) {
    const std::string text = path.string();
    return CFURLCreateFromFileSystemRepresentation(nullptr,
                                                   reinterpret_cast<const UInt8*>(text.c_str()),
                                                   static_cast<CFIndex>(text.size()), directory);
}

inline std::string text(CFStringRef s) {
    const char* p = CFStringGetCStringPtr(s, kCFStringEncodingUTF8);
    return p != nullptr ? p : "";
}

} // namespace platformtest
