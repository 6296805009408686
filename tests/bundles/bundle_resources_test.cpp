// The editor finds its finish images in its own bundle, looked up by identifier among the
// bundles the registry has opened, as it does inside a host.
#include "bundles/BundleResources.h"
#include "editor/Finish.h"
#include "variants/Component.h"

#include <AudioToolbox/AudioToolbox.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace orvane::editor {
namespace {

// Whether the build made the variant's bundle.
bool built(const Variant& variant) {
    return std::string_view(ORVANE_BUILT_VARIANTS).find(char('0' + digitOf(variant))) !=
           std::string_view::npos;
}

TEST(BundleResources, FinishImagesComeFromTheVariantsOwnBundle) {
    for (const Variant& variant : variants) {
        EXPECT_TRUE(bundleResources(variant).empty()) << variant.name << ": nothing is loaded yet";
    }
    const AudioComponentDescription any{};
    ASSERT_NE(AudioComponentFindNext(nullptr, &any), nullptr); // the registry scans the path
    const Variant* last = nullptr;
    for (const Variant& variant : variants) {
        if (built(variant)) {
            EXPECT_EQ(bundleResources(variant).parent_path().parent_path().filename(),
                      std::string(variant.name) + ".component");
            last = &variant;
        }
    }
    ASSERT_NE(last, nullptr);
    const FinishImages& images = finishImages(bundleResources(*last));
    ASSERT_TRUE(images.chassis);
    EXPECT_EQ(images.chassis->size().width,
              std::ceil(finish::chassisPixelsPerUnit * finishFrame.width));
    // Each part the panel draws is cut out at the hardware's density, with its margin.
    ASSERT_EQ(images.hardware.size(), finish::hardwareParts.size());
    for (std::size_t i = 0; i < finish::hardwareParts.size(); ++i) {
        const gfx::Rect part = finish::hardwareParts[i];
        const gfx::ImagePiece* piece = images.hardwarePiece(part);
        ASSERT_EQ(piece, &images.hardware[i]) << i;
        EXPECT_NEAR(piece->image->size().width,
                    finish::withMargin(part).width * finish::hardwarePixelsPerUnit, 2)
            << i;
    }
}

} // namespace
} // namespace orvane::editor
