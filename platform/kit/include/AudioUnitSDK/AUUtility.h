#pragma once
// The kit's error type and a value-or-status result.

#include <AudioToolbox/AudioToolbox.h>

#include <exception>
#include <type_traits>
#include <utility>

namespace ausdk {

// Raised inside the kit and the unit; the dispatch boundary turns it into its status and logs it.
class AUException : public std::exception {
public:
    explicit AUException(OSStatus err) noexcept : mError(err) {}
    const char* what() const noexcept override { return "audio unit error"; }
    OSStatus mError;
};

[[noreturn]] inline void Throw(OSStatus err) {
    throw AUException(err);
}

inline void ThrowExceptionIf(bool condition, OSStatus err) {
    if (condition) {
        Throw(err);
    }
}

template <class E>
struct Unexpected {
    E error;
};

// A value, or the status of why there is none. Cheap to copy; allocates nothing.
template <class T, class E = OSStatus>
class Expected {
public:
    Expected(T value) noexcept : mHasValue(true), mValue(value) {}
    Expected(Unexpected<E> unexpected) noexcept : mHasValue(false), mError(unexpected.error) {}

    bool has_value() const noexcept { return mHasValue; }
    explicit operator bool() const noexcept { return mHasValue; }
    const T& operator*() const noexcept { return mValue; }
    // The value, or the kit's exception carrying the status.
    const T& value() const {
        if (!mHasValue) {
            Throw(mError);
        }
        return mValue;
    }
    E error() const noexcept { return mHasValue ? E{} : mError; }

private:
    bool mHasValue;
    union {
        T mValue;
        E mError;
    };
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_copyable_v<E>);
};

} // namespace ausdk
