#include <AudioUnitSDK/AUEffectBase.h>

#include <cstring>

namespace ausdk {

AUEffectBase::AUEffectBase(AudioComponentInstance audioUnit, bool inProcessesInPlace)
    : AUBase(audioUnit, 1, 1), mProcessesInPlace(inProcessesInPlace) {}

OSStatus AUEffectBase::Initialize() {
    const SInt32 in = static_cast<SInt32>(Input(0).NumberChannels());
    const SInt32 out = static_cast<SInt32>(Output(0).NumberChannels());
    const AUChannelInfo* infos = nullptr;
    const UInt32 count = SupportedNumChannels(&infos);
    if (count == 0) {
        return in == out && in != 0 ? OSStatus{noErr} : OSStatus{kAudioUnitErr_FormatNotSupported};
    }
    for (UInt32 i = 0; i < count; ++i) {
        const SInt32 x = infos[i].inChannels;
        const SInt32 y = infos[i].outChannels;
        const bool accepted = (x == -1 && y == -1) ? in == out
                              : (x < 0 && y < 0)   ? true // {-1, -2} or {-2, -1}: any counts
                              : x == -1            ? y == out
                              : y == -1            ? x == in
                                                   : x == in && y == out;
        if (accepted) {
            return noErr;
        }
    }
    return kAudioUnitErr_FormatNotSupported;
}

OSStatus AUEffectBase::Reset(AudioUnitScope, AudioUnitElement) {
    return noErr;
}

bool AUEffectBase::StreamFormatWritable(AudioUnitScope scope, AudioUnitElement element) {
    if (IsInitialized()) {
        return false;
    }
    // An input fed by a connection takes its source's format.
    return scope != kAudioUnitScope_Input ||
           Input(element).GetConnection().sourceAudioUnit == nullptr;
}

OSStatus AUEffectBase::GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                       AudioUnitElement inElement, UInt32& outDataSize,
                                       bool& outWritable) {
    if (inID == kAudioUnitProperty_BypassEffect || inID == kAudioUnitProperty_InPlaceProcessing) {
        if (inScope != kAudioUnitScope_Global) {
            return kAudioUnitErr_InvalidScope;
        }
        outDataSize = sizeof(UInt32);
        outWritable = true;
        return noErr;
    }
    return AUBase::GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
}

OSStatus AUEffectBase::GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, void* outData) {
    if (inScope == kAudioUnitScope_Global && inID == kAudioUnitProperty_BypassEffect) {
        const UInt32 value = IsBypassEffect() ? 1 : 0;
        std::memcpy(outData, &value, sizeof value);
        return noErr;
    }
    if (inScope == kAudioUnitScope_Global && inID == kAudioUnitProperty_InPlaceProcessing) {
        const UInt32 value = ProcessesInPlace() ? 1 : 0;
        std::memcpy(outData, &value, sizeof value);
        return noErr;
    }
    return AUBase::GetProperty(inID, inScope, inElement, outData);
}

OSStatus AUEffectBase::SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, const void* inData,
                                   UInt32 inDataSize) {
    if (inScope == kAudioUnitScope_Global && inID == kAudioUnitProperty_BypassEffect) {
        if (inDataSize < sizeof(UInt32)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        UInt32 value;
        std::memcpy(&value, inData, sizeof value);
        const bool bypass = value != 0;
        // Leaving bypass starts the processing from a clean state.
        if (!bypass && IsBypassEffect() && IsInitialized()) {
            Reset(kAudioUnitScope_Global, 0);
        }
        SetBypassEffect(bypass);
        return noErr;
    }
    if (inScope == kAudioUnitScope_Global && inID == kAudioUnitProperty_InPlaceProcessing) {
        if (inDataSize != sizeof(UInt32)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        UInt32 value;
        std::memcpy(&value, inData, sizeof value);
        SetProcessesInPlace(value != 0);
        return noErr;
    }
    return AUBase::SetProperty(inID, inScope, inElement, inData, inDataSize);
}

OSStatus AUEffectBase::ProcessBufferLists(AudioUnitRenderActionFlags&, const AudioBufferList&,
                                          AudioBufferList&, UInt32) {
    return kAudio_UnimplementedError;
}

OSStatus AUEffectBase::Render(AudioUnitRenderActionFlags& ioActionFlags,
                              const AudioTimeStamp& inTimeStamp, UInt32 inNumberFrames) {
    if (!HasInput(0)) {
        return kAudioUnitErr_NoConnection;
    }
    AUInputElement& input = Input(0);
    AUOutputElement& output = Output(0);
    OSStatus status = input.PullInput(ioActionFlags, inTimeStamp, 0, inNumberFrames);
    if (status != noErr) {
        return status;
    }
    const bool inPlace = ProcessesInPlace();
    if (inPlace) {
        output.SetBufferList(input.GetBufferList());
    }
    if (ShouldBypassEffect()) {
        if (!inPlace) {
            input.CopyBufferContentsTo(output.GetBufferList());
        }
        return noErr;
    }
    status = ProcessBufferLists(ioActionFlags, input.GetBufferList(), output.GetBufferList(),
                                inNumberFrames);
    if (status == noErr && (ioActionFlags & kAudioUnitRenderAction_OutputIsSilence) && !inPlace) {
        AudioBufferList& list = output.GetBufferList();
        for (UInt32 b = 0; b < list.mNumberBuffers; ++b) {
            std::memset(list.mBuffers[b].mData, 0, list.mBuffers[b].mDataByteSize);
        }
    }
    return status;
}

} // namespace ausdk
