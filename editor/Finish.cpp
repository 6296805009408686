#include "editor/Finish.h"

#include <functional>

namespace orvane::editor {

FinishImages loadFinishImages(const std::filesystem::path& resourcesFolder) {
    if (resourcesFolder.empty()) {
        return {};
    }
    return {gfx::Image::fromPng(resourcesFolder / "Torvik76-Clean.png"),
            gfx::Image::fromPng(resourcesFolder / "Torvik-Blank-Panel.png")};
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
        return FinishImages{gfx::Image::fromPng(hardwarePng), gfx::Image::fromPng(chassisPng)};
    });
}

} // namespace orvane::editor
