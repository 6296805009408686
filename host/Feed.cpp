/*
 * Feeds a live plug-in from whichever source the constructor picked: an AudioReader when a path is
 * given, otherwise the stereo demo signal. The demo is read out through an index that goes back to
 * the start only on rewind.
 */
#include "Feed.h"

#include <algorithm>

namespace orvane::host {

Feed::Feed(const std::optional<std::filesystem::path>& input) {
    if (input) {
        file = std::make_unique<AudioReader>(*input);
    } else {
        demo = demoSignal();
    }
}

double Feed::sampleRate() const {
    return file ? file->sampleRate() : demo.sampleRate;
}

unsigned Feed::channels() const {
    return file ? file->channels() : 2;
}

std::size_t Feed::read(std::span<const std::span<float>> out) {
    if (file) {
        return file->read(out);
    }
    // The demo runs out rather than looping. At position == left.size() this gives 0 frames, which
    // Playback treats as the end and answers with rewind. It needs two output channels, and right
    // at least as long as left.
    const std::size_t frames = std::min(out[0].size(), demo.left.size() - position);
    std::copy_n(demo.left.begin() + std::ptrdiff_t(position), frames, out[0].begin());
    std::copy_n(demo.right.begin() + std::ptrdiff_t(position), frames, out[1].begin());
    position += frames;
    return frames;
}

void Feed::rewind() {
    if (file) {
        file->rewind(); // a stream's copy: it cannot be opened again
    }
    position = 0;
}

} // namespace orvane::host
