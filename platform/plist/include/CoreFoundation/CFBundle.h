#pragma once
// Directory bundles: <Name>.<ext>/Contents/Info.plist, Contents/Resources/ and the executable in
// Contents/<machine>-linux/<CFBundleExecutable>.so. A bundle, once created, stays known to the
// process for the rest of its life, so it can be found again by identifier.

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFURL.h>

CF_EXTERN_C_BEGIN

typedef struct __CFBundle* CFBundleRef;

CF_EXPORT CFTypeID CFBundleGetTypeID(void);
// The same bundle object for the same directory; NULL when the URL names no directory. A
// missing or unreadable Info.plist gives an empty information dictionary.
CF_EXPORT CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef bundleURL);
// A bundle created earlier in this process whose CFBundleIdentifier is bundleID, or NULL.
CF_EXPORT CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID);
CF_EXPORT CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
CF_EXPORT CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle);
CF_EXPORT CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
CF_EXPORT CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
CF_EXPORT CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
// The file Contents/Resources/[subDirName/]resourceName[.resourceType], or NULL when it does not
// exist.
CF_EXPORT CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName,
                                           CFStringRef resourceType, CFStringRef subDirName);
// Where the executable is expected, whether or not it exists.
CF_EXPORT CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle);

CF_EXPORT const CFStringRef kCFBundleIdentifierKey;
CF_EXPORT const CFStringRef kCFBundleExecutableKey;
CF_EXPORT const CFStringRef kCFBundleNameKey;
CF_EXPORT const CFStringRef kCFBundleVersionKey;

CF_EXTERN_C_END
