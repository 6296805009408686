// Each variant's names, identifiers and codes as every format publishes them.
#include "variants/Identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct Expected {
    const char* stem;
    const char* bundleIdentifier;
    const char* subtype;
    const char* page;
    const char* clapStereoId;
    const char* clapMonoId;
    const char* clapMonoName;
};

const Expected expected[] = {
    {"orvane-one", "com.velmor.orvane.one", "Orv1", "https://velmor.com/plugins/orvane-one",
     "com.velmor.orvane-one", "com.velmor.orvane-one-mono", "OrvaneOne Mono"},
    {"orvane-two", "com.velmor.orvane.two", "Orv2", "https://velmor.com/plugins/orvane-two",
     "com.velmor.orvane-two", "com.velmor.orvane-two-mono", "OrvaneTwo Mono"},
    {"orvane-three", "com.velmor.orvane.three", "Orv3", "https://velmor.com/plugins/orvane-three",
     "com.velmor.orvane-three", "com.velmor.orvane-three-mono", "OrvaneThree Mono"},
};
static_assert(std::size(expected) == variants.size());

TEST(Identity, EachVariantsNamesAndCodes) {
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const Variant& v = variants[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(std::string(v.name));
        EXPECT_EQ(indexOf(v), i);
        EXPECT_EQ(stemOf(v), e.stem);
        EXPECT_EQ(bundleIdentifierOf(v), e.bundleIdentifier);
        EXPECT_EQ(fourCharText(subtypeOf(v)), e.subtype);
        EXPECT_EQ(pageOf(v), e.page);
        EXPECT_EQ(clapIdOf(v, 2), e.clapStereoId);
        EXPECT_EQ(clapIdOf(v, 1), e.clapMonoId);
        EXPECT_EQ(clapNameOf(v, 2), std::string(v.name));
        EXPECT_EQ(clapNameOf(v, 1), e.clapMonoName);
    }
}

TEST(Identity, ProductWideFacts) {
    EXPECT_EQ(vendor, "Velmor");
    EXPECT_EQ(urlRoot(), "https://velmor.com/plugins/");
    EXPECT_EQ(identifierRoot(), "com.velmor.");
    EXPECT_EQ(fourCharText(componentType), "aufx");
    EXPECT_EQ(fourCharText(manufacturerCode), "Velm");
    EXPECT_EQ(product::description, "Console channel strip");
    EXPECT_EQ(product::longDescription,
              "Console channel strip: low cut, drive, equalisation, one-knob compressor, output "
              "trim");
    EXPECT_EQ(std::string(product::version), std::to_string(product::versionMajor) + "." +
                                                 std::to_string(product::versionMinor) + "." +
                                                 std::to_string(product::versionPatch));
}

std::vector<std::string> listed(const char* const* features) {
    std::vector<std::string> all;
    for (; *features != nullptr; ++features) {
        all.emplace_back(*features);
    }
    return all;
}

TEST(Identity, ClapFeaturesOfEachChannelCount) {
    struct Case {
        std::uint32_t channels;
        std::vector<std::string> features;
    };
    const Case cases[] = {
        {2,
         {"audio-effect", "mixing", "equalizer", "compressor", "distortion", "filter", "stereo",
          "velmor:channel-strip"}},
        {1,
         {"audio-effect", "mixing", "equalizer", "compressor", "distortion", "filter", "mono",
          "velmor:channel-strip"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listed(clapFeaturesOf(c.channels)), c.features) << c.channels << " channels";
    }
}

} // namespace
} // namespace orvane
