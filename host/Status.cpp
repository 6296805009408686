/*
 * Turns a status code returned by an audio unit into a readable clause about the plug-in, meant to
 * follow a colon in a message. A fixed table pairs each known status with its clause. statusText
 * scans that table in order and appends the number in brackets, so the raw code stays in the
 * message even when the wording is known. Every path returns a full clause, including the path for
 * codes outside the table.
 */
#include "Status.h"

#include <AudioToolbox/AudioToolbox.h>

#include <array>
#include <utility>

namespace orvane::host {

namespace {

// Each status as a clause about the plug-in, to follow a colon in a sentence.
constexpr std::array<std::pair<OSStatus, const char*>, 24> meanings{{
    {noErr, "no error"},
    {kAudio_UnimplementedError, "it does not implement that"},
    {kAudio_FileNotFoundError, "a file it needs was not found"},
    {kAudio_ParamError, "an argument was wrong"},
    {kAudio_MemFullError, "it ran out of memory"},
    {kAudioUnitErr_InvalidProperty, "it has no such property"},
    {kAudioUnitErr_InvalidParameter, "it has no such parameter"},
    {kAudioUnitErr_InvalidElement, "it has no such element"},
    {kAudioUnitErr_NoConnection, "no input is connected"},
    {kAudioUnitErr_FailedInitialization, "it failed to initialise"},
    {kAudioUnitErr_TooManyFramesToProcess, "it was asked for more frames than it takes at once"},
    {kAudioUnitErr_InvalidFile, "a file it read is not valid"},
    {kAudioUnitErr_FormatNotSupported, "it does not support that format"},
    {kAudioUnitErr_Uninitialized, "it is not initialised"},
    {kAudioUnitErr_InvalidScope, "it has no such scope"},
    {kAudioUnitErr_PropertyNotWritable, "that property cannot be written"},
    {kAudioUnitErr_CannotDoInCurrentContext, "it cannot do that at this moment"},
    {kAudioUnitErr_InvalidPropertyValue, "the property's value is not valid"},
    {kAudioUnitErr_PropertyNotInUse, "that property is not in use"},
    {kAudioUnitErr_Initialized, "it is already initialised"},
    {kAudioUnitErr_InvalidOfflineRender, "it cannot render offline that way"},
    {kAudioUnitErr_Unauthorized, "it is not authorised to run"},
    {kAudioUnitErr_InvalidParameterValue, "the value is not valid for that parameter"},
    {kAudioUnitErr_RenderTimeout, "its render timed out"},
}};

} // namespace

std::string statusText(OSStatus status) {
    // A linear scan over the 24 entries. The first matching entry wins, so a code listed twice
    // would only ever show its first clause.
    for (const auto& [code, meaning] : meanings) {
        if (code == status) {
            // For example, kAudioUnitErr_FormatNotSupported gives "it does not support that format
            // (status N)", where N is the code in decimal.
            return std::string(meaning) + " (status " + std::to_string(status) + ")";
        }
    }
    // Any code outside the table, including one a plug-in makes up, still yields a clause with its
    // number, so the result can always be placed after a colon.
    return "it answered with an unknown status (" + std::to_string(status) + ")";
}

} // namespace orvane::host
