#pragma once
// The layout behind every CF reference: a C++ object with a type identifier and an atomic count.

#include <CoreFoundation/CoreFoundation.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

enum : CFTypeID {
    typeString = 1,
    typeNumber,
    typeBoolean,
    typeData,
    typeArray,
    typeDictionary,
    typeURL,
    typeBundle,
    typeError,
};

struct __CFObject {
    explicit __CFObject(CFTypeID t) : type(t) {}
    virtual ~__CFObject() = default;
    __CFObject(const __CFObject&) = delete;
    __CFObject& operator=(const __CFObject&) = delete;

    const CFTypeID type;
    std::atomic<CFIndex> count{1};
    bool immortal = false; // constant strings and the booleans are never freed
};

struct __CFString : __CFObject {
    explicit __CFString(std::string s);
    std::string utf8;
    CFIndex utf16Length;
};

struct __CFNumber : __CFObject {
    __CFNumber() : __CFObject(typeNumber) {}
    bool isFloat = false;
    std::int64_t integer = 0;
    double real = 0;
};

struct __CFBoolean : __CFObject {
    explicit __CFBoolean(bool v) : __CFObject(typeBoolean), value(v) { immortal = true; }
    const bool value;
};

struct __CFData : __CFObject {
    __CFData() : __CFObject(typeData) {}
    std::vector<UInt8> bytes;
};

struct __CFArray : __CFObject {
    explicit __CFArray(bool retainsValues);
    ~__CFArray() override;
    const bool retains;
    std::vector<const void*> values;
};

struct __CFDictionary : __CFObject {
    explicit __CFDictionary(bool retainsValues);
    ~__CFDictionary() override;
    const bool retains;
    // Text of the key -> (key object, value), so iteration order is the keys' byte order.
    std::map<std::string, std::pair<CFStringRef, const void*>> entries;
};

struct __CFURL : __CFObject {
    __CFURL(std::string p, bool directory);
    std::string path; // absolute, without a trailing slash except for "/"
    bool isDirectory;
    CFStringRef string; // "file://" form, made once
    ~__CFURL() override;
};

struct __CFError : __CFObject {
    __CFError(CFIndex c, std::string d)
        : __CFObject(typeError), code(c), description(std::move(d)) {}
    CFIndex code;
    std::string description;
};

namespace cf {

template <class T>
const T* as(CFTypeRef ref, CFTypeID type) {
    auto* object = static_cast<const __CFObject*>(ref);
    return object != nullptr && object->type == type ? static_cast<const T*>(object) : nullptr;
}

inline const __CFString* string(CFTypeRef ref) {
    return as<__CFString>(ref, typeString);
}

// Counts the UTF-16 units of valid UTF-8; -1 when the bytes are not valid UTF-8.
CFIndex utf16Length(const std::string& utf8);

CFStringRef makeString(std::string utf8);
CFErrorRef makeError(CFIndex code, std::string description);

} // namespace cf
