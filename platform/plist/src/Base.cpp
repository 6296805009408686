/*
 * Implements reference counting, type lookup, deep equality, and the array, dictionary and error
 * objects, all built on __CFObject. CFRetain and CFRelease move an atomic count and skip null and
 * immortal objects; the release that drops the count to zero deletes the object, whose destructor
 * releases whatever it holds. Each container decides once, at creation, whether it retains its
 * values, and only by whether the value callbacks supply a retain function. Dictionaries are
 * looked up by the UTF-8 text of string keys, and each entry also keeps the key object itself,
 * which is always retained.
 */
#include "Object.h"

// Returns its argument so a call can be nested, as CFBundleCopyBundleURL does; null and immortal
// objects come back untouched.
CFTypeRef CFRetain(CFTypeRef cf) {
    auto* object = static_cast<const __CFObject*>(cf);
    if (object != nullptr && !object->immortal) {
        const_cast<__CFObject*>(object)->count.fetch_add(1, std::memory_order_relaxed);
    }
    return cf;
}

void CFRelease(CFTypeRef cf) {
    auto* object = const_cast<__CFObject*>(static_cast<const __CFObject*>(cf));
    if (object == nullptr || object->immortal) {
        return;
    }
    // fetch_sub returns the count before the decrement, so 1 means this call removed the last
    // reference; acq_rel makes other threads' earlier writes visible before the delete.
    if (object->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete object;
    }
}

CFIndex CFGetRetainCount(CFTypeRef cf) {
    auto* object = static_cast<const __CFObject*>(cf);
    if (object == nullptr) {
        return 0;
    }
    // Immortal objects keep no real count and report 2^40 (1099511627776).
    return object->immortal ? CFIndex{1} << 40 : object->count.load(std::memory_order_relaxed);
}

CFTypeID CFGetTypeID(CFTypeRef cf) {
    // 0 is returned for null, so a null reference never matches a real type id.
    return cf != nullptr ? static_cast<const __CFObject*>(cf)->type : 0;
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
    if (a == b) {
        return true;
    }
    // Identity is checked first, so the same object is always equal to itself, even when its type
    // has no content comparison below.
    if (a == nullptr || b == nullptr || CFGetTypeID(a) != CFGetTypeID(b)) {
        return false;
    }
    switch (CFGetTypeID(a)) {
    case typeString:
        return cf::string(a)->utf8 == cf::string(b)->utf8;
    case typeNumber: {
        auto* x = static_cast<const __CFNumber*>(a);
        auto* y = static_cast<const __CFNumber*>(b);
        // Two integers compare exactly; if either side is a float, both become doubles, so integer
        // 3 equals 3.0, and an integer above 2^53 can round to a neighbouring double and compare
        // equal to it.
        if (!x->isFloat && !y->isFloat) {
            return x->integer == y->integer;
        }
        const double u = x->isFloat ? x->real : static_cast<double>(x->integer);
        const double v = y->isFloat ? y->real : static_cast<double>(y->integer);
        return u == v;
    }
    case typeData:
        return static_cast<const __CFData*>(a)->bytes == static_cast<const __CFData*>(b)->bytes;
    case typeArray: {
        auto& x = static_cast<const __CFArray*>(a)->values;
        auto& y = static_cast<const __CFArray*>(b)->values;
        if (x.size() != y.size()) {
            return false;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!CFEqual(x[i], y[i])) {
                return false;
            }
        }
        return true;
    }
    case typeDictionary: {
        auto& x = static_cast<const __CFDictionary*>(a)->entries;
        auto& y = static_cast<const __CFDictionary*>(b)->entries;
        if (x.size() != y.size()) {
            return false;
        }
        // Walks both entry maps in step, comparing key text and then values recursively, which
        // relies on maps with the same keys iterating in the same order.
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (i->first != j->first || !CFEqual(i->second.second, j->second.second)) {
                return false;
            }
        }
        return true;
    }
    case typeURL: {
        auto* x = static_cast<const __CFURL*>(a);
        auto* y = static_cast<const __CFURL*>(b);
        // Two URLs are equal only when both the path text and the directory flag match.
        return x->path == y->path && x->isDirectory == y->isDirectory;
    }
    default:
        return false; // booleans are singletons; bundles and errors are equal only to themselves
    }
}

// Containers

