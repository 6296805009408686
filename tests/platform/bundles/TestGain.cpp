// A test-only gain effect shaped as the product's unit is: separate input and output buffers, a
// parameter store created at construction, a current factory preset without a preset list, its
// own processing of whole buffers that clears the silence flag on audible output, and a factory
// function that fills the plug-in block by hand.

#include "Shared.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

enum : AudioUnitParameterID { gain = 0, peak = 1, hidden = 2 };

class TestGain final : public ausdk::AUEffectBase {
public:
    explicit TestGain(AudioComponentInstance instance) : AUEffectBase(instance, false) {
        CreateElements();
        Globals()->SetParameter(gain, 1);
        Globals()->SetParameter(peak, 0);
        Globals()->SetParameter(hidden, 0.5f);
        SetAFactoryPresetAsCurrent({0, CFSTR("Unity")});
    }

    OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                              AudioUnitParameterInfo& info) override {
        if (scope != kAudioUnitScope_Global || (id != gain && id != peak)) {
            return kAudioUnitErr_InvalidParameter; // "hidden" has no description
        }
        info = {};
        info.cfNameString =
            CFStringCreateWithCString(nullptr, id == gain ? "Gain" : "Peak", kCFStringEncodingUTF8);
        info.flags = kAudioUnitParameterFlag_HasCFNameString |
                     kAudioUnitParameterFlag_CFNameRelease | kAudioUnitParameterFlag_IsReadable;
        if (id == gain) {
            info.unit = kAudioUnitParameterUnit_LinearGain;
            info.maxValue = 4;
            info.defaultValue = 1;
            info.flags |= kAudioUnitParameterFlag_IsWritable | kAudioUnitParameterFlag_CanRamp;
        } else {
            info.unit = kAudioUnitParameterUnit_LinearGain;
            info.maxValue = 1;
            info.flags |= kAudioUnitParameterFlag_MeterReadOnly;
        }
        return noErr;
    }

    OSStatus GetParameterList(AudioUnitScope scope, AudioUnitParameterID* list,
                              UInt32& count) override {
        count = scope == kAudioUnitScope_Global ? 2 : 0;
        if (list != nullptr && count == 2) {
            list[0] = gain;
            list[1] = peak;
        }
        return noErr;
    }

    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& size, bool& writable) override {
        if (testbundle::customPropertyInfo(id, scope, element, size, writable)) {
            return noErr;
        }
        if (id == kAudioUnitProperty_CocoaUI && scope == kAudioUnitScope_Global && element == 0) {
            size = sizeof(AudioUnitCocoaViewInfo);
            writable = false;
            return noErr;
        }
        return AUEffectBase::GetPropertyInfo(id, scope, element, size, writable);
    }

    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* data) override {
        if (testbundle::customProperty(id, scope, element, data, processCalls.load())) {
            return noErr;
        }
        if (id == kAudioUnitProperty_CocoaUI && scope == kAudioUnitScope_Global && element == 0) {
            // The unit finds its own bundle by identifier, as an editor's host would.
            CFBundleRef bundle = CFBundleGetBundleWithIdentifier(CFSTR("com.orvane.tests.gain"));
            if (bundle == nullptr) {
                return kAudioUnitErr_InvalidProperty;
            }
            auto* info = static_cast<AudioUnitCocoaViewInfo*>(data);
            info->mCocoaAUViewBundleLocation = CFBundleCopyBundleURL(bundle);
            info->mCocoaAUViewClass[0] =
                CFStringCreateWithCString(nullptr, "TestGainView", kCFStringEncodingUTF8);
            return noErr;
        }
        return AUEffectBase::GetProperty(id, scope, element, data);
    }

    UInt32 SupportedNumChannels(const AUChannelInfo** outInfo) override {
        static constexpr AUChannelInfo configurations[] = {{1, 1}, {2, 2}};
        if (outInfo != nullptr) {
            *outInfo = configurations;
        }
        return 2;
    }

    bool SupportsTail() override { return true; }
    Float64 GetTailTime() override { return 0.05; }

    OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& flags, const AudioBufferList& in,
                                AudioBufferList& out, UInt32 frames) override {
        processCalls.fetch_add(1, std::memory_order_relaxed);
        const Float32 g = *Globals()->GetParameterOrError(gain);
        Float32 loudest = 0;
        for (UInt32 c = 0; c < out.mNumberBuffers; ++c) {
            const auto* x = static_cast<const Float32*>(in.mBuffers[c].mData);
            auto* y = static_cast<Float32*>(out.mBuffers[c].mData);
            for (UInt32 i = 0; i < frames; ++i) {
                y[i] = g * x[i];
                loudest = std::max(loudest, std::fabs(y[i]));
            }
        }
        (void)Globals()->SetParameterOrError(peak, std::min(loudest, 1.0f));
        if (loudest > 1e-20f) {
            flags &= ~kAudioUnitRenderAction_OutputIsSilence;
        }
        return noErr;
    }

private:
    testbundle::InstanceCounter counter;
    std::atomic<UInt32> processCalls{0};
};

} // namespace

extern "C" AudioComponentPlugInInterface* TestGainFactory(const AudioComponentDescription*) {
    using Instance = ausdk::AudioComponentPlugInInstance;
    void* block = std::malloc(offsetof(Instance, mInstanceStorage) + sizeof(TestGain));
    if (block == nullptr) {
        return nullptr;
    }
    auto* instance = static_cast<Instance*>(block);
    instance->mPlugInInterface = {ausdk::ComponentBase::AP_Open, ausdk::ComponentBase::AP_Close,
                                  ausdk::AUBaseLookup::Lookup, nullptr};
    instance->mConstruct = ausdk::APFactory<ausdk::AUBaseLookup, TestGain>::Construct;
    instance->mDestruct = ausdk::APFactory<ausdk::AUBaseLookup, TestGain>::Destruct;
    instance->mPad = {nullptr, nullptr};
    return &instance->mPlugInInterface;
}
