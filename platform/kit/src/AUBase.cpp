#include <AudioUnitSDK/AUBase.h>

#include <algorithm>
#include <cmath>

namespace ausdk {

AUBase::AUBase(AudioComponentInstance inInstance, UInt32 numInputElements, UInt32 numOutputElements,
               UInt32 numGroupElements)
    : ComponentBase(inInstance), mInitialInputs(numInputElements),
      mInitialOutputs(numOutputElements),
      mInitialGroups(numGroupElements), mCurrentPreset{-1, CFSTR("Untitled")} {
    mGlobals.Initialize(this, kAudioUnitScope_Global, 1);
    mInputs.Initialize(this, kAudioUnitScope_Input, 0);
    mOutputs.Initialize(this, kAudioUnitScope_Output, 0);
    mGroups.Initialize(this, kAudioUnitScope_Group, 0);
}

AUBase::~AUBase() {
    if (mCurrentPreset.presetName != nullptr) {
        CFRelease(mCurrentPreset.presetName);
    }
}

void AUBase::CreateElements() {
    if (mElementsCreated) {
        return;
    }
    mInputs.SetNumberOfElements(mInitialInputs);
    mOutputs.SetNumberOfElements(mInitialOutputs);
    mGroups.SetNumberOfElements(mInitialGroups);
    mElementsCreated = true;
}

std::unique_ptr<AUElement> AUBase::CreateElement(AudioUnitScope scope, AudioUnitElement) {
    switch (scope) {
    case kAudioUnitScope_Input:
        return std::make_unique<AUInputElement>(*this);
    case kAudioUnitScope_Output:
        return std::make_unique<AUOutputElement>(*this);
    default:
        return std::make_unique<AUElement>(*this);
    }
}

AUScope& AUBase::GetScope(AudioUnitScope inScope) {
    switch (inScope) {
    case kAudioUnitScope_Global:
        return mGlobals;
    case kAudioUnitScope_Input:
        return mInputs;
    case kAudioUnitScope_Output:
        return mOutputs;
    case kAudioUnitScope_Group:
        return mGroups;
    default:
        Throw(kAudioUnitErr_InvalidScope);
    }
}

AUIOElement* AUBase::GetIOElement(AudioUnitScope inScope, AudioUnitElement inElement) {
    return GetScope(inScope).GetIOElement(inElement);
}

// Lifecycle

OSStatus AUBase::DoInitialize() {
    if (mInitialized) {
        return noErr;
    }
    CreateElements();
    const OSStatus status = Initialize();
    if (status != noErr) {
        return status;
    }
    try {
        ReallocateBuffers();
    } catch (...) {
        DeallocateBuffers();
        Cleanup();
        throw;
    }
    mInitialized = true;
    mHasRendered = false;
    return noErr;
}

void AUBase::DoCleanup() {
    if (!mInitialized) {
        return;
    }
    Cleanup();
    DeallocateBuffers();
    mInitialized = false;
    mHasRendered = false;
}

OSStatus AUBase::DoReset(AudioUnitScope inScope, AudioUnitElement inElement) {
    mHasRendered = false;
    return Reset(inScope, inElement);
}

OSStatus AUBase::Reset(AudioUnitScope, AudioUnitElement) {
    return noErr;
}

void AUBase::ReallocateBuffers() {
    for (AUScope* scope : {&mInputs, &mOutputs}) {
        for (UInt32 i = 0; i < scope->GetNumberOfElements(); ++i) {
            scope->GetIOElement(i)->AllocateBuffer(mMaxFramesPerSlice);
        }
    }
}

void AUBase::DeallocateBuffers() noexcept {
    for (AUScope* scope : {&mInputs, &mOutputs}) {
        for (UInt32 i = 0; i < scope->GetNumberOfElements(); ++i) {
            static_cast<AUIOElement*>(scope->GetElement(i))->DeallocateBuffer();
        }
    }
}

void AUBase::SetMaxFramesPerSlice(UInt32 nFrames) {
    if (nFrames == mMaxFramesPerSlice) {
        return;
    }
    mMaxFramesPerSlice = nFrames;
    PropertyChanged(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0);
}

// Parameters

OSStatus AUBase::GetParameterList(AudioUnitScope inScope, AudioUnitParameterID* outParameterList,
                                  UInt32& outNumParameters) {
    // The identifiers of the scope's element with the most parameters.
    const AUScope& scope = GetScope(inScope);
    const AUElement* widest = nullptr;
    for (UInt32 i = 0; i < scope.GetNumberOfElements(); ++i) {
        const AUElement* e = scope.GetElement(i);
        if (widest == nullptr || e->GetNumberOfParameters() > widest->GetNumberOfParameters()) {
            widest = e;
        }
    }
    outNumParameters = widest != nullptr ? widest->GetNumberOfParameters() : 0;
    if (widest != nullptr && outParameterList != nullptr) {
        widest->GetParameterList(outParameterList);
    }
    return noErr;
}

OSStatus AUBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&) {
    return kAudioUnitErr_InvalidParameter;
}

