#pragma once
// Elements and scopes. An element holds parameters (one float per identifier, each read and
// written whole, so any thread may read while another writes) and a name; an input or output
// element also has a stream format and, once initialised, its own sample buffers.

#include <AudioUnitSDK/AUUtility.h>

#include <atomic>
#include <memory>
#include <vector>

namespace ausdk {

class AUBase;

class AUElement {
public:
    explicit AUElement(AUBase& audioUnit) : mAudioUnit(audioUnit) {}
    virtual ~AUElement();
    AUElement(const AUElement&) = delete;
    AUElement& operator=(const AUElement&) = delete;

    AUBase& GetAudioUnit() const noexcept { return mAudioUnit; }

    UInt32 GetNumberOfParameters() const noexcept {
        return static_cast<UInt32>(mParameters.size());
    }
    // Ascending identifiers; outList holds GetNumberOfParameters() entries.
    void GetParameterList(AudioUnitParameterID* outList) const noexcept;
    bool HasParameterID(AudioUnitParameterID paramID) const noexcept;

    // Any thread, the render thread included: no lock, no allocation. Units usually number
    // their parameters from 0, so the identifier is tried as an index first, in line: a unit
    // reading all of them in every render call pays a load and a compare for each.
    Expected<AudioUnitParameterValue>
    GetParameterOrError(AudioUnitParameterID paramID) const noexcept {
        if (paramID < mParameters.size() && mParameters[paramID].id == paramID) [[likely]] {
            return mParameters[paramID].value.load(std::memory_order_relaxed);
        }
        return SearchParameter(paramID);
    }
    // Writes a known parameter from any thread. An unknown one is created, which only the owning
    // thread may do and only while the unit is uninitialised (or okWhenInitialized);
    // otherwise kAudioUnitErr_InvalidParameter.
    OSStatus SetParameterOrError(AudioUnitParameterID paramID, AudioUnitParameterValue value,
                                 bool okWhenInitialized = false);
    // The same, throwing the kit's exception on failure.
    AudioUnitParameterValue GetParameter(AudioUnitParameterID paramID) const {
        return GetParameterOrError(paramID).value();
    }
    void SetParameter(AudioUnitParameterID paramID, AudioUnitParameterValue value,
                      bool okWhenInitialized = false) {
        const OSStatus err = SetParameterOrError(paramID, value, okWhenInitialized);
        ThrowExceptionIf(err != noErr, err);
    }

    // A retained copy is kept; NULL clears it.
    void SetName(CFStringRef name);
    CFStringRef GetName() const noexcept { return mElementName; }
    bool HasName() const noexcept { return mElementName != nullptr; }

private:
    struct Parameter {
        AudioUnitParameterID id;
        std::atomic<AudioUnitParameterValue> value;
        Parameter(AudioUnitParameterID i, AudioUnitParameterValue v) : id(i), value(v) {}
        Parameter(const Parameter& other) : id(other.id), value(other.value.load()) {}
        Parameter& operator=(const Parameter& other) {
            id = other.id;
            value.store(other.value.load());
            return *this;
        }
    };
    const Parameter* Find(AudioUnitParameterID paramID) const noexcept;
    // GetParameterOrError for identifiers that are not their own index.
    Expected<AudioUnitParameterValue> SearchParameter(AudioUnitParameterID paramID) const noexcept;

    AUBase& mAudioUnit;
    std::vector<Parameter> mParameters; // ascending identifiers
    CFStringRef mElementName = nullptr;
};

// An element with a stream format and, between initialisation and cleanup, one buffer per channel
// of MaximumFramesPerSlice frames. Its buffer list points either at those buffers or, while a
// render call runs, wherever the samples are (an input's callback or source, or the input for
// in-place processing).
class AUIOElement : public AUElement {
public:
    explicit AUIOElement(AUBase& audioUnit);
    ~AUIOElement() override;

