#pragma once
// A one-input, one-output effect. Render pulls the input, then either copies it to the output
// (bypass) or calls ProcessBufferLists once for the whole buffer; when the OutputIsSilence flag
// is still set afterwards and the output has its own buffers, the output is zeroed.

#include <AudioUnitSDK/AUBase.h>

namespace ausdk {

class AUEffectBase : public AUBase {
public:
    explicit AUEffectBase(AudioComponentInstance audioUnit, bool inProcessesInPlace = true);

    OSStatus Initialize() override;
    OSStatus Reset(AudioUnitScope inScope, AudioUnitElement inElement) override;
    OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                             AudioUnitElement inElement, UInt32& outDataSize,
                             bool& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement, void* outData) override;
    OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement, const void* inData,
                         UInt32 inDataSize) override;
    bool StreamFormatWritable(AudioUnitScope scope, AudioUnitElement element) override;
    bool CanScheduleParameters() const override { return true; }

    // Render thread.
    OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                    UInt32 inNumberFrames) override;
    // The unit's processing of one whole buffer. The flags word is the one the input was pulled
    // with; clearing OutputIsSilence keeps the output as written.
    virtual OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& ioActionFlags,
                                        const AudioBufferList& inBuffer, AudioBufferList& outBuffer,
                                        UInt32 inFramesToProcess);

    Float64 GetSampleRate() { return GetStreamFormat(kAudioUnitScope_Output, 0).mSampleRate; }
    UInt32 GetNumberOfChannels() {
        return GetStreamFormat(kAudioUnitScope_Output, 0).mChannelsPerFrame;
    }

    bool ProcessesInPlace() const noexcept {
        return mProcessesInPlace.load(std::memory_order_relaxed);
    }
    void SetProcessesInPlace(bool inProcessesInPlace) noexcept {
        mProcessesInPlace.store(inProcessesInPlace, std::memory_order_relaxed);
    }
    bool IsBypassEffect() const noexcept { return mBypassEffect.load(std::memory_order_relaxed); }
    virtual void SetBypassEffect(bool inFlag) noexcept {
        mBypassEffect.store(inFlag, std::memory_order_relaxed);
    }

protected:
    virtual bool ShouldBypassEffect() const noexcept { return IsBypassEffect(); }

private:
    std::atomic<bool> mProcessesInPlace;
    std::atomic<bool> mBypassEffect{false};
};

} // namespace ausdk
