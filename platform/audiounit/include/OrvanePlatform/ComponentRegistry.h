#pragma once
// What our component registry adds to the platform's calls: its search path, a rescan, explicit
// bundles, and readable reasons for what it refused.
//
// The search path is the colon-separated AUDIO_COMPONENT_PATH, then ~/.audio-components, then
// /usr/local/lib/audio-components and /usr/lib/audio-components. Each folder is scanned, not
// recursively, for *.component bundles when the registry is first used. Where two bundles
// register the same type, subtype and manufacturer, the one found first on the path wins; the
// other is shadowed: searches never return it, but it stays usable through its handle.

#include <AudioToolbox/AudioComponent.h>
#include <CoreFoundation/CFArray.h>

CF_EXTERN_C_BEGIN

// Scans the search path again (reading the environment anew) and registers bundles not seen
// before. Components found earlier stay.
CF_EXPORT void OrvaneComponentRegistryRescan(void);
// Registers the components of one bundle directory, on the search path or not. noErr, or the
// status of the first problem found (then OrvaneComponentRegistryLastMessage says what).
CF_EXPORT OSStatus OrvaneComponentRegistryAddBundle(const char* bundlePath);
// One sentence about the last failure of a registry call on this thread, or "" after success.
CF_EXPORT const char* OrvaneComponentRegistryLastMessage(void);
// The shadowed components, in the order they were found: the first after inComponent, or the
// first of all for NULL; NULL after the last. Each can be named, described and instantiated.
CF_EXPORT AudioComponent OrvaneComponentFindNextShadowed(AudioComponent inComponent);
// Every bundle the scans refused so far, one sentence each; a new array the caller releases.
CF_EXPORT CFArrayRef OrvaneComponentRegistryCopyProblems(void);
// The bundle directory a component comes from, as a new string; NULL for one registered in
// process.
CF_EXPORT CFStringRef OrvaneComponentCopyBundlePath(AudioComponent inComponent);

CF_EXTERN_C_END