    const AudioStreamBasicDescription& GetStreamFormat() const noexcept { return mStreamFormat; }
    virtual OSStatus SetStreamFormat(const AudioStreamBasicDescription& format);
    UInt32 NumberChannels() const noexcept { return mStreamFormat.mChannelsPerFrame; }
    // One buffer per channel when non-interleaved, else one for all.
    UInt32 NumberBuffers() const noexcept {
        return (mStreamFormat.mFormatFlags & kAudioFormatFlagIsNonInterleaved) != 0
                   ? mStreamFormat.mChannelsPerFrame
                   : 1;
    }
    UInt32 BytesPerFrame() const noexcept { return mStreamFormat.mBytesPerFrame; }

    // Host thread, at initialisation and cleanup.
    void AllocateBuffer(UInt32 maxFrames);
    void DeallocateBuffer() noexcept;
    bool HasBuffer() const noexcept { return mList != nullptr; }

    // Render thread, none of them allocates.
    // Points the list at the element's own buffers, sized for the frames, and returns it.
    AudioBufferList& PrepareBuffer(UInt32 frames) noexcept;
    // Points the list at another list's buffers (same buffer count).
    void SetBufferList(const AudioBufferList& other) noexcept;
    AudioBufferList& GetBufferList() const noexcept { return *mList; }
    // Hands the list's pointers and sizes to the caller.
    void CopyBufferListTo(AudioBufferList& destination) const noexcept;
    // Copies the samples into the caller's buffers.
    void CopyBufferContentsTo(AudioBufferList& destination) const noexcept;

private:
    AudioStreamBasicDescription mStreamFormat;
    std::vector<Float32> mStorage;
    std::unique_ptr<std::byte[]> mListStorage;
    AudioBufferList* mList = nullptr;
    UInt32 mSamplesPerBuffer = 0; // the distance between two buffers in mStorage
};

class AUInputElement : public AUIOElement {
public:
    using AUIOElement::AUIOElement;

    void SetConnection(const AudioUnitConnection& connection) noexcept;
    void SetInputCallback(AURenderCallback proc, void* refCon) noexcept;
    const AudioUnitConnection& GetConnection() const noexcept { return mConnection; }
    AURenderCallbackStruct GetInputCallback() const noexcept { return mCallback; }
    bool IsActive() const noexcept {
        return mCallback.inputProc != nullptr || mConnection.sourceAudioUnit != nullptr;
    }
    bool IsCallback() const noexcept { return mCallback.inputProc != nullptr; }

    // Render thread: fills the buffer list from the callback or the connected source, sharing
    // the caller's flags word so an upstream OutputIsSilence comes through.
    OSStatus PullInput(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                       AudioUnitElement inElement, UInt32 inNumberFrames) noexcept;

private:
    AudioUnitConnection mConnection{};
    AURenderCallbackStruct mCallback{};
};

class AUOutputElement : public AUIOElement {
public:
    using AUIOElement::AUIOElement;
};

class AUScope {
public:
    AUScope() = default;
    void Initialize(AUBase* audioUnit, AudioUnitScope scope, UInt32 numElements);
    AudioUnitScope GetScope() const noexcept { return mScope; }
    UInt32 GetNumberOfElements() const noexcept { return static_cast<UInt32>(mElements.size()); }
    void SetNumberOfElements(UInt32 numElements);

    AUElement* GetElement(UInt32 index) const noexcept {
        return index < mElements.size() ? mElements[index].get() : nullptr;
    }
    // The element, or the kit's exception with kAudioUnitErr_InvalidElement.
    AUElement* SafeGetElement(UInt32 index) const {
        AUElement* element = GetElement(index);
        if (element == nullptr) {
            Throw(kAudioUnitErr_InvalidElement);
        }
        return element;
    }
    AUIOElement* GetIOElement(UInt32 index) const;

private:
    AUBase* mAudioUnit = nullptr;
    AudioUnitScope mScope = 0;
    std::vector<std::unique_ptr<AUElement>> mElements;
};

} // namespace ausdk
