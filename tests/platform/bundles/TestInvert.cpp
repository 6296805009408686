// A second, different test bundle: a polarity inverter that processes in place, accepts any equal
// channel counts, publishes two factory presets and makes itself through the kit's factory.

#include "Shared.h"

namespace {

enum : AudioUnitParameterID { mix = 0 };

const AUPreset presets[] = {{0, CFSTR("Inverted")}, {1, CFSTR("Straight")}};

class TestInvert final : public ausdk::AUEffectBase {
public:
    explicit TestInvert(AudioComponentInstance instance) : AUEffectBase(instance) {
        CreateElements();
        Globals()->SetParameter(mix, 1);
        SetAFactoryPresetAsCurrent(presets[0]);
    }

    OSStatus GetPresets(CFArrayRef* outData) const override {
        if (outData != nullptr) {
            CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 2, nullptr);
            for (const AUPreset& p : presets) {
                CFArrayAppendValue(array, &p);
            }
            *outData = array;
        }
        return noErr;
    }

    OSStatus NewFactoryPresetSet(const AUPreset& preset) override {
        if (preset.presetNumber > 1) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        Globals()->SetParameter(mix, preset.presetNumber == 0 ? 1.0f : 0.0f);
        SetAFactoryPresetAsCurrent(presets[preset.presetNumber]);
        return noErr;
    }

    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& size, bool& writable) override {
        if (testbundle::customPropertyInfo(id, scope, element, size, writable)) {
            return noErr;
        }
        return AUEffectBase::GetPropertyInfo(id, scope, element, size, writable);
    }

    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* data) override {
        if (testbundle::customProperty(id, scope, element, data, processCalls)) {
            return noErr;
        }
        return AUEffectBase::GetProperty(id, scope, element, data);
    }

    OSStatus ProcessBufferLists(AudioUnitRenderActionFlags&, const AudioBufferList& in,
                                AudioBufferList& out, UInt32 frames) override {
        ++processCalls;
        const Float32 sign = *Globals()->GetParameterOrError(mix) >= 0.5f ? -1.0f : 1.0f;
        for (UInt32 c = 0; c < out.mNumberBuffers; ++c) {
            const auto* x = static_cast<const Float32*>(in.mBuffers[c].mData);
            auto* y = static_cast<Float32*>(out.mBuffers[c].mData);
            for (UInt32 i = 0; i < frames; ++i) {
                y[i] = sign * x[i];
            }
        }
        return noErr;
    }

private:
    testbundle::InstanceCounter counter;
    UInt32 processCalls = 0;
};

} // namespace

extern "C" AudioComponentPlugInInterface* TestInvertFactory(const AudioComponentDescription* desc) {
    return ausdk::APFactory<ausdk::AUBaseLookup, TestInvert>::Factory(desc);
}