OSStatus AUBase::GetParameterValueStrings(AudioUnitScope, AudioUnitParameterID, CFArrayRef*) {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                              AudioUnitElement inElement, AudioUnitParameterValue& outValue) {
    const auto value = SafeGetElement(inScope, inElement)->GetParameterOrError(inID);
    if (!value) {
        return value.error();
    }
    outValue = *value;
    return noErr;
}

OSStatus AUBase::SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                              AudioUnitElement inElement, AudioUnitParameterValue inValue, UInt32) {
    return SafeGetElement(inScope, inElement)->SetParameterOrError(inID, inValue);
}

OSStatus AUBase::ScheduleParameter(const AudioUnitParameterEvent* inParameterEvent,
                                   UInt32 inNumEvents) {
    if (inParameterEvent == nullptr && inNumEvents > 0) {
        return kAudio_ParamError;
    }
    for (UInt32 i = 0; i < inNumEvents; ++i) {
        const AudioUnitParameterEvent& e = inParameterEvent[i];
        const bool finite = e.eventType == kParameterEvent_Immediate
                                ? std::isfinite(e.eventValues.immediate.value)
                                : std::isfinite(e.eventValues.ramp.startValue) &&
                                      std::isfinite(e.eventValues.ramp.endValue);
        if (!finite) {
            return kAudioUnitErr_InvalidParameterValue;
        }
    }
    for (UInt32 i = 0; i < inNumEvents; ++i) {
        const AudioUnitParameterEvent& e = inParameterEvent[i];
        if (e.eventType == kParameterEvent_Immediate) {
            const OSStatus status =
                SetParameter(e.parameter, e.scope, e.element, e.eventValues.immediate.value,
                             e.eventValues.immediate.bufferOffset);
            if (status != noErr) {
                return status;
            }
        }
    }
    return noErr;
}

// Listeners

OSStatus AUBase::AddPropertyListener(AudioUnitPropertyID inID, AudioUnitPropertyListenerProc inProc,
                                     void* inProcRefCon) {
    if (inProc == nullptr) {
        return kAudio_ParamError;
    }
    mPropertyListeners.push_back({inID, inProc, inProcRefCon});
    return noErr;
}

OSStatus AUBase::RemovePropertyListener(AudioUnitPropertyID inID,
                                        AudioUnitPropertyListenerProc inProc, void* inProcRefCon,
                                        bool refConSpecified) {
    std::erase_if(mPropertyListeners, [&](const PropertyListener& l) {
        return l.propertyID == inID && l.proc == inProc &&
               (!refConSpecified || l.refCon == inProcRefCon);
    });
    return noErr;
}

void AUBase::PropertyChanged(AudioUnitPropertyID inID, AudioUnitScope inScope,
                             AudioUnitElement inElement) {
    // A listener may add or remove listeners; it is told from a copy.
    const std::vector<PropertyListener> listeners = mPropertyListeners;
    for (const PropertyListener& l : listeners) {
        if (l.propertyID == inID) {
            l.proc(l.refCon, GetComponentInstance(), inID, inScope, inElement);
        }
    }
}

OSStatus AUBase::SetRenderNotification(AURenderCallback inProc, void* inRefCon) {
    if (inProc == nullptr) {
        return kAudio_ParamError;
    }
    for (RenderNotification& n : mRenderNotifications) {
        if (n.proc.load() == inProc && n.refCon.load() == inRefCon) {
            return noErr;
        }
    }
    for (UInt32 k = 0; k < mRenderNotifications.size(); ++k) {
        RenderNotification& n = mRenderNotifications[k];
        if (n.proc.load() == nullptr) {
            n.refCon.store(inRefCon);
            n.proc.store(inProc, std::memory_order_release);
            if (mRenderNotificationsUsed.load() <= k) {
                mRenderNotificationsUsed.store(k + 1, std::memory_order_release);
            }
            return noErr;
        }
    }
    return kAudio_MemFullError;
}

OSStatus AUBase::RemoveRenderNotification(AURenderCallback inProc, void* inRefCon) {
    for (RenderNotification& n : mRenderNotifications) {
        if (n.proc.load() == inProc && n.refCon.load() == inRefCon) {
            n.proc.store(nullptr, std::memory_order_release);
        }
    }
    return noErr;
}

// Render

void AUBase::NotifyRender(AudioUnitRenderActionFlags flags, const AudioTimeStamp& inTimeStamp,
                          UInt32 inBusNumber, UInt32 inNumberFrames,
                          AudioBufferList& ioData) noexcept {
    const UInt32 used = mRenderNotificationsUsed.load(std::memory_order_acquire);
    for (UInt32 k = 0; k < used; ++k) {
        RenderNotification& n = mRenderNotifications[k];
        if (AURenderCallback proc = n.proc.load(std::memory_order_acquire)) {
            AudioUnitRenderActionFlags copy = flags;
            proc(n.refCon.load(std::memory_order_relaxed), &copy, &inTimeStamp, inBusNumber,
                 inNumberFrames, &ioData);
        }
    }
}

