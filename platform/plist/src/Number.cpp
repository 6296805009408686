/*
 * Keeps booleans as two static objects and each number as either a 64-bit integer or a double,
 * chosen by isFloat. CFNumberCreate widens every accepted input type into one of those two;
 * CFNumberGetValue converts back on request, always writes a value, and returns whether the
 * conversion was exact. Out-of-range doubles saturate to the target's limits and NaN becomes 0.
 * Caller buffers are read and written through memcpy, so they need no particular alignment.
 */
#include "Object.h"

#include <cmath>
#include <cstring>
#include <limits>

// Only these two boolean objects exist, which is why CFEqual can compare booleans by identity.
static __CFBoolean trueValue{true};
static __CFBoolean falseValue{false};
const CFBooleanRef kCFBooleanTrue = &trueValue;
const CFBooleanRef kCFBooleanFalse = &falseValue;

CFTypeID CFBooleanGetTypeID(void) {
    return typeBoolean;
}

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
    auto* b = cf::as<__CFBoolean>(boolean, typeBoolean);
    // Null or a non-boolean reads as false.
    return b != nullptr && b->value;
}

CFTypeID CFNumberGetTypeID(void) {
    return typeNumber;
}

namespace {

template <class T>
T load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void store(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Writes the number as integer type T; true when it is exactly representable.
template <class T>
bool toInteger(const __CFNumber& n, void* out) {
    using limits = std::numeric_limits<T>;
    if (!n.isFloat) {
        // The integer is stored wrapped, then the range is checked: 300 read as int8 stores 44 and
        // returns false.
        store<T>(out, static_cast<T>(n.integer));
        return n.integer >= static_cast<std::int64_t>(limits::min()) &&
               n.integer <= static_cast<std::int64_t>(limits::max());
    }
    const double v = n.real;
    // The range is [min, -min), whose bounds are exact in a double; testing v <= max would fail
    // for int64, where max rounds up to 2^63 and the cast would overflow. NaN fails both tests:
    // 128.0 as int8 stores 127, -129.0 stores -128, NaN stores 0.
    if (!(v >= static_cast<double>(limits::min()) && v < -static_cast<double>(limits::min()))) {
        store<T>(out, std::isnan(v) ? T{0} : v < 0 ? limits::min() : limits::max());
        return false;
    }
    const T t = static_cast<T>(v);
    store<T>(out, t);
    // The cast truncates toward zero, so 127.9 stores 127 and -2.5 stores -2, both returning
    // false.
    return static_cast<double>(t) == v;
}

bool toDouble(const __CFNumber& n, double& out) {
    if (n.isFloat) {
        out = n.real;
        return true;
    }
    // Integers beyond 2^53 can round: 2^53 + 1 becomes 2^53, and the round trip then reports the
    // loss.
    out = static_cast<double>(n.integer);
    // 2^63 itself is out of range of int64, so the round trip is checked before converting back.
    return out < 9223372036854775808.0 && static_cast<std::int64_t>(out) == n.integer;
}

} // namespace

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
    // A null value pointer creates nothing.
    if (valuePtr == nullptr) {
        return nullptr;
    }
    auto* n = new __CFNumber;
    // Every signed integer kind widens to int64, and a float widens to a double with no loss.
    switch (theType) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        n->integer = load<std::int8_t>(valuePtr);
        break;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        n->integer = load<std::int16_t>(valuePtr);
        break;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
        n->integer = load<std::int32_t>(valuePtr);
        break;
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
        n->integer = load<std::int64_t>(valuePtr);
        break;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
        n->isFloat = true;
        n->real = load<float>(valuePtr);
        break;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        n->isFloat = true;
        n->real = load<double>(valuePtr);
        break;
    default:
        // An unknown type creates nothing.
        delete n;
        return nullptr;
    }
    return n;
}

CFNumberType CFNumberGetType(CFNumberRef number) {
    auto* n = cf::as<__CFNumber>(number, typeNumber);
    // A non-number also reports kCFNumberSInt64Type.
    return n != nullptr && n->isFloat ? kCFNumberFloat64Type : kCFNumberSInt64Type;
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
    auto* n = cf::as<__CFNumber>(number, typeNumber);
    return n != nullptr && n->isFloat;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
    auto* n = cf::as<__CFNumber>(number, typeNumber);
    if (n == nullptr || valuePtr == nullptr) {
        return false;
    }
    switch (theType) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        return toInteger<std::int8_t>(*n, valuePtr);
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        return toInteger<std::int16_t>(*n, valuePtr);
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
        return toInteger<std::int32_t>(*n, valuePtr);
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
        return toInteger<std::int64_t>(*n, valuePtr);
    case kCFNumberFloat32Type:
    case kCFNumberFloatType: {
        double d;
        // The float path goes through double first, so an integer is exact only if it survives
        // both steps: 0.1 stored as a double comes back inexact, and 1e300 becomes infinity and
        // returns false. NaN counts as exact, because NaN never equals itself.
        const bool exact = toDouble(*n, d);
        const float f = static_cast<float>(d);
        store<float>(valuePtr, f);
        return exact && (static_cast<double>(f) == d || std::isnan(d));
    }
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType: {
        double d;
        const bool exact = toDouble(*n, d);
        store<double>(valuePtr, d);
        return exact;
    }
    default:
        // An unknown type writes nothing.
        return false;
    }
}

// Data

CFTypeID CFDataGetTypeID(void) {
    return typeData;
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity) {
    auto* d = new __CFData;
    // A negative capacity is treated as 0.
    d->bytes.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    return d;
}

CFDataRef CFDataCreate(CFAllocatorRef alloc, const UInt8* bytes, CFIndex length) {
    // Null bytes are accepted only with length 0, which gives empty data.
    if (length < 0 || (bytes == nullptr && length > 0)) {
        return nullptr;
    }
    CFMutableDataRef d = CFDataCreateMutable(alloc, length);
    CFDataAppendBytes(d, bytes, length);
    return d;
}

CFIndex CFDataGetLength(CFDataRef theData) {
    auto* d = cf::as<__CFData>(theData, typeData);
    return d ? static_cast<CFIndex>(d->bytes.size()) : 0;
}

const UInt8* CFDataGetBytePtr(CFDataRef theData) {
    auto* d = cf::as<__CFData>(theData, typeData);
    return d ? d->bytes.data() : nullptr;
}

UInt8* CFDataGetMutableBytePtr(CFMutableDataRef theData) {
    // The pointer can move after CFDataAppendBytes, since appending may reallocate the storage.
    return theData != nullptr && theData->type == typeData ? theData->bytes.data() : nullptr;
}

void CFDataAppendBytes(CFMutableDataRef theData, const UInt8* bytes, CFIndex length) {
    // Null bytes or a length of zero or less leave the data unchanged.
    if (theData == nullptr || theData->type != typeData || bytes == nullptr || length <= 0) {
        return;
    }
    theData->bytes.insert(theData->bytes.end(), bytes, bytes + length);
}
