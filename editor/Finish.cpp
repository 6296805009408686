#include "editor/Finish.h"

namespace orvane::editor {

FinishImages loadFinishImages(const std::filesystem::path& resourcesFolder) {
    if (resourcesFolder.empty()) {
        return {};
    }
    return {gfx::Image::fromPng(resourcesFolder / "Torvik76-Clean.png"),
            gfx::Image::fromPng(resourcesFolder / "Torvik-Blank-Panel.png")};
}

const FinishImages& finishImages(const std::filesystem::path& resourcesFolder) {
    static const FinishImages images = loadFinishImages(resourcesFolder);
    return images;
}

} // namespace orvane::editor
