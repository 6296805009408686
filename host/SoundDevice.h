#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct _snd_pcm; // ALSA's handle

namespace orvane::host {

// A sound output through ALSA, which also reaches PulseAudio and PipeWire through their ALSA
// plug-ins. Interleaved 32-bit float. One thread at a time.
class SoundDevice {
public:
    // Opens the named ALSA output ("default" for the user's usual one) for the format, or
    // returns null and says why in `why`.
    static std::unique_ptr<SoundDevice> open(const std::string& name, unsigned channels,
                                             double sampleRate, std::string& why);
    ~SoundDevice(); // plays what is queued, then closes
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Queues the frames, waiting while the device's buffer is full. An underrun is recovered
    // from and reported as true, once; false when the device has failed for good.
    struct Written {
        bool ok;
        bool underran;
    };
    Written write(const float* interleaved, std::uint32_t frames);

    // How much the device buffers, in seconds.
    double latency() const { return bufferSeconds; }

private:
    SoundDevice(_snd_pcm* pcm, unsigned channels, double bufferSeconds);

    _snd_pcm* pcm;
    unsigned channels;
    double bufferSeconds;
};

} // namespace orvane::host
