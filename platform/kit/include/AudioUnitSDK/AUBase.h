#pragma once
// The base of every unit: scopes and elements, properties, parameters, presets, saved state and
// the render entry. Host threads call everything but DoRender, which the render thread calls; the
// dispatch layer turns exceptions into statuses and calls the Do* and Dispatch* operations.

#include <AudioUnitSDK/AUScopeElement.h>
#include <AudioUnitSDK/ComponentBase.h>

#include <array>
#include <atomic>

namespace ausdk {

class AUBase : public ComponentBase {
public:
    static constexpr UInt32 kAUDefaultMaxFramesPerSlice = 1156;

    AUBase(AudioComponentInstance inInstance, UInt32 numInputElements, UInt32 numOutputElements,
           UInt32 numGroupElements = 0);
    ~AUBase() override;

    void PostConstructor() override { CreateElements(); }

    // Makes the input, output and group elements; idempotent.
    void CreateElements();
    virtual std::unique_ptr<AUElement> CreateElement(AudioUnitScope scope,
                                                     AudioUnitElement element);

    // Lifecycle.
    virtual OSStatus Initialize() { return noErr; }
    virtual void Cleanup() {}
    virtual OSStatus Reset(AudioUnitScope inScope, AudioUnitElement inElement);
    OSStatus DoInitialize();
    void DoCleanup();
    OSStatus DoReset(AudioUnitScope inScope, AudioUnitElement inElement);
    bool IsInitialized() const noexcept { return mInitialized; }

    // Properties. The Dispatch* operations answer the platform's properties and hand anything
    // else to the virtual GetPropertyInfo / GetProperty / SetProperty a unit overrides.
    virtual OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, UInt32& outDataSize,
                                     bool& outWritable);
    virtual OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, void* outData);
    virtual OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, const void* inData, UInt32 inDataSize);
    virtual OSStatus RemovePropertyValue(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                         AudioUnitElement inElement);
    OSStatus DispatchGetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, UInt32& outDataSize,
                                     bool& outWritable);
    OSStatus DispatchGetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, void* outData);
    OSStatus DispatchSetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, const void* inData, UInt32 inDataSize);
    OSStatus DispatchRemovePropertyValue(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                         AudioUnitElement inElement);

    OSStatus AddPropertyListener(AudioUnitPropertyID inID, AudioUnitPropertyListenerProc inProc,
                                 void* inProcRefCon);
    OSStatus RemovePropertyListener(AudioUnitPropertyID inID, AudioUnitPropertyListenerProc inProc,
                                    void* inProcRefCon, bool refConSpecified);
    // Tells the property's listeners. Host threads only.
    void PropertyChanged(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement);

    // Parameters.
    virtual OSStatus GetParameterList(AudioUnitScope inScope,
                                      AudioUnitParameterID* outParameterList,
                                      UInt32& outNumParameters);
    virtual OSStatus GetParameterInfo(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                      AudioUnitParameterInfo& outParameterInfo);
    virtual OSStatus GetParameterValueStrings(AudioUnitScope inScope,
                                              AudioUnitParameterID inParameterID,
                                              CFArrayRef* outStrings);
    virtual OSStatus GetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                                  AudioUnitElement inElement, AudioUnitParameterValue& outValue);
    virtual OSStatus SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                                  AudioUnitElement inElement, AudioUnitParameterValue inValue,
                                  UInt32 inBufferOffsetInFrames);
    // The base applies immediate events at once and ignores ramps.
    virtual OSStatus ScheduleParameter(const AudioUnitParameterEvent* inParameterEvent,
                                       UInt32 inNumEvents);
    virtual bool CanScheduleParameters() const = 0;

    // Render. DoRender checks the arguments, tells the render notifications and calls Render,
    // which fills the output element's own buffers; the caller gets a copy. A repeated pull at
    // the same time gets the same copy again.
    OSStatus DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                      UInt32 inBusNumber, UInt32 inNumberFrames, AudioBufferList& ioData) noexcept;
    virtual OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags,
                            const AudioTimeStamp& inTimeStamp, UInt32 inNumberFrames);
    OSStatus SetRenderNotification(AURenderCallback inProc, void* inRefCon);
    OSStatus RemoveRenderNotification(AURenderCallback inProc, void* inRefCon);

    // Stream formats and frames.
    virtual bool StreamFormatWritable(AudioUnitScope scope, AudioUnitElement element);
    virtual bool ValidFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                             const AudioStreamBasicDescription& inNewFormat);
    virtual OSStatus ChangeStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                                        const AudioStreamBasicDescription& inPrevFormat,
                                        const AudioStreamBasicDescription& inNewFormat);
    const AudioStreamBasicDescription& GetStreamFormat(AudioUnitScope inScope,
                                                       AudioUnitElement inElement);
    UInt32 GetMaxFramesPerSlice() const noexcept { return mMaxFramesPerSlice; }
    virtual bool BusCountWritable(AudioUnitScope) { return false; }

    // What a unit declares about itself.
    virtual Float64 GetLatency() { return 0; }
    virtual Float64 GetTailTime() { return 0; }
    virtual bool SupportsTail() { return false; }
    // The channel configurations the unit accepts; 0 when it lists none.
    virtual UInt32 SupportedNumChannels(const AUChannelInfo** outInfo);

    // Presets and saved state.
    virtual OSStatus SaveState(CFPropertyListRef* outData);
    virtual OSStatus RestoreState(CFPropertyListRef inData);
    virtual OSStatus GetPresets(CFArrayRef* outData) const;
    virtual OSStatus NewFactoryPresetSet(const AUPreset& inNewFactoryPreset);
    virtual OSStatus NewCustomPresetSet(const AUPreset& inNewCustomPreset);
    // Makes a factory preset current without touching parameters; false for a negative number or
    // a missing name.
    bool SetAFactoryPresetAsCurrent(const AUPreset& inPreset);

    // Scopes and elements.
    AUScope& GetScope(AudioUnitScope inScope);
    AUElement* GetElement(AudioUnitScope inScope, AudioUnitElement inElement) {
        return GetScope(inScope).GetElement(inElement);
    }
    AUElement* SafeGetElement(AudioUnitScope inScope, AudioUnitElement inElement) {
        return GetScope(inScope).SafeGetElement(inElement);
    }
    AUIOElement* GetIOElement(AudioUnitScope inScope, AudioUnitElement inElement);
    AUElement* Globals() const noexcept { return mGlobals.GetElement(0); }
    AUInputElement& Input(AudioUnitElement inElement) const {
        return *static_cast<AUInputElement*>(mInputs.SafeGetElement(inElement));
    }
    AUOutputElement& Output(AudioUnitElement inElement) const {
        return *static_cast<AUOutputElement*>(mOutputs.SafeGetElement(inElement));
    }
    bool HasInput(AudioUnitElement inElement) const noexcept {
        auto* input = static_cast<AUInputElement*>(mInputs.GetElement(inElement));
        return input != nullptr && input->IsActive();
    }

