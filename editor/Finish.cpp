#include "editor/Finish.h"

#include "resources/FinishFiles.h"

#include <algorithm>
#include <functional>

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

namespace {

// The parts of the decoded hardware picture the panel draws, each with its margin; the picture
// itself is let go.
std::vector<gfx::ImagePiece> hardwareParts(const std::shared_ptr<gfx::Image>& hardware) {
    if (!hardware) {
        return {};
    }
    std::array<gfx::Rect, finish::hardwareParts.size()> pieces;
    std::transform(finish::hardwareParts.begin(), finish::hardwareParts.end(), pieces.begin(),
                   finish::withMargin);
    return hardware->cut(finishFrame, pieces);
}

} // namespace

FinishImages loadFinishImages(const std::filesystem::path& resourcesFolder) {
    if (resourcesFolder.empty()) {
        return {};
    }
    return {hardwareParts(gfx::Image::fromPng(resourcesFolder / finish::hardwareFile)),
            gfx::Image::fromPng(resourcesFolder / finish::chassisFile)};
}

namespace {

// The process's pair, from whatever the first call loads.
const FinishImages& loadedOnce(const std::function<FinishImages()>& load) {
    static const FinishImages images = load();
    return images;
}

} // namespace

const FinishImages& finishImages(const std::filesystem::path& resourcesFolder) {
    return loadedOnce([&] { return loadFinishImages(resourcesFolder); });
}

const FinishImages& finishImages(std::span<const unsigned char> hardwarePng,
                                 std::span<const unsigned char> chassisPng) {
    return loadedOnce([&] {
        return FinishImages{hardwareParts(gfx::Image::fromPng(hardwarePng)),
                            gfx::Image::fromPng(chassisPng)};
    });
}

} // namespace orvane::editor
