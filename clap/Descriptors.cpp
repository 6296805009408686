// What the module's factory lists: the stereo and the mono plug-in of each variant.

#include "clap/Descriptors.h"

#include <array>
#include <string>
#include <string_view>

namespace orvane::clap {

namespace {

// e.g. orvane-three, the stem of the identifiers com.velmor.orvane-three and
// com.velmor.orvane-three-mono (whose names are OrvaneThree and OrvaneThree Mono).
std::string lowerName(const Variant& variant) {
    std::string lower = "orvane-";
    for (const char c : variant.name.substr(std::string_view("Orvane").size())) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower;
}

// Where hosts file them: an effect for mixing, a channel strip of saturation, equalisation and
// compression.
constexpr const char* stereoFeatures[] = {
    "audio-effect",         "mixing", "equalizer", "compressor", "distortion", "filter", "stereo",
    "velmor:channel-strip", nullptr};
constexpr const char* monoFeatures[] = {
    "audio-effect",         "mixing", "equalizer", "compressor", "distortion", "filter", "mono",
    "velmor:channel-strip", nullptr};

constexpr const char* description =
    "Console channel strip: low cut, drive, equalisation, one-knob compressor, output trim";

// The texts the descriptors point into, for the module's life.
struct Texts {
    std::string id;
    std::string name;
    std::string url;
};

constexpr std::size_t kindCount = 2 * variants.size();

struct Table {
    std::array<Texts, kindCount> texts;
    std::array<PluginKind, kindCount> kinds;

    Table() {
        for (std::size_t k = 0; k < kindCount; ++k) {
            const Variant& variant = variants[k / 2];
            const bool mono = k % 2 == 1;
            Texts& t = texts[k];
            t.id = "com.velmor." + lowerName(variant) + (mono ? "-mono" : "");
            t.name = std::string(variant.name) + (mono ? " Mono" : "");
            t.url = "https://velmor.com/plugins/" + lowerName(variant);
            kinds[k] = {&variant,
                        mono ? 1u : 2u,
                        {clapVersion, t.id.c_str(), t.name.c_str(), "Velmor", t.url.c_str(),
                         t.url.c_str(), t.url.c_str(), ORVANE_CLAP_VERSION, description,
                         mono ? monoFeatures : stereoFeatures}};
        }
    }
};

const Table& table() {
    static const Table made;
    return made;
}

} // namespace

std::span<const PluginKind> pluginKinds() {
    return table().kinds;
}

const PluginKind* pluginKind(const char* id) {
    if (id == nullptr) {
        return nullptr;
    }
    for (const PluginKind& kind : pluginKinds()) {
        if (std::string_view(kind.descriptor.id) == id) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace orvane::clap
