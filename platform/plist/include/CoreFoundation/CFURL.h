#pragma once
// File URLs: an absolute POSIX path, remembered with whether it names a directory.

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFData.h>

CF_EXTERN_C_BEGIN

typedef const struct __CFURL* CFURLRef;
typedef CFIndex CFURLPathStyle;
enum { kCFURLPOSIXPathStyle = 0 };

CF_EXPORT CFTypeID CFURLGetTypeID(void);
// A relative path is made absolute against the working directory.
CF_EXPORT CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath,
                                                 CFURLPathStyle pathStyle, Boolean isDirectory);
CF_EXPORT CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc,
                                                           const UInt8* buffer, CFIndex bufLen,
                                                           Boolean isDirectory);
CF_EXPORT CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url,
                                                         CFStringRef pathComponent,
                                                         Boolean isDirectory);
CF_EXPORT Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase,
                                                   UInt8* buffer, CFIndex maxBufLen);
CF_EXPORT CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle pathStyle);
CF_EXPORT CFStringRef CFURLGetString(CFURLRef anURL);
CF_EXPORT Boolean CFURLHasDirectoryPath(CFURLRef anURL);

// The most CFURLCreateDataAndPropertiesFromResource reads: 16 MB.
enum { kCFURLLargestResource = 16 << 20 };

// Reads a whole file. properties and desiredProperties are not supported and must be NULL.
// On failure errorCode receives an errno value: EISDIR for a folder, EINVAL for anything else
// that is not a regular file (a pipe, a device), EFBIG for one larger than
// kCFURLLargestResource, which is not read.
CF_EXPORT Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef alloc, CFURLRef url,
                                                           CFDataRef* resourceData,
                                                           CFTypeRef* properties,
                                                           CFTypeRef desiredProperties,
                                                           SInt32* errorCode);
// Replaces the file whole: written beside it, then renamed over it, so a failure never leaves a
// partial file in its place.
CF_EXPORT Boolean CFURLWriteDataAndPropertiesToResource(CFURLRef url, CFDataRef dataToWrite,
                                                        CFTypeRef propertiesToWrite,
                                                        SInt32* errorCode);

CF_EXTERN_C_END
