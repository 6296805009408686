/*
 * Implements CF strings as a UTF-8 copy of the text plus a UTF-16 length worked out once.
 * cf::utf16Length both checks and counts, so makeString refuses invalid UTF-8 and every accessor
 * reads the stored bytes directly. Only the UTF-8 and ASCII encodings are accepted. Constant
 * strings are interned in one locked table and marked immortal.
 */
#include "Object.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

// Decodes one sequence at a time: the lead byte gives the length and its payload bits, and each
// continuation byte adds six bits. For "é", C3 A9, the lead gives n=2 and code 0x03, and A9 adds
// 0x29 to make 0xE9, one unit; a code point of 0x10000 or more counts two units.
CFIndex cf::utf16Length(const std::string& utf8) {
    CFIndex units = 0;
    std::size_t i = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    while (i < utf8.size()) {
        const unsigned char c = s[i];
        std::size_t n;
        std::uint32_t code;
        if (c < 0x80) {
            n = 1;
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 4;
            code = c & 0x07;
        } else {
            return -1;
        }
        // A sequence cut off by the end of the text makes the whole text invalid.
        if (i + n > utf8.size()) {
            return -1;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return -1;
            }
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // smallest[n] is the least code point that needs n bytes; C0 80, which decodes to 0 in two
        // bytes, is therefore refused as overlong.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return -1; // overlong forms, surrogates and values beyond Unicode
        }
        units += code >= 0x10000 ? 2 : 1;
        i += n;
    }
    return units;
}

__CFString::__CFString(std::string s)
    : __CFObject(typeString), utf8(std::move(s)), utf16Length(cf::utf16Length(utf8)) {}

CFStringRef cf::makeString(std::string utf8) {
    if (cf::utf16Length(utf8) < 0) {
        return nullptr;
    }
    // The new object starts with a count of one, owned by the caller.
    return new __CFString(std::move(utf8));
}

CFTypeID CFStringGetTypeID(void) {
    return typeString;
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean) {
    if (bytes == nullptr || numBytes < 0) {
        return nullptr;
    }
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(numBytes));
    switch (encoding) {
    case kCFStringEncodingUTF8:
        return cf::makeString(std::move(text));
    case kCFStringEncodingASCII:
        // ASCII is a subset of UTF-8, so once every byte is below 0x80 the text is stored
        // unchanged as UTF-8.
        for (char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                return nullptr;
            }
        }
        return cf::makeString(std::move(text));
    default:
        return nullptr;
    }
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                      CFStringEncoding encoding) {
    if (cStr == nullptr) {
        return nullptr;
    }
    return CFStringCreateWithBytes(alloc, reinterpret_cast<const UInt8*>(cStr),
                                   static_cast<CFIndex>(std::strlen(cStr)), encoding, false);
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef theString) {
    auto* s = cf::string(theString);
    return s ? cf::makeString(s->utf8) : nullptr;
}

CFIndex CFStringGetLength(CFStringRef theString) {
    auto* s = cf::string(theString);
    return s ? s->utf16Length : 0;
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
    auto* s = cf::string(theString);
    if (buffer == nullptr || bufferSize <= 0) {
        return false;
    }
    // The buffer holds an empty terminated string on every later failure.
    buffer[0] = '\0';
    // Room is needed for the terminating NUL: 5 bytes of text need a bufferSize of at least 6.
    if (s == nullptr || static_cast<CFIndex>(s->utf8.size()) >= bufferSize) {
        return false;
    }
    if (encoding == kCFStringEncodingASCII) {
        for (char c : s->utf8) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                return false;
            }
        }
    } else if (encoding != kCFStringEncodingUTF8) {
        return false;
    }
    std::memcpy(buffer, s->utf8.c_str(), s->utf8.size() + 1);
    return true;
}

const char* CFStringGetCStringPtr(CFStringRef theString, CFStringEncoding encoding) {
    auto* s = cf::string(theString);
    // The pointer is into the object's own storage and stays valid only while the string lives.
    return s != nullptr && encoding == kCFStringEncodingUTF8 ? s->utf8.c_str() : nullptr;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
    // Each UTF-16 unit takes at most three UTF-8 bytes.
    return encoding == kCFStringEncodingUTF8 ? length * 3 : length;
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options) {
    auto* x = cf::string(a);
    auto* y = cf::string(b);
    std::string u = x ? x->utf8 : std::string();
    std::string v = y ? y->utf8 : std::string();
    // Case folding covers only ASCII A–Z; other bytes compare as they are. A non-string compares
    // as an empty string.
    if (options & kCFCompareCaseInsensitive) {
        for (char& c : u) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        for (char& c : v) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    const int r = u.compare(v);
    return r < 0 ? kCFCompareLessThan : r > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

Boolean CFStringHasSuffix(CFStringRef theString, CFStringRef suffix) {
    auto* s = cf::string(theString);
    auto* x = cf::string(suffix);
    return s && x && s->utf8.size() >= x->utf8.size() &&
           s->utf8.compare(s->utf8.size() - x->utf8.size(), x->utf8.size(), x->utf8) == 0;
}

CFStringRef __CFStringMakeConstantString(const char* cStr) {
    static std::mutex mutex;
    // The table is allocated once and never deleted, so interned strings are not destroyed at
    // exit. The same text always returns the same object.
    static auto* table = new std::unordered_map<std::string, __CFString*>;
    std::lock_guard lock(mutex);
    auto& entry = (*table)[cStr];
    if (entry == nullptr) {
        entry = new __CFString(cStr);
        entry->immortal = true;
    }
    return entry;
}
