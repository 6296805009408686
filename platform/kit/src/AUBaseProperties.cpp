// The platform's properties as every unit answers them.

#include <AudioUnitSDK/AUBase.h>

#include <cstring>

namespace ausdk {
namespace {

template <class T>
T read(const void* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

template <class T>
void write(void* data, const T& value) {
    std::memcpy(data, &value, sizeof value);
}

bool global(AudioUnitScope scope) {
    return scope == kAudioUnitScope_Global;
}

} // namespace

OSStatus AUBase::GetPropertyInfo(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, UInt32&,
                                 bool&) {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, void*) {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::SetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, const void*,
                             UInt32) {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::RemovePropertyValue(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement) {
    return kAudioUnitErr_InvalidPropertyValue;
}

OSStatus AUBase::DispatchGetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                         AudioUnitElement inElement, UInt32& outDataSize,
                                         bool& outWritable) {
    outWritable = false;
    switch (inID) {
    case kAudioUnitProperty_ClassInfo:
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        outDataSize = sizeof(CFPropertyListRef);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_MakeConnection:
        if (inScope != kAudioUnitScope_Input) {
            return kAudioUnitErr_InvalidScope;
        }
        GetIOElement(inScope, inElement);
        outDataSize = sizeof(AudioUnitConnection);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat:
        if (!global(inScope)) {
            GetIOElement(inScope, inElement);
        } else if (inElement != 0) {
            return kAudioUnitErr_InvalidElement;
        }
        outDataSize = inID == kAudioUnitProperty_SampleRate ? sizeof(Float64)
                                                            : sizeof(AudioStreamBasicDescription);
        outWritable = StreamFormatWritable(
            global(inScope) ? AudioUnitScope{kAudioUnitScope_Output} : inScope, inElement);
        return noErr;
    case kAudioUnitProperty_ParameterList: {
        UInt32 count = 0;
        const OSStatus status = GetParameterList(inScope, nullptr, count);
        outDataSize = count * sizeof(AudioUnitParameterID);
        return status;
    }
    case kAudioUnitProperty_ParameterInfo:
        GetScope(inScope);
        outDataSize = sizeof(AudioUnitParameterInfo);
        return noErr;
    case kAudioUnitProperty_ElementCount:
        GetScope(inScope);
        outDataSize = sizeof(UInt32);
        outWritable = BusCountWritable(inScope);
        return noErr;
    case kAudioUnitProperty_Latency:
    case kAudioUnitProperty_TailTime:
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        if (inID == kAudioUnitProperty_TailTime && !SupportsTail()) {
            return kAudioUnitErr_InvalidProperty;
        }
        outDataSize = sizeof(Float64);
        return noErr;
    case kAudioUnitProperty_SupportedNumChannels: {
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        const UInt32 count = SupportedNumChannels(nullptr);
        if (count == 0) {
            return kAudioUnitErr_InvalidProperty;
        }
        outDataSize = count * sizeof(AUChannelInfo);
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
    case kAudioUnitProperty_RenderQuality:
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        outDataSize = sizeof(UInt32);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_LastRenderError:
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        outDataSize = sizeof(OSStatus);
        return noErr;
    case kAudioUnitProperty_ParameterValueStrings: {
        const OSStatus status = GetParameterValueStrings(inScope, inElement, nullptr);
        outDataSize = sizeof(CFArrayRef);
        return status;
    }
    case kAudioUnitProperty_SetRenderCallback:
        if (inScope != kAudioUnitScope_Input) {
            return kAudioUnitErr_InvalidScope;
        }
        GetIOElement(inScope, inElement);
        outDataSize = sizeof(AURenderCallbackStruct);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_FactoryPresets: {
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        const OSStatus status = GetPresets(nullptr);
        outDataSize = sizeof(CFArrayRef);
        return status;
    }
    case kAudioUnitProperty_ElementName:
        SafeGetElement(inScope, inElement);
        outDataSize = sizeof(CFStringRef);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_PresentPreset:
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        outDataSize = sizeof(AUPreset);
        outWritable = true;
        return noErr;
    default: {
        UInt32 size = 0;
        bool writable = false;
        const OSStatus status = GetPropertyInfo(inID, inScope, inElement, size, writable);
        outDataSize = size;
        outWritable = writable;
        return status;
    }
    }
}

OSStatus AUBase::DispatchGetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, void* outData) {
    switch (inID) {
    case kAudioUnitProperty_ClassInfo: {
        CFPropertyListRef state = nullptr;
        const OSStatus status = SaveState(&state);
        if (status == noErr) {
            write(outData, state);
        }
        return status;
    }
    case kAudioUnitProperty_MakeConnection:
        write(outData, Input(inElement).GetConnection());
        return noErr;
    case kAudioUnitProperty_SampleRate:
        write(outData, GetStreamFormat(inScope, inElement).mSampleRate);
        return noErr;
    case kAudioUnitProperty_StreamFormat:
        write(outData, GetStreamFormat(inScope, inElement));
        return noErr;
    case kAudioUnitProperty_ParameterList: {
        UInt32 count = 0;
        return GetParameterList(inScope, static_cast<AudioUnitParameterID*>(outData), count);
    }
    case kAudioUnitProperty_ParameterInfo: {
        AudioUnitParameterInfo info{};
        const OSStatus status = GetParameterInfo(inScope, inElement, info);
        if (status == noErr) {
            write(outData, info);
        }
        return status;
    }
    case kAudioUnitProperty_ElementCount:
        write(outData, GetScope(inScope).GetNumberOfElements());
        return noErr;
    case kAudioUnitProperty_Latency:
        write(outData, GetLatency());
        return noErr;
    case kAudioUnitProperty_TailTime:
        write(outData, GetTailTime());
        return noErr;
    case kAudioUnitProperty_SupportedNumChannels: {
        const AUChannelInfo* infos = nullptr;
        const UInt32 count = SupportedNumChannels(&infos);
        std::memcpy(outData, infos, count * sizeof(AUChannelInfo));
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
        write(outData, mMaxFramesPerSlice);
        return noErr;
    case kAudioUnitProperty_RenderQuality:
        write(outData, mRenderQuality);
        return noErr;
    case kAudioUnitProperty_LastRenderError:
        // Reading it clears it.
        write(outData, mLastRenderError.exchange(noErr));
        return noErr;
    case kAudioUnitProperty_ParameterValueStrings:
        return GetParameterValueStrings(inScope, inElement, static_cast<CFArrayRef*>(outData));
    case kAudioUnitProperty_SetRenderCallback:
        write(outData, Input(inElement).GetInputCallback());
        return noErr;
    case kAudioUnitProperty_FactoryPresets:
        return GetPresets(static_cast<CFArrayRef*>(outData));
    case kAudioUnitProperty_ElementName: {
        const AUElement* element = SafeGetElement(inScope, inElement);
        if (!element->HasName()) {
            return kAudioUnitErr_PropertyNotInUse;
        }
        write(outData, static_cast<CFStringRef>(CFRetain(element->GetName())));
        return noErr;
    }
    case kAudioUnitProperty_PresentPreset: {
        AUPreset preset = mCurrentPreset;
        if (preset.presetName != nullptr) {
            CFRetain(preset.presetName);
        }
        write(outData, preset);
        return noErr;
    }
    default:
        return GetProperty(inID, inScope, inElement, outData);
    }
}

OSStatus AUBase::DispatchSetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, const void* inData,
                                     UInt32 inDataSize) {
    switch (inID) {
    case kAudioUnitProperty_ClassInfo:
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        if (inDataSize != sizeof(CFPropertyListRef)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        return RestoreState(read<CFPropertyListRef>(inData));
    case kAudioUnitProperty_MakeConnection:
        if (inScope != kAudioUnitScope_Input) {
            return kAudioUnitErr_InvalidScope;
        }
        if (inDataSize != sizeof(AudioUnitConnection)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        return SetConnection(read<AudioUnitConnection>(inData));
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat: {
        const AudioUnitScope scope =
            global(inScope) ? AudioUnitScope{kAudioUnitScope_Output} : inScope;
        if (global(inScope) && inElement != 0) {
            return kAudioUnitErr_InvalidElement;
        }
        const AudioStreamBasicDescription previous =
            GetIOElement(scope, inElement)->GetStreamFormat();
        AudioStreamBasicDescription format = previous;
        if (inID == kAudioUnitProperty_SampleRate) {
            if (inDataSize != sizeof(Float64)) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            format.mSampleRate = read<Float64>(inData);
        } else {
            // The reserved last field is not read.
            if (inDataSize < offsetof(AudioStreamBasicDescription, mReserved)) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            format = {};
            std::memcpy(&format, inData, offsetof(AudioStreamBasicDescription, mReserved));
        }
        if (!ValidFormat(scope, inElement, format)) {
            return kAudioUnitErr_FormatNotSupported;
        }
        if (std::memcmp(&format, &previous, sizeof format) == 0) {
            return noErr;
        }
        if (!StreamFormatWritable(scope, inElement)) {
            return kAudioUnitErr_PropertyNotWritable;
        }
        return ChangeStreamFormat(scope, inElement, previous, format);
    }
    case kAudioUnitProperty_MaximumFramesPerSlice: {
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        if (inDataSize != sizeof(UInt32)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        if (IsInitialized()) {
            return kAudioUnitErr_Initialized;
        }
        const UInt32 frames = read<UInt32>(inData);
        if (frames == 0) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        SetMaxFramesPerSlice(frames);
        return noErr;
    }
    case kAudioUnitProperty_RenderQuality: {
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        if (inDataSize != sizeof(UInt32) || read<UInt32>(inData) > kRenderQuality_Max) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        mRenderQuality = read<UInt32>(inData);
        return noErr;
    }
    case kAudioUnitProperty_SetRenderCallback: {
        if (inScope != kAudioUnitScope_Input) {
            return kAudioUnitErr_InvalidScope;
        }
        if (inDataSize != sizeof(AURenderCallbackStruct)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        const auto callback = read<AURenderCallbackStruct>(inData);
        Input(inElement).SetInputCallback(callback.inputProc, callback.inputProcRefCon);
        return noErr;
    }
    case kAudioUnitProperty_ElementName:
        if (inDataSize != sizeof(CFStringRef)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        if (CFStringRef name = read<CFStringRef>(inData);
            name != nullptr && CFGetTypeID(name) != CFStringGetTypeID()) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        SafeGetElement(inScope, inElement)->SetName(read<CFStringRef>(inData));
        return noErr;
    case kAudioUnitProperty_PresentPreset: {
        if (!global(inScope)) {
            return kAudioUnitErr_InvalidScope;
        }
        if (inDataSize != sizeof(AUPreset)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        const auto preset = read<AUPreset>(inData);
        if (preset.presetNumber >= 0) {
            return NewFactoryPresetSet(preset);
        }
        if (preset.presetName == nullptr) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        return NewCustomPresetSet(preset);
    }
    case kAudioUnitProperty_ElementCount:
    case kAudioUnitProperty_ParameterList:
    case kAudioUnitProperty_ParameterInfo:
    case kAudioUnitProperty_Latency:
    case kAudioUnitProperty_TailTime:
    case kAudioUnitProperty_SupportedNumChannels:
    case kAudioUnitProperty_LastRenderError:
    case kAudioUnitProperty_ParameterValueStrings:
    case kAudioUnitProperty_FactoryPresets:
        return kAudioUnitErr_PropertyNotWritable;
    default:
        return SetProperty(inID, inScope, inElement, inData, inDataSize);
    }
}

OSStatus AUBase::DispatchRemovePropertyValue(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                             AudioUnitElement inElement) {
    if (inID == kAudioUnitProperty_ElementName) {
        SafeGetElement(inScope, inElement)->SetName(nullptr);
        return noErr;
    }
    return RemovePropertyValue(inID, inScope, inElement);
}

OSStatus AUBase::SetConnection(const AudioUnitConnection& connection) {
    AUInputElement& input = Input(connection.destInputNumber);
    if (connection.sourceAudioUnit != nullptr) {
        // The input takes the source's output format.
        AudioStreamBasicDescription format{};
        UInt32 size = sizeof format;
        const OSStatus status = AudioUnitGetProperty(
            connection.sourceAudioUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output,
            connection.sourceOutputNumber, &format, &size);
        if (status != noErr) {
            return status;
        }
        const AudioStreamBasicDescription previous = input.GetStreamFormat();
        if (std::memcmp(&format, &previous, sizeof format) != 0) {
            if (!ValidFormat(kAudioUnitScope_Input, connection.destInputNumber, format)) {
                return kAudioUnitErr_FormatNotSupported;
            }
            if (!StreamFormatWritable(kAudioUnitScope_Input, connection.destInputNumber)) {
                return kAudioUnitErr_PropertyNotWritable;
            }
            if (const OSStatus err = ChangeStreamFormat(
                    kAudioUnitScope_Input, connection.destInputNumber, previous, format)) {
                return err;
            }
            PropertyChanged(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input,
                            connection.destInputNumber);
        }
    }
    input.SetConnection(connection);
    return noErr;
}

} // namespace ausdk