__CFArray::__CFArray(bool retainsValues) : __CFObject(typeArray), retains(retainsValues) {}

__CFArray::~__CFArray() {
    // Releases only when the array was built retaining, matching the retain in CFArrayAppendValue.
    if (retains) {
        for (const void* v : values) {
            CFRelease(v);
        }
    }
}

// The allocator argument is ignored, and no copyDescription callback is given.
const CFArrayCallBacks kCFTypeArrayCallBacks = {
    0, [](CFAllocatorRef, const void* v) { return CFRetain(v); },
    [](CFAllocatorRef, const void* v) { CFRelease(v); }, nullptr, CFEqual};

CFTypeID CFArrayGetTypeID(void) {
    return typeArray;
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callBacks) {
    // Allocator and capacity are ignored; a null callbacks pointer gives an array of plain
    // pointers that are never retained or released.
    return new __CFArray(callBacks != nullptr && callBacks->retain != nullptr);
}

CFArrayRef CFArrayCreate(CFAllocatorRef alloc, const void** values, CFIndex numValues,
                         const CFArrayCallBacks* callBacks) {
    // Every value passes through CFArrayAppendValue, so a retaining array takes one reference per
    // slot, and a duplicate value is retained once for each slot.
    CFMutableArrayRef array = CFArrayCreateMutable(alloc, numValues, callBacks);
    for (CFIndex i = 0; i < numValues; ++i) {
        CFArrayAppendValue(array, values[i]);
    }
    return array;
}

CFIndex CFArrayGetCount(CFArrayRef theArray) {
    auto* array = cf::as<__CFArray>(theArray, typeArray);
    return array ? static_cast<CFIndex>(array->values.size()) : 0;
}

const void* CFArrayGetValueAtIndex(CFArrayRef theArray, CFIndex idx) {
    auto* array = cf::as<__CFArray>(theArray, typeArray);
    // A non-array or an index outside 0..count-1 gives null instead of reading past the vector.
    if (array == nullptr || idx < 0 || idx >= static_cast<CFIndex>(array->values.size())) {
        return nullptr;
    }
    return array->values[static_cast<std::size_t>(idx)];
}

void CFArrayAppendValue(CFMutableArrayRef theArray, const void* value) {
    if (theArray == nullptr || theArray->type != typeArray) {
        return;
    }
    if (theArray->retains) {
        CFRetain(value);
    }
    theArray->values.push_back(value);
}

__CFDictionary::__CFDictionary(bool retainsValues)
    : __CFObject(typeDictionary), retains(retainsValues) {}

// Keys are released unconditionally because setValue always retains them; values are released only
// when the dictionary retains values.
__CFDictionary::~__CFDictionary() {
    for (auto& [text, entry] : entries) {
        CFRelease(entry.first);
        if (retains) {
            CFRelease(entry.second);
        }
    }
}

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {
    0,
    [](CFAllocatorRef, const void* v) { return CFRetain(v); },
    [](CFAllocatorRef, const void* v) { CFRelease(v); },
    nullptr,
    CFEqual,
    nullptr};
// Keys are retained, never copied, so this is the same as the type callbacks.
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = kCFTypeDictionaryKeyCallBacks;
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {
    0, [](CFAllocatorRef, const void* v) { return CFRetain(v); },
    [](CFAllocatorRef, const void* v) { CFRelease(v); }, nullptr, CFEqual};

CFTypeID CFDictionaryGetTypeID(void) {
    return typeDictionary;
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex,
                                                 const CFDictionaryKeyCallBacks*,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
    // The key callbacks are ignored; only valueCallBacks decides whether values are retained.
    return new __CFDictionary(valueCallBacks != nullptr && valueCallBacks->retain != nullptr);
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys, const void** values,
                                   CFIndex numValues, const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
    CFMutableDictionaryRef dict =
        CFDictionaryCreateMutable(alloc, numValues, keyCallBacks, valueCallBacks);
    for (CFIndex i = 0; i < numValues; ++i) {
        // Goes through CFDictionarySetValue, so when a key repeats, its last value wins.
        CFDictionarySetValue(dict, keys[i], values[i]);
    }
    return dict;
}

static const __CFDictionary* dictionary(CFTypeRef ref) {
    return cf::as<__CFDictionary>(ref, typeDictionary);
}

