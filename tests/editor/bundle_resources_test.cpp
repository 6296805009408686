// The editor finds its finish images in its own bundle, looked up by identifier among the
// bundles the registry has opened, as it does inside a host.
#include "editor/BundleResources.h"
#include "editor/Finish.h"
#include "variants/Variant.h"

#include <AudioToolbox/AudioToolbox.h>

#include <gtest/gtest.h>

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
    ASSERT_TRUE(images.hardware);
    ASSERT_TRUE(images.chassis);
    EXPECT_EQ(images.hardware->size().width, 2 * finishFrame.width);
}

} // namespace
} // namespace orvane::editor
