#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <filesystem>
#include <memory>
#include <span>

namespace orvane::editor {

// The two finish images; any value but hardware selects the chassis.
enum class FinishSource : int { hardware = 0, chassis = 1 };

// Both images are addressed through this frame, whatever their real size.
inline constexpr gfx::Size finishFrame{1983, 793};

struct FinishImages {
    std::shared_ptr<gfx::Image> hardware; // "Torvik76-Clean"
    std::shared_ptr<gfx::Image> chassis;  // "Torvik-Blank-Panel"
};

// Reads "Torvik76-Clean.png" and "Torvik-Blank-Panel.png" from the editor's resources folder.
// A missing or undecodable file leaves its image null.
FinishImages loadFinishImages(const std::filesystem::path& resourcesFolder);

// The pair `material` draws from, loaded once per process from the folder named by the first
// call and kept until the process ends. Inside a host that folder is bundleResources(), the
// plug-in's own bundle found by its identifier; a first call without one leaves both images
// null for good.
const FinishImages& finishImages(const std::filesystem::path& resourcesFolder = {});
// The same, the first call decoding the two files' bytes, for an editor that carries them in its
// own library.
const FinishImages& finishImages(std::span<const unsigned char> hardwarePng,
                                 std::span<const unsigned char> chassisPng);

// The region of an image of the given size that a rectangle of the reference frame stands for,
// from the image's top-left.
constexpr gfx::Rect finishRegion(gfx::Size image, gfx::Rect reference) {
    const double sx = image.width / finishFrame.width, sy = image.height / finishFrame.height;
    return {reference.x * sx, reference.y * sy, reference.width * sx, reference.height * sy};
}

} // namespace orvane::editor
