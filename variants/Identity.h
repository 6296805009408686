#pragma once

#include "orvane/Product.h"
#include "variants/Codes.h"
#include "variants/Variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Who the product is to hosts, stores and people, in every format: the vendor, where its pages
// and identifiers live, and each variant's names and codes. The version, vendor, domain and
// descriptions come from the build (orvane/Product.h); the component codes from Codes.h.
namespace orvane {

// The word every variant's name begins with: OrvaneThree is the product's "Three".
inline constexpr std::string_view productName = "Orvane";

inline constexpr std::string_view vendor = product::vendor;

// A name in lower case with spaces as the given separator, e.g. "mid-frequency".
inline std::string lowerCase(std::string_view name, char space) {
    std::string lower;
    for (const char c : name) {
        lower += c == ' ' ? space : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower;
}

// The vendor's pages for its plug-ins, e.g. https://velmor.com/plugins/, under which every URI
// the product names sits.
inline std::string urlRoot() {
    return "https://" + std::string(product::domain) + "/plugins/";
}

// The domain turned around, as identifiers begin: com.velmor.
inline std::string identifierRoot() {
    std::string reversed;
    std::string_view rest = product::domain;
    for (std::size_t dot = rest.rfind('.'); dot != std::string_view::npos; dot = rest.rfind('.')) {
        reversed += std::string(rest.substr(dot + 1)) + ".";
        rest = rest.substr(0, dot);
    }
    return reversed + std::string(rest) + ".";
}

// The place of a variant in the table, from 0.
constexpr std::size_t indexOf(const Variant& v) {
    return static_cast<std::size_t>(&v - variants.data());
}

// The component subtypes hosts match the bundles by, in the table's order.
inline constexpr std::array<std::uint32_t, 3> subtypes{fourCharCode("Orv1"), fourCharCode("Orv2"),
                                                       fourCharCode("Orv3")};
static_assert(subtypes.size() == variants.size());

constexpr std::uint32_t subtypeOf(const Variant& v) {
    return subtypes[indexOf(v)];
}

// What tells a variant apart within the product's name, e.g. "Three".
constexpr std::string_view wordOf(const Variant& v) {
    return v.name.substr(productName.size());
}

static_assert(
    [] {
        for (const Variant& v : variants) {
            if (!v.name.starts_with(productName) || wordOf(v).empty()) {
                return false;
            }
        }
        return true;
    }(),
    "each variant's name is the product's followed by its word");

// The stem of a variant's file names and web identifiers, e.g. orvane-three.
inline std::string stemOf(const Variant& v) {
    return lowerCase(productName, ' ') + "-" + lowerCase(wordOf(v), ' ');
}

// The component bundle's identifier, e.g. com.velmor.orvane.three.
inline std::string bundleIdentifierOf(const Variant& v) {
    return identifierRoot() + lowerCase(productName, ' ') + "." + lowerCase(wordOf(v), ' ');
}

// A variant's page, e.g. https://velmor.com/plugins/orvane-three; the LV2 plug-ins' URIs too.
inline std::string pageOf(const Variant& v) {
    return urlRoot() + stemOf(v);
}

// Where hosts file the plug-ins: a channel strip of saturation, equalisation and compression.
// The component's tags, in its Info.plist.
inline constexpr std::array<std::string_view, 4> componentTags{"Effects", "Equalizer", "Dynamics",
                                                               "Distortion"};
// The one class of LV2 core a plug-in may be filed under: a channel strip's sits with the
// dynamics.
inline constexpr std::string_view lv2Class = "lv2:DynamicsPlugin";
// The CLAP features of the stereo (2 channels) or the mono plug-in, in a list ending in null as
// CLAP wants; the last is the vendor's own, e.g. velmor:channel-strip.
inline const char* const* clapFeaturesOf(std::uint32_t channels) {
    static const std::string own = lowerCase(vendor, '-') + ":channel-strip";
    static const std::array<const char*, 9> stereo{"audio-effect", "mixing",     "equalizer",
                                                   "compressor",   "distortion", "filter",
                                                   "stereo",       own.c_str(),  nullptr};
    static const std::array<const char*, 9> mono{"audio-effect", "mixing",     "equalizer",
                                                 "compressor",   "distortion", "filter",
                                                 "mono",         own.c_str(),  nullptr};
    return channels == 1 ? mono.data() : stereo.data();
}

// The CLAP plug-in's identifier, e.g. com.velmor.orvane-three and com.velmor.orvane-three-mono.
inline std::string clapIdOf(const Variant& v, std::uint32_t channels) {
    return identifierRoot() + stemOf(v) + (channels == 1 ? "-mono" : "");
}

// The CLAP plug-in's name, e.g. OrvaneThree and OrvaneThree Mono.
inline std::string clapNameOf(const Variant& v, std::uint32_t channels) {
    return std::string(v.name) + (channels == 1 ? " Mono" : "");
}

} // namespace orvane