bool AUBase::NeedsToRender(const AudioTimeStamp& inTimeStamp) noexcept {
    if (mHasRendered && inTimeStamp.mSampleTime == mLastSampleTime) {
        return false;
    }
    mHasRendered = true;
    mLastSampleTime = inTimeStamp.mSampleTime;
    return true;
}

void AUBase::SetLastRenderError(OSStatus err) noexcept {
    OSStatus none = noErr;
    mLastRenderError.compare_exchange_strong(none, err, std::memory_order_relaxed);
}

OSStatus AUBase::Render(AudioUnitRenderActionFlags&, const AudioTimeStamp&, UInt32) {
    return kAudio_UnimplementedError;
}

OSStatus AUBase::DoRender(AudioUnitRenderActionFlags& ioActionFlags,
                          const AudioTimeStamp& inTimeStamp, UInt32 inBusNumber,
                          UInt32 inNumberFrames, AudioBufferList& ioData) noexcept {
    if (!mInitialized) {
        return kAudioUnitErr_Uninitialized;
    }
    if (inNumberFrames > mMaxFramesPerSlice) {
        SetLastRenderError(kAudioUnitErr_TooManyFramesToProcess);
        return kAudioUnitErr_TooManyFramesToProcess;
    }
    auto* output = static_cast<AUOutputElement*>(mOutputs.GetElement(inBusNumber));
    if (output == nullptr) {
        return kAudioUnitErr_InvalidElement;
    }
    if (ioData.mNumberBuffers != output->NumberBuffers()) {
        return kAudio_ParamError;
    }
    const UInt32 bytes = inNumberFrames * output->BytesPerFrame();
    for (UInt32 b = 0; b < ioData.mNumberBuffers; ++b) {
        AudioBuffer& buffer = ioData.mBuffers[b];
        if (buffer.mData != nullptr) {
            if (buffer.mDataByteSize < bytes) {
                return kAudio_ParamError;
            }
            buffer.mDataByteSize = bytes;
        }
    }

    NotifyRender(ioActionFlags | kAudioUnitRenderAction_PreRender, inTimeStamp, inBusNumber,
                 inNumberFrames, ioData);
    OSStatus status = noErr;
    try {
        if (NeedsToRender(inTimeStamp)) {
            // Always into the element's own buffers: they are what a repeated pull at the same
            // time copies from, and the caller's may be gone by then.
            output->PrepareBuffer(inNumberFrames);
            status = Render(ioActionFlags, inTimeStamp, inNumberFrames);
        }
        if (status == noErr) {
            if (ioData.mBuffers[0].mData == nullptr) {
                output->CopyBufferListTo(ioData);
            } else {
                output->CopyBufferContentsTo(ioData);
            }
        }
    } catch (const AUException& e) {
        status = e.mError;
    } catch (...) {
        status = -1;
    }
    if (status != noErr) {
        mHasRendered = false;
        SetLastRenderError(status);
    }
    NotifyRender(ioActionFlags | kAudioUnitRenderAction_PostRender |
                     (status != noErr ? UInt32{kAudioUnitRenderAction_PostRenderError} : 0u),
                 inTimeStamp, inBusNumber, inNumberFrames, ioData);
    return status;
}

// Stream formats

bool AUBase::StreamFormatWritable(AudioUnitScope, AudioUnitElement) {
    return !IsInitialized();
}

bool AUBase::ValidFormat(AudioUnitScope, AudioUnitElement, const AudioStreamBasicDescription& f) {
    // Native-endian 32-bit float, one buffer per channel unless mono; at most 64 channels.
    const bool interleaved = (f.mFormatFlags & kAudioFormatFlagIsNonInterleaved) == 0;
    return std::isfinite(f.mSampleRate) && f.mSampleRate > 0 &&
           f.mFormatID == kAudioFormatLinearPCM && (f.mFormatFlags & kAudioFormatFlagIsFloat) &&
           !(f.mFormatFlags & kAudioFormatFlagIsBigEndian) && f.mBitsPerChannel == 32 &&
           f.mFramesPerPacket == 1 && f.mChannelsPerFrame >= 1 && f.mChannelsPerFrame <= 64 &&
           (!interleaved || f.mChannelsPerFrame == 1) && f.mBytesPerFrame == 4 &&
           f.mBytesPerPacket == 4;
}

OSStatus AUBase::ChangeStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                                    const AudioStreamBasicDescription&,
                                    const AudioStreamBasicDescription& inNewFormat) {
    return GetIOElement(inScope, inElement)->SetStreamFormat(inNewFormat);
}

const AudioStreamBasicDescription& AUBase::GetStreamFormat(AudioUnitScope inScope,
                                                           AudioUnitElement inElement) {
    if (inScope == kAudioUnitScope_Global) {
        return GetIOElement(kAudioUnitScope_Output, 0)->GetStreamFormat();
    }
    return GetIOElement(inScope, inElement)->GetStreamFormat();
}

UInt32 AUBase::SupportedNumChannels(const AUChannelInfo** outInfo) {
    if (outInfo != nullptr) {
        *outInfo = nullptr;
    }
    return 0;
}

} // namespace ausdk
