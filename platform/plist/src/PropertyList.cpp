// Conversion between CF values and libplist nodes; libplist does the XML and binary formats.

#include "Object.h"
#include "Screening.h"
#include "numbers/NumberText.h"

#include <cmath>
#include <memory>
#include <plist/plist.h>
#include <string>

namespace {

// Lets a unique_ptr own a libplist node, so every early return frees a partly built tree through
// plist_free, and release() is the only way ownership leaves it.
struct NodeFree {
    void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

// Builds the libplist tree of a CF value; on failure null and a reason.
Node toNode(CFTypeRef value, std::string& why, int depth = 0) {
    // Depth grows by one per array or dictionary level, so a value nested past
    // plistscreen::nestingLimit is refused here before libplist has to build, and later free, a
    // tree that deep.
    if (depth > plistscreen::nestingLimit) {
        why = "the property list nests too deeply";
        return nullptr;
    }
    switch (CFGetTypeID(value)) {
    case typeString:
        return Node(plist_new_string(cf::string(value)->utf8.c_str()));
    case typeNumber: {
        auto* n = static_cast<const __CFNumber*>(value);
        if (n->isFloat) {
            return Node(plist_new_real(n->real));
        }
        // libplist keeps integers unsigned and writes them back signed.
        return Node(plist_new_uint(static_cast<std::uint64_t>(n->integer)));
    }
    case typeBoolean:
        // libplist takes the flag as 0 or 1, so CFBooleanGetValue's result is narrowed to exactly
        // those.
        return Node(plist_new_bool(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? 1 : 0));
    case typeData: {
        auto& bytes = static_cast<const __CFData*>(value)->bytes;
        // The byte count is passed with the pointer, so zero bytes inside the data are kept.
        return Node(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case typeArray: {
        auto* a = static_cast<const __CFArray*>(value);
        // Only arrays whose retains flag is set are written; the others hold pointers that carry
        // no type to convert.
        if (!a->retains) {
            why = "an array of plain pointers is not a property list";
            return nullptr;
        }
        Node array(plist_new_array());
        // Children are converted in order. The first failure returns null with `why` already set
        // by that child, and `array` frees whatever was appended before it.
        for (const void* item : a->values) {
            Node child = toNode(item, why, depth + 1);
            if (!child) {
                return nullptr;
            }
            // release() passes the child to the parent node, so it is freed once, together with
            // the parent.
            plist_array_append_item(array.get(), child.release());
        }
        return array;
    }
    case typeDictionary: {
        auto* d = static_cast<const __CFDictionary*>(value);
        if (!d->retains) {
            why = "a dictionary of plain pointers is not a property list";
            return nullptr;
        }
        Node dict(plist_new_dict());
        // The entries map is keyed by the key's text, so the dictionary is written in the keys'
        // byte order, and each key is written from that text.
        for (auto& [key, entry] : d->entries) {
            Node child = toNode(entry.second, why, depth + 1);
            if (!child) {
                return nullptr;
            }
            plist_dict_set_item(dict.get(), key.c_str(), child.release());
        }
        return dict;
    }
    case typeURL:
        why = "a URL is not a property-list value";
        return nullptr;
    default:
        // A null value and a value of an unknown type both end here; the message is chosen by
        // testing for null.
        why = value == nullptr ? "a property list cannot hold a null value"
                               : "a value of this type cannot be written to a property list";
        return nullptr;
    }
}

// Each value returned is a new reference owned by the caller. On failure the result is null, and
// `why` holds the reason from the node that failed.
CFTypeRef fromNode(plist_t node, std::string& why, int depth = 0) {
    if (depth > plistscreen::nestingLimit) {
        why = "the property list nests too deeply";
        return nullptr;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        // Booleans return the shared constants instead of creating objects.
        return b ? kCFBooleanTrue : kCFBooleanFalse;
    }
    case PLIST_UINT: {
        std::uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // libplist keeps integers unsigned, so the cast restores the sign toNode wrote away; for
        // example 18446744073709551615 reads back as -1.
        const auto i = static_cast<std::int64_t>(u);
        return CFNumberCreate(nullptr, kCFNumberSInt64Type, &i);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return CFNumberCreate(nullptr, kCFNumberFloat64Type, &d);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        // A missing text pointer reads as an empty string. makeString gives null for bytes that
        // are not valid UTF-8, and that null is returned with the reason set.
        CFStringRef s = cf::makeString(std::string(text ? text : "", text ? length : 0));
        if (s == nullptr) {
            why = "a string is not valid UTF-8";
        }
        return s;
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes),
                            static_cast<CFIndex>(length));
    }
    case PLIST_ARRAY: {
        CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        plist_t item = nullptr;
        bool ok = true;
        // The loop ends at the first child that fails or when the iterator yields no further item.
        for (plist_array_next_item(node, it, &item); ok && item != nullptr;
             plist_array_next_item(node, it, &item)) {
            CFTypeRef child = fromNode(item, why, depth + 1);
            ok = child != nullptr;
            CFArrayAppendValue(array, child);
            CFRelease(child);
        }
        // The iterator is freed on both the success and the failure path.
        std::free(it);
        if (!ok) {
            CFRelease(array);
            return nullptr;
        }
        return array;
    }
    case PLIST_DICT: {
        CFMutableDictionaryRef dict = CFDictionaryCreateMutable(
            nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        char* key = nullptr;
        plist_t item = nullptr;
        bool ok = true;
        for (plist_dict_next_item(node, it, &key, &item); ok && item != nullptr;
             plist_dict_next_item(node, it, &key, &item)) {
            CFStringRef k = cf::makeString(key ? key : "");
            // Clearing the key means the free after the loop releases only a key left by the last
            // iterator step, never one already freed here.
            std::free(key);
            key = nullptr;
            // A key that is not valid UTF-8 skips its value, so that entry fails and stops the
            // loop.
            CFTypeRef child = k ? fromNode(item, why, depth + 1) : nullptr;
            if (k == nullptr) {
                why = "a key is not valid UTF-8";
            }
            ok = child != nullptr;
            if (ok) {
                // The value is stored only on success. The standard CF callbacks retain both key
                // and value, so the local references are released just below.
                CFDictionarySetValue(dict, k, child);
            }
            CFRelease(k);
            CFRelease(child);
        }
        std::free(key);
        std::free(it);
        if (!ok) {
            CFRelease(dict);
            return nullptr;
        }
        return dict;
    }
    case PLIST_DATE:
        why = "dates are not supported";
        return nullptr;
    default:
        why = "the property list holds a value of an unsupported kind";
        return nullptr;
    }
}

// The error is made only when the caller passed somewhere to put it, and the caller then owns it.
void report(CFErrorRef* error, CFIndex code, std::string description) {
    if (error != nullptr) {
        *error = cf::makeError(code, std::move(description));
    }
}

} // namespace

// Clears *error, refuses missing or unusable data, and detects the format. It then screens the
// bytes, parses them with libplist and converts the tree; every failure is a read-corrupt error.
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags,
                                               CFPropertyListFormat* format, CFErrorRef* error) {
    if (error != nullptr) {
        *error = nullptr;
    }
    auto* d = cf::as<__CFData>(data, typeData);
    // Larger sizes would not fit the 32-bit length libplist's readers take below, so they are
    // refused instead of being cut short.
    if (d == nullptr || d->bytes.empty() || d->bytes.size() > 0xFFFFFFFFu) {
        report(error, kCFPropertyListReadCorruptError,
               d == nullptr ? "no data to read" : "the data is empty or too large");
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const char*>(d->bytes.data());
    const auto length = static_cast<std::uint32_t>(d->bytes.size());
    // Anything libplist does not recognise as binary is treated as XML.
    const bool binary = plist_is_binary(bytes, length) != 0;
    // Screening runs before any parse because libplist would recurse, expand shared objects or
    // abort on the input itself. The problem text completes a sentence, for example "the XML
    // property list nests deeper than 512 levels".
    if (const std::string problem = binary ? plistscreen::binaryProblem(d->bytes.data(), length)
                                           : plistscreen::xmlProblem(bytes, length);
        !problem.empty()) {
        report(error, kCFPropertyListReadCorruptError,
               std::string(binary ? "the binary" : "the XML") + " property list " + problem);
        return nullptr;
    }
    plist_t root = nullptr;
    if (binary) {
        plist_from_bin(bytes, length, &root);
    } else {
        // libplist reads a <real> with the process's locale: "37.5" would be 37 under de_DE.
        const numbertext::CLocale c;
        plist_from_xml(bytes, length, &root);
    }
    // Owning the root straight away frees the libplist tree on every return below, including
    // success, because fromNode builds separate CF objects.
    Node owner(root);
    if (root == nullptr) {
        report(error, kCFPropertyListReadCorruptError,
               binary ? "the binary property list is damaged"
                      : "the data is not a well-formed XML property list");
        return nullptr;
    }
    std::string why;
    CFTypeRef value = fromNode(root, why);
    if (value == nullptr) {
        report(error, kCFPropertyListReadCorruptError, why);
        return nullptr;
    }
    // The format is reported only after a successful conversion.
    if (format != nullptr) {
        *format = binary ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0;
    }
    return value;
}

CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef propertyList,
                                   CFPropertyListFormat format, CFOptionFlags, CFErrorRef* error) {
    if (error != nullptr) {
        *error = nullptr;
    }
    // Any format value other than these two fails with a write-stream error before a tree is
    // built.
    if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) {
        report(error, kCFPropertyListWriteStreamError,
               "only XML and binary property lists are written");
        return nullptr;
    }
    std::string why;
    Node root = toNode(propertyList, why);
    if (!root) {
        report(error, kCFPropertyListWriteStreamError, why);
        return nullptr;
    }
    char* out = nullptr;
    std::uint32_t length = 0;
    if (format == kCFPropertyListXMLFormat_v1_0) {
        // This is the same locale guard the reader uses around a parse, here held around writing
        // the XML.
        const numbertext::CLocale c;
        plist_to_xml(root.get(), &out, &length);
    } else {
        plist_to_bin(root.get(), &out, &length);
    }
    if (out == nullptr) {
        report(error, kCFPropertyListWriteStreamError, "the property list could not be encoded");
        return nullptr;
    }
    // CFDataCreate copies the bytes. libplist's buffer is then freed with the free function that
    // matches the format that produced it.
    CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(out), length);
    if (format == kCFPropertyListXMLFormat_v1_0) {
        plist_to_xml_free(out);
    } else {
        plist_to_bin_free(out);
    }
    return data;
}

Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format) {
    if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) {
        return false;
    }
    std::string why;
    // Validity means toNode can build a tree; the reason is dropped and the temporary Node frees
    // the tree.
    return toNode(plist, why) != nullptr;
}
