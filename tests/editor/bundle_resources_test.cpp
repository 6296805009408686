// The editor finds its finish images in its own bundle, looked up by identifier among the
// bundles the registry has opened, as it does inside a host.
#include "editor/BundleResources.h"
#include "editor/Finish.h"
#include "variants/ThisVariant.h"

#include <AudioToolbox/AudioToolbox.h>

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::editor {
namespace {

TEST(BundleResources, FinishImagesComeFromTheBundle) {
    EXPECT_TRUE(bundleResources().empty()) << "nothing is loaded yet";
    const AudioComponentDescription any{};
    ASSERT_NE(AudioComponentFindNext(nullptr, &any), nullptr); // the registry scans the path
    const std::filesystem::path folder = bundleResources();
    EXPECT_EQ(folder.parent_path().parent_path().filename(),
              std::string(variant.name) + ".component");
    const FinishImages& images = finishImages(folder);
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
