#include "SoundDevice.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cmath>

namespace orvane::host {

namespace {

constexpr unsigned bufferMicroseconds = 100000;

// ALSA prints its own diagnostics to stderr as it searches its configuration; the reason a
// device cannot be opened is reported once, in our words, instead.
void quiet(const char*, int, const char*, int, const char*, ...) {}

} // namespace

std::unique_ptr<SoundDevice> SoundDevice::open(const std::string& name, unsigned channels,
                                               double sampleRate, std::string& why) {
    snd_lib_error_set_handler(quiet);
    snd_pcm_t* pcm = nullptr;
    int status = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (status >= 0) {
        // Resampling allowed: the device may not run at the input's rate.
        status = snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT, SND_PCM_ACCESS_RW_INTERLEAVED,
                                    channels, static_cast<unsigned>(std::lround(sampleRate)), 1,
                                    bufferMicroseconds);
        if (status < 0) {
            snd_pcm_close(pcm);
        }
    }
    if (status < 0) {
        why = snd_strerror(status);
        return nullptr;
    }
    return std::unique_ptr<SoundDevice>(new SoundDevice(pcm, channels, bufferMicroseconds * 1e-6));
}

SoundDevice::SoundDevice(snd_pcm_t* handle, unsigned channelCount, double seconds)
    : pcm(handle), channels(channelCount), bufferSeconds(seconds) {}

SoundDevice::~SoundDevice() {
    snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
}

SoundDevice::Written SoundDevice::write(const float* interleaved, std::uint32_t frames) {
    bool underran = false;
    while (frames > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm, interleaved, frames);
        if (written < 0) {
            underran = underran || written == -EPIPE;
            if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
                return {false, underran};
            }
            continue;
        }
        interleaved += static_cast<std::size_t>(written) * channels;
        frames -= static_cast<std::uint32_t>(written);
    }
    return {true, underran};
}

} // namespace orvane::host
