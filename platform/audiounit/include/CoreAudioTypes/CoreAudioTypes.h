/*
 * Every struct here crosses the line between host and unit as raw memory, so the static asserts at
 * the end fix each size and offset, and a C++ build fails if one drifts. A stream description says
 * how the samples in each AudioBuffer of a buffer list are laid out. A time stamp places a render
 * call in the stream, and its mFlags say which of its fields may be read.
 */
#pragma once
// Audio data types shared by hosts and units: stream formats, buffers and time stamps.

#include <CoreFoundation/CFBase.h>

CF_EXTERN_C_BEGIN

enum {
    // Negative OSStatus values; Components.cpp, for example, returns kAudio_ParamError for a null
    // handle or output pointer.
    kAudio_UnimplementedError = -4,
    kAudio_FileNotFoundError = -43,
    kAudio_ParamError = -50,
    kAudio_MemFullError = -108,
};

typedef UInt32 AudioFormatID;
typedef UInt32 AudioFormatFlags;

typedef struct AudioStreamBasicDescription {
    Float64 mSampleRate;
    AudioFormatID mFormatID;
    AudioFormatFlags mFormatFlags;
    UInt32 mBytesPerPacket;
    UInt32 mFramesPerPacket;
    UInt32 mBytesPerFrame;
    UInt32 mChannelsPerFrame;
    UInt32 mBitsPerChannel;
    UInt32 mReserved;
} AudioStreamBasicDescription;

enum { kAudioFormatLinearPCM = 0x6C70636D }; // 'lpcm'

enum {
    kAudioFormatFlagIsFloat = 1u << 0,
    kAudioFormatFlagIsBigEndian = 1u << 1,
    kAudioFormatFlagIsSignedInteger = 1u << 2,
    kAudioFormatFlagIsPacked = 1u << 3,
    kAudioFormatFlagIsNonInterleaved = 1u << 5,
    // Zero, so OR-ing it in adds no bit: native byte order is simply kAudioFormatFlagIsBigEndian
    // left clear.
    kAudioFormatFlagsNativeEndian = 0,
    // What units exchange: 32-bit native float, one buffer per channel.
    kAudioFormatFlagsNativeFloatPacked =
        kAudioFormatFlagIsFloat | kAudioFormatFlagsNativeEndian | kAudioFormatFlagIsPacked,
};

typedef struct AudioBuffer {
    UInt32 mNumberChannels;
    UInt32 mDataByteSize;
    void* mData;
} AudioBuffer;

// Declared with one buffer and used with mNumberBuffers of them.
typedef struct AudioBufferList {
    UInt32 mNumberBuffers;
    // A list of n buffers needs sizeof(AudioBufferList) + (n - 1) * sizeof(AudioBuffer) bytes; for
    // two buffers that is 24 + 16 = 40.
    AudioBuffer mBuffers[1];
} AudioBufferList;

typedef struct SMPTETime {
    SInt16 mSubframes;
    SInt16 mSubframeDivisor;
    UInt32 mCounter;
    UInt32 mType;
    UInt32 mFlags;
    SInt16 mHours;
    SInt16 mMinutes;
    SInt16 mSeconds;
    SInt16 mFrames;
} SMPTETime;

enum { kSMPTETimeValid = 1u << 0, kSMPTETimeRunning = 1u << 1 };

typedef struct AudioTimeStamp {
    Float64 mSampleTime;
    UInt64 mHostTime;
    Float64 mRateScalar;
    UInt64 mWordClockTime;
    SMPTETime mSMPTETime;
    // Holds bits such as kAudioTimeStampSampleTimeValid; a reader checks the bit before trusting
    // the matching field.
    UInt32 mFlags;
    UInt32 mReserved;
} AudioTimeStamp;

enum {
    kAudioTimeStampSampleTimeValid = 1u << 0,
};

#ifdef __cplusplus
// One Float64 (8 bytes) and eight UInt32 fields (32 bytes) give 40, with no padding.
static_assert(sizeof(AudioStreamBasicDescription) == 40, "stream description layout");
static_assert(sizeof(AudioBuffer) == 16, "buffer layout");
// The 4-byte count is followed by 4 bytes of padding, because AudioBuffer holds a pointer and
// aligns to 8: 4 + 4 + 16 = 24.
static_assert(sizeof(AudioBufferList) == 24 && offsetof(AudioBufferList, mBuffers) == 8,
              "buffer list layout");
static_assert(sizeof(SMPTETime) == 24, "SMPTE time layout");
// Four 8-byte fields and the 24-byte SMPTETime put mFlags at 56; mReserved fills 60 to 64.
static_assert(sizeof(AudioTimeStamp) == 64 && offsetof(AudioTimeStamp, mFlags) == 56,
              "time stamp layout");
#endif

CF_EXTERN_C_END
