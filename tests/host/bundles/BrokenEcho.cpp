// A deliberately faulty effect for the validator to catch: its feedback grows without bound,
// so loud input ends in non-finite samples, and Reset forgets to clear the echo. It also
// refuses to be bypassed, which a host must report rather than render the effect.

#include <AudioUnitSDK/AUEffectBase.h>
#include <AudioUnitSDK/AUPlugInDispatch.h>

#include <array>

namespace {

// The unit's only parameter, in the global scope.
constexpr AudioUnitParameterID feedback = 0;

class BrokenEcho final : public ausdk::AUEffectBase {
public:
    explicit BrokenEcho(AudioComponentInstance instance) : AUEffectBase(instance, false) {
        CreateElements();
        // Its starting value is above 1, so each sample adds more than the echo it carries.
        Globals()->SetParameter(feedback, 1.5f);
    }

    // Returns success without touching echo, so a render after Reset still hears the old tail.
    OSStatus Reset(AudioUnitScope, AudioUnitElement) override { return noErr; }

    OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                              AudioUnitParameterInfo& info) override {
        if (scope != kAudioUnitScope_Global || id != feedback) {
            return kAudioUnitErr_InvalidParameter;
        }
        info = {};
        info.cfNameString = CFSTR("Feedback");
        info.unit = kAudioUnitParameterUnit_Generic;
        info.minValue = 0;
        info.maxValue = 2;
        info.defaultValue = 1.5f;
        info.flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable |
                     kAudioUnitParameterFlag_HasCFNameString;
        return noErr;
    }

    OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         const void* data, UInt32 size) override {
        // Any change to the bypass property is refused before the base class sees it.
        if (id == kAudioUnitProperty_BypassEffect) {
            return kAudioUnitErr_PropertyNotWritable;
        }
        return AUEffectBase::SetProperty(id, scope, element, data, size);
    }

    UInt32 SupportedNumChannels(const AUChannelInfo** info) override {
        // Only 1 in to 1 out and 2 in to 2 out are offered; a null info asks for the count alone.
        static constexpr std::array<AUChannelInfo, 2> layouts{{{1, 1}, {2, 2}}};
        if (info != nullptr) {
            *info = layouts.data();
        }
        return layouts.size();
    }

    OSStatus ProcessBufferLists(AudioUnitRenderActionFlags&, const AudioBufferList& in,
                                AudioBufferList& out, UInt32 frames) override {
        // The current value is read once per buffer, so a change takes effect only at the next
        // call.
        const float gain = *Globals()->GetParameterOrError(feedback);
        // The bound on echo.size() keeps at most two channels processed, matching the layouts
        // offered.
        for (UInt32 c = 0; c < out.mNumberBuffers && c < echo.size(); ++c) {
            const auto* x = static_cast<const float*>(in.mBuffers[c].mData);
            auto* y = static_cast<float*>(out.mBuffers[c].mData);
            for (UInt32 n = 0; n < frames; ++n) {
                // With gain 1.5 and a steady input of 1 the echo is 2 · (1.5^n − 1): already past
                // 113 after 10 samples, and far beyond a float's range after a few hundred.
                echo[c] = x[n] + gain * echo[c];
                y[n] = echo[c];
            }
        }
        return noErr;
    }

private:
    // One running echo value per channel, carried across calls.
    std::array<float, 2> echo{};
};

} // namespace

// Entry point for the component's factory, handing instances of BrokenEcho to the SDK's dispatch.
extern "C" AudioComponentPlugInInterface* BrokenEchoFactory(const AudioComponentDescription* d) {
    return ausdk::APFactory<ausdk::AUBaseLookup, BrokenEcho>::Factory(d);
}
