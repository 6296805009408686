#include "Status.h"

#include <AudioToolbox/AudioToolbox.h>

#include <array>
#include <utility>

namespace orvane::host {

namespace {

constexpr std::array<std::pair<OSStatus, const char*>, 24> meanings{{
    {noErr, "no error"},
    {kAudio_UnimplementedError, "not implemented"},
    {kAudio_FileNotFoundError, "not found"},
    {kAudio_ParamError, "bad argument"},
    {kAudio_MemFullError, "out of memory"},
    {kAudioUnitErr_InvalidProperty, "invalid property"},
    {kAudioUnitErr_InvalidParameter, "invalid parameter"},
    {kAudioUnitErr_InvalidElement, "invalid element"},
    {kAudioUnitErr_NoConnection, "no input connected"},
    {kAudioUnitErr_FailedInitialization, "failed initialisation"},
    {kAudioUnitErr_TooManyFramesToProcess, "too many frames to process"},
    {kAudioUnitErr_InvalidFile, "invalid file"},
    {kAudioUnitErr_FormatNotSupported, "format not supported"},
    {kAudioUnitErr_Uninitialized, "not initialised"},
    {kAudioUnitErr_InvalidScope, "invalid scope"},
    {kAudioUnitErr_PropertyNotWritable, "property not writable"},
    {kAudioUnitErr_CannotDoInCurrentContext, "cannot do that now"},
    {kAudioUnitErr_InvalidPropertyValue, "invalid property value"},
    {kAudioUnitErr_PropertyNotInUse, "property not in use"},
    {kAudioUnitErr_Initialized, "already initialised"},
    {kAudioUnitErr_InvalidOfflineRender, "invalid offline render"},
    {kAudioUnitErr_Unauthorized, "unauthorised"},
    {kAudioUnitErr_InvalidParameterValue, "invalid parameter value"},
    {kAudioUnitErr_RenderTimeout, "render timed out"},
}};

} // namespace

std::string statusText(OSStatus status) {
    for (const auto& [code, meaning] : meanings) {
        if (code == status) {
            return std::to_string(status) + " (" + meaning + ")";
        }
    }
    return std::to_string(status);
}

} // namespace orvane::host
