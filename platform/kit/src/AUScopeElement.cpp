#include <AudioUnitSDK/AUBase.h>

#include <algorithm>
#include <cstring>

namespace ausdk {

AUElement::~AUElement() {
    if (mElementName != nullptr) {
        CFRelease(mElementName);
    }
}

const AUElement::Parameter* AUElement::Find(AudioUnitParameterID paramID) const noexcept {
    // Units usually number their parameters from 0, so the index is tried first.
    if (paramID < mParameters.size() && mParameters[paramID].id == paramID) {
        return &mParameters[paramID];
    }
    auto found =
        std::lower_bound(mParameters.begin(), mParameters.end(), paramID,
                         [](const Parameter& p, AudioUnitParameterID id) { return p.id < id; });
    return found != mParameters.end() && found->id == paramID ? &*found : nullptr;
}

void AUElement::GetParameterList(AudioUnitParameterID* outList) const noexcept {
    for (const Parameter& p : mParameters) {
        *outList++ = p.id;
    }
}

bool AUElement::HasParameterID(AudioUnitParameterID paramID) const noexcept {
    return Find(paramID) != nullptr;
}

Expected<AudioUnitParameterValue>
AUElement::SearchParameter(AudioUnitParameterID paramID) const noexcept {
    const Parameter* p = Find(paramID);
    if (p == nullptr) {
        return Unexpected<OSStatus>{kAudioUnitErr_InvalidParameter};
    }
    return p->value.load(std::memory_order_relaxed);
}

OSStatus AUElement::SetParameterOrError(AudioUnitParameterID paramID, AudioUnitParameterValue value,
                                        bool okWhenInitialized) {
    if (const Parameter* p = Find(paramID)) {
        const_cast<Parameter*>(p)->value.store(value, std::memory_order_relaxed);
        return noErr;
    }
    if (mAudioUnit.IsInitialized() && !okWhenInitialized) {
        return kAudioUnitErr_InvalidParameter;
    }
    auto at =
        std::lower_bound(mParameters.begin(), mParameters.end(), paramID,
                         [](const Parameter& p, AudioUnitParameterID id) { return p.id < id; });
    mParameters.insert(at, Parameter(paramID, value));
    return noErr;
}

void AUElement::SetName(CFStringRef name) {
    if (name != nullptr) {
        CFRetain(name);
    }
    if (mElementName != nullptr) {
        CFRelease(mElementName);
    }
    mElementName = name;
}

// Input and output elements

namespace {

// 32-bit native float, non-interleaved, stereo, 44.1 kHz: what every I/O element starts with.
constexpr AudioStreamBasicDescription canonicalFormat{44100,
                                                      kAudioFormatLinearPCM,
                                                      kAudioFormatFlagsNativeFloatPacked |
                                                          kAudioFormatFlagIsNonInterleaved,
                                                      4,
                                                      1,
                                                      4,
                                                      2,
                                                      32,
                                                      0};

} // namespace

AUIOElement::AUIOElement(AUBase& audioUnit)
    : AUElement(audioUnit), mStreamFormat(canonicalFormat) {}

AUIOElement::~AUIOElement() = default;

OSStatus AUIOElement::SetStreamFormat(const AudioStreamBasicDescription& format) {
    mStreamFormat = format;
    return noErr;
}

void AUIOElement::AllocateBuffer(UInt32 maxFrames) {
    const UInt32 buffers = NumberBuffers();
    // One sample per frame in each buffer of a valid format (non-interleaved, or mono).
    mSamplesPerBuffer =
        maxFrames * std::max<UInt32>(1, mStreamFormat.mBytesPerFrame / sizeof(Float32));
    mStorage.assign(static_cast<std::size_t>(buffers) * mSamplesPerBuffer, 0.0f);
    const std::size_t listBytes =
        offsetof(AudioBufferList, mBuffers) + sizeof(AudioBuffer) * std::max<UInt32>(buffers, 1);
    mListStorage = std::make_unique<std::byte[]>(listBytes);
    mList = reinterpret_cast<AudioBufferList*>(mListStorage.get());
    mList->mNumberBuffers = buffers;
    PrepareBuffer(maxFrames);
}

void AUIOElement::DeallocateBuffer() noexcept {
    mList = nullptr;
    mListStorage.reset();
    std::vector<Float32>().swap(mStorage);
    mSamplesPerBuffer = 0;
}

AudioBufferList& AUIOElement::PrepareBuffer(UInt32 frames) noexcept {
    // Whoever filled the list last (a host's render callback) may have changed its count.
    const UInt32 buffers = NumberBuffers();
    mList->mNumberBuffers = buffers;
    const UInt32 channelsPerBuffer = buffers == 1 ? mStreamFormat.mChannelsPerFrame : 1;
    for (UInt32 b = 0; b < buffers; ++b) {
        mList->mBuffers[b].mNumberChannels = channelsPerBuffer;
        mList->mBuffers[b].mDataByteSize = frames * mStreamFormat.mBytesPerFrame;
        mList->mBuffers[b].mData = mStorage.data() + std::size_t{b} * mSamplesPerBuffer;
    }
    return *mList;
}

void AUIOElement::SetBufferList(const AudioBufferList& other) noexcept {
    const UInt32 buffers = std::min(mList->mNumberBuffers, other.mNumberBuffers);
    for (UInt32 b = 0; b < buffers; ++b) {
        mList->mBuffers[b] = other.mBuffers[b];
    }
}

void AUIOElement::CopyBufferListTo(AudioBufferList& destination) const noexcept {
    const UInt32 buffers = std::min(mList->mNumberBuffers, destination.mNumberBuffers);
    for (UInt32 b = 0; b < buffers; ++b) {
        destination.mBuffers[b] = mList->mBuffers[b];
    }
}

void AUIOElement::CopyBufferContentsTo(AudioBufferList& destination) const noexcept {
    const UInt32 buffers = std::min(mList->mNumberBuffers, destination.mNumberBuffers);
    for (UInt32 b = 0; b < buffers; ++b) {
        const AudioBuffer& from = mList->mBuffers[b];
        AudioBuffer& to = destination.mBuffers[b];
        const UInt32 bytes = std::min(from.mDataByteSize, to.mDataByteSize);
        if (to.mData != from.mData && to.mData != nullptr && from.mData != nullptr) {
            std::memcpy(to.mData, from.mData, bytes);
        }
        to.mDataByteSize = bytes;
    }
}

void AUInputElement::SetConnection(const AudioUnitConnection& connection) noexcept {
    mConnection = connection;
    if (connection.sourceAudioUnit != nullptr) {
        mCallback = {};
    }
}

void AUInputElement::SetInputCallback(AURenderCallback proc, void* refCon) noexcept {
    mCallback = {proc, refCon};
    if (proc != nullptr) {
        mConnection = {};
    }
}

OSStatus AUInputElement::PullInput(AudioUnitRenderActionFlags& ioActionFlags,
                                   const AudioTimeStamp& inTimeStamp, AudioUnitElement inElement,
                                   UInt32 inNumberFrames) noexcept {
    if (!HasBuffer()) {
        return kAudioUnitErr_Uninitialized;
    }
    AudioBufferList& list = PrepareBuffer(inNumberFrames);
    if (mCallback.inputProc != nullptr) {
        return mCallback.inputProc(mCallback.inputProcRefCon, &ioActionFlags, &inTimeStamp,
                                   inElement, inNumberFrames, &list);
    }
    if (mConnection.sourceAudioUnit != nullptr) {
        // The source renders into its own buffers and hands back where they are.
        for (UInt32 b = 0; b < list.mNumberBuffers; ++b) {
            list.mBuffers[b].mData = nullptr;
        }
        return AudioUnitRender(mConnection.sourceAudioUnit, &ioActionFlags, &inTimeStamp,
                               mConnection.sourceOutputNumber, inNumberFrames, &list);
    }
    return kAudioUnitErr_NoConnection;
}

// Scopes

void AUScope::Initialize(AUBase* audioUnit, AudioUnitScope scope, UInt32 numElements) {
    mAudioUnit = audioUnit;
    mScope = scope;
    SetNumberOfElements(numElements);
}

void AUScope::SetNumberOfElements(UInt32 numElements) {
    while (mElements.size() > numElements) {
        mElements.pop_back();
    }
    while (mElements.size() < numElements) {
        mElements.push_back(
            mAudioUnit->CreateElement(mScope, static_cast<AudioUnitElement>(mElements.size())));
    }
}

AUIOElement* AUScope::GetIOElement(UInt32 index) const {
    if (mScope != kAudioUnitScope_Input && mScope != kAudioUnitScope_Output) {
        Throw(kAudioUnitErr_InvalidScope);
    }
    return static_cast<AUIOElement*>(SafeGetElement(index));
}

} // namespace ausdk
