#include "editor/Finish.h"

#include <algorithm>

namespace orvane::editor {

const gfx::ImagePiece* FinishImages::hardwarePiece(gfx::Rect reference) const {
    const auto holds = [&](const gfx::ImagePiece& p) {
        const gfx::Rect& f = p.frameRect;
        return reference.x >= f.x && reference.y >= f.y && reference.maxX() <= f.maxX() &&
               reference.maxY() <= f.maxY();
    };
    const auto found = std::find_if(hardware.begin(), hardware.end(), holds);
    return found == hardware.end() ? nullptr : &*found;
}

std::size_t FinishImages::bytes() const {
    std::size_t sum = chassis ? chassis->bytes() : 0;
    for (const gfx::ImagePiece& p : hardware) {
        sum += p.image->bytes();
    }
    return sum;
}

FinishImages loadFinishImages(const std::filesystem::path& resourcesFolder) {
    if (resourcesFolder.empty()) {
        return {};
    }
    std::array<gfx::Rect, finish::hardwareParts.size()> pieces;
    std::transform(finish::hardwareParts.begin(), finish::hardwareParts.end(), pieces.begin(),
                   finish::withMargin);
    return {gfx::Image::piecesFromPng(resourcesFolder / "Torvik76-Clean.png", finishFrame, pieces),
            gfx::Image::fromPng(resourcesFolder / "Torvik-Blank-Panel.png")};
}

const FinishImages& finishImages(const std::filesystem::path& resourcesFolder) {
    static const FinishImages images = loadFinishImages(resourcesFolder);
    return images;
}

} // namespace orvane::editor
