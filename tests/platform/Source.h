#pragma once
// An input render callback: fills the unit's input buffers with a known signal.

#include <AudioToolbox/AudioToolbox.h>

#include <cmath>

namespace platformtest {

struct Source {
    Float32 level = 0.5f;
    bool silent = false; // zeros, flagged OutputIsSilence
    Float32 whisper = 0; // when not 0: every sample this value, flagged OutputIsSilence
    int calls = 0;
    UInt32 lastBus = 99;

    static Float32 sample(Float32 level, UInt32 channel, UInt32 frame) {
        return level * static_cast<Float32>(channel + 1) *
               std::sin(0.05f * static_cast<Float32>(frame));
    }

    static OSStatus render(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*,
                           UInt32 bus, UInt32 frames, AudioBufferList* io) {
        auto& self = *static_cast<Source*>(refCon);
        ++self.calls;
        self.lastBus = bus;
        for (UInt32 c = 0; c < io->mNumberBuffers; ++c) {
            auto* out = static_cast<Float32*>(io->mBuffers[c].mData);
            for (UInt32 i = 0; i < frames; ++i) {
                out[i] = self.silent         ? 0.0f
                         : self.whisper != 0 ? self.whisper
                                             : sample(self.level, c, i);
            }
        }
        if (self.silent || self.whisper != 0) {
            *flags |= kAudioUnitRenderAction_OutputIsSilence;
        }
        return noErr;
    }

    AURenderCallbackStruct callback() { return {render, this}; }
};

} // namespace platformtest