CFIndex CFDictionaryGetCount(CFDictionaryRef theDict) {
    auto* dict = dictionary(theDict);
    return dict ? static_cast<CFIndex>(dict->entries.size()) : 0;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef theDict, const void* key,
                                      const void** value) {
    auto* dict = dictionary(theDict);
    // When cf::string yields null for the key, the lookup fails; otherwise two distinct string
    // objects with equal text find the same entry.
    auto* k = cf::string(key);
    if (dict == nullptr || k == nullptr) {
        return false;
    }
    auto found = dict->entries.find(k->utf8);
    if (found == dict->entries.end()) {
        return false;
    }
    if (value != nullptr) {
        *value = found->second.second;
    }
    return true;
}

const void* CFDictionaryGetValue(CFDictionaryRef theDict, const void* key) {
    const void* value = nullptr;
    // A stored null value and a missing key both give null; CFDictionaryGetValueIfPresent tells
    // them apart.
    return CFDictionaryGetValueIfPresent(theDict, key, &value) ? value : nullptr;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef theDict, const void* key) {
    return CFDictionaryGetValueIfPresent(theDict, key, nullptr);
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef theDict, const void** keys, const void** values) {
    auto* dict = dictionary(theDict);
    if (dict == nullptr) {
        return;
    }
    // The caller's arrays must each hold CFDictionaryGetCount slots; key i and value i always come
    // from the same entry.
    std::size_t i = 0;
    for (auto& [text, entry] : dict->entries) {
        if (keys != nullptr) {
            keys[i] = entry.first;
        }
        if (values != nullptr) {
            values[i] = entry.second;
        }
        ++i;
    }
}

void CFDictionaryApplyFunction(CFDictionaryRef theDict, CFDictionaryApplierFunction applier,
                               void* context) {
    auto* dict = dictionary(theDict);
    if (dict == nullptr || applier == nullptr) {
        return;
    }
    for (auto& [text, entry] : dict->entries) {
        applier(entry.first, entry.second, context);
    }
}

static void setValue(CFMutableDictionaryRef theDict, const void* key, const void* value,
                     bool replace) {
    auto* k = cf::string(key);
    if (theDict == nullptr || theDict->type != typeDictionary || k == nullptr) {
        return;
    }
    auto found = theDict->entries.find(k->utf8);
    if (found != theDict->entries.end() && !replace) {
        return;
    }
    // The new value is retained before the old one is released, so setting a key to the value it
    // already holds cannot free that value in between.
    if (theDict->retains) {
        CFRetain(value);
    }
    if (found != theDict->entries.end()) {
        if (theDict->retains) {
            CFRelease(found->second.second);
        }
        found->second.second = value;
        return;
    }
    // A new entry keeps the caller's key object, retained, not a copy; on replacement the first
    // key object stays, so setting "A" again through another string with the same text changes
    // only the value.
    CFRetain(k);
    theDict->entries.emplace(k->utf8, std::make_pair(static_cast<CFStringRef>(k), value));
}

void CFDictionarySetValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
    setValue(theDict, key, value, true);
}

void CFDictionaryAddValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
    setValue(theDict, key, value, false);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef theDict, const void* key) {
    auto* k = cf::string(key);
    if (theDict == nullptr || theDict->type != typeDictionary || k == nullptr) {
        return;
    }
    auto found = theDict->entries.find(k->utf8);
    if (found == theDict->entries.end()) {
        return;
    }
    // Key and value are copied out and the entry erased before releasing, so the map never holds a
    // freed pointer, even briefly.
    CFStringRef oldKey = found->second.first;
    const void* oldValue = found->second.second;
    theDict->entries.erase(found);
    CFRelease(oldKey);
    if (theDict->retains) {
        CFRelease(oldValue);
    }
}

// Errors

CFErrorRef cf::makeError(CFIndex code, std::string description) {
    return new __CFError(code, std::move(description));
}

CFTypeID CFErrorGetTypeID(void) {
    return typeError;
}

CFIndex CFErrorGetCode(CFErrorRef err) {
    auto* e = cf::as<__CFError>(err, typeError);
    // Null or a non-error reports code 0.
    return e ? e->code : 0;
}

CFStringRef CFErrorCopyDescription(CFErrorRef err) {
    auto* e = cf::as<__CFError>(err, typeError);
    // A new string is made from the stored text on every call.
    return e ? cf::makeString(e->description) : nullptr;
}