protected:
    virtual void SetMaxFramesPerSlice(UInt32 nFrames);

private:
    void ReallocateBuffers();
    void DeallocateBuffers() noexcept;
    bool NeedsToRender(const AudioTimeStamp& inTimeStamp) noexcept;
    void SetLastRenderError(OSStatus err) noexcept;
    OSStatus SetConnection(const AudioUnitConnection& connection);
    void NotifyRender(AudioUnitRenderActionFlags flags, const AudioTimeStamp& inTimeStamp,
                      UInt32 inBusNumber, UInt32 inNumberFrames, AudioBufferList& ioData) noexcept;

    struct PropertyListener {
        AudioUnitPropertyID propertyID;
        AudioUnitPropertyListenerProc proc;
        void* refCon;
    };
    // Fixed slots so the render thread reads them without a lock.
    struct RenderNotification {
        std::atomic<AURenderCallback> proc{nullptr};
        std::atomic<void*> refCon{nullptr};
    };

    AUScope mGlobals, mInputs, mOutputs, mGroups;
    UInt32 mInitialInputs, mInitialOutputs, mInitialGroups;
    bool mElementsCreated = false;
    bool mInitialized = false;
    UInt32 mMaxFramesPerSlice = kAUDefaultMaxFramesPerSlice;
    // Cleared by Reset, which a host may call on its own thread while the render thread renders.
    std::atomic<bool> mHasRendered{false};
    Float64 mLastSampleTime = 0;
    std::atomic<OSStatus> mLastRenderError{noErr};
    UInt32 mRenderQuality = kRenderQuality_High;
    AUPreset mCurrentPreset{-1, nullptr};
    std::vector<PropertyListener> mPropertyListeners;
    std::array<RenderNotification, 16> mRenderNotifications;
    // One past the highest slot ever filled: the render thread looks no further.
    std::atomic<UInt32> mRenderNotificationsUsed{0};
};

} // namespace ausdk
