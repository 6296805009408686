// What the module's factory lists: the stereo and the mono plug-in of each variant.

#include "clap/Descriptors.h"

#include "orvane/Product.h"
#include "variants/Identity.h"

#include <array>
#include <string>
#include <string_view>

namespace orvane::clap {

namespace {

// The texts the descriptors point into, for the module's life.
struct Texts {
    std::string id;
    std::string name;
    std::string url;
};

constexpr std::size_t kindCount = 2 * variants.size();

struct Table {
    std::string vendorName{vendor};
    std::string description{product::longDescription};
    std::array<Texts, kindCount> texts;
    std::array<PluginKind, kindCount> kinds;

    Table() {
        for (std::size_t k = 0; k < kindCount; ++k) {
            const Variant& variant = variants[k / 2];
            const std::uint32_t channels = k % 2 == 0 ? 2 : 1;
            Texts& t = texts[k];
            t.id = clapIdOf(variant, channels);
            t.name = clapNameOf(variant, channels);
            t.url = pageOf(variant);
            kinds[k] = {&variant,
                        channels,
                        {clapVersion, t.id.c_str(), t.name.c_str(), vendorName.c_str(),
                         t.url.c_str(), t.url.c_str(), t.url.c_str(), product::version,
                         description.c_str(), clapFeaturesOf(channels)}};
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
