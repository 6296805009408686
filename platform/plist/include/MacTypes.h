/*
 * Gives the platform's scalar names fixed-width <stdint.h> types; Boolean is a single unsigned
 * byte, so any nonzero byte tests as true.
 */
#pragma once
// Fixed-width scalar names the platform's headers are written in.

#include <stdint.h>

typedef uint8_t UInt8;
typedef int8_t SInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;
typedef float Float32;
typedef double Float64;
typedef unsigned char Boolean;
typedef UInt8 Byte;
typedef SInt32 OSStatus;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;
typedef UInt16 UniChar;

enum { noErr = 0 };
