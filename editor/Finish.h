#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "resources/FinishParts.h"

#include <filesystem>
#include <memory>
#include <span>

namespace orvane::editor {

// The two finish images; any value but hardware selects the chassis.
enum class FinishSource : int { hardware = 0, chassis = 1 };

// Both images are addressed through this frame, whatever their real size.
inline constexpr gfx::Size finishFrame = finish::frame;

struct FinishImages {
    // finish::hardwareFile: only its parts the panel draws (finish::hardwareParts), each with
    // its margin, in that order.
    std::vector<gfx::ImagePiece> hardware;
    std::shared_ptr<gfx::Image> chassis; // finish::chassisFile

    // The hardware piece that holds the whole reference rectangle; null if none does.
    const gfx::ImagePiece* hardwarePiece(gfx::Rect reference) const;
    // The bytes of pixels both hold now.
    std::size_t bytes() const;
};

// Reads the two finish images (resources/FinishFiles.h) from the editor's resources folder.
// A missing or undecodable file leaves its image null, or its pieces empty.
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
// from the image's top-left, where the image covers `covered` of the frame.
constexpr gfx::Rect finishRegion(gfx::Size image, gfx::Rect reference,
                                 gfx::Rect covered = {0, 0, finishFrame.width,
                                                      finishFrame.height}) {
    const double sx = image.width / covered.width, sy = image.height / covered.height;
    return {(reference.x - covered.x) * sx, (reference.y - covered.y) * sy, reference.width * sx,
            reference.height * sy};
}

} // namespace orvane::editor
