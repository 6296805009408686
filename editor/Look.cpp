// Writes each named variant's static panel, a strip of knob frames and the panel with its knobs
// at their defaults, at 1x and 2x, as PNG files: a way to look at the rendering without a host.
//
//   orvane_look OUTPUT-FOLDER RESOURCES-FOLDER [VARIANT...]   (every variant when none is named,
//                                                               e.g. OrvaneThree)
#include "editor/KnobFrame.h"
#include "editor/KnobTravel.h"
#include "editor/Layout.h"
#include "editor/Primitives.h"
#include "editor/StaticPanel.h"
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvane;
using namespace orvane::editor;

constexpr std::array<float, 5> stripPositions{0, 0.25f, 0.5f, 0.75f, 1};

void drawStrip() {
    const double cell = 80;
    fill(gfx::Path::roundedRect({0, 0, cell * stripPositions.size(), cell}, 0, 0), 0x4F4C3D, 1.0);
    for (std::size_t i = 0; i < stripPositions.size(); ++i) {
        knobFrame(stripPositions[i])
            ->draw({cell * static_cast<double>(i) + (cell - knobImageSize.width) / 2,
                    (cell - knobImageSize.height) / 2, knobImageSize.width, knobImageSize.height});
    }
}

void drawAssembled(const Variant& variant, const gfx::Image& panel) {
    panel.draw({0, 0, panelSize.width, panelSize.height});
    for (std::size_t i = 0; i < variant.knobs().size(); ++i) {
        const std::uint32_t id = variant.knobs()[i];
        knobFrame(knobPosition(id, defaultValues[id]))
            ->draw({knobCentre(variant, i).x - 32, knobCentreY - 32, 64, 64});
    }
}

bool write(const std::filesystem::path& file, gfx::Size size, double scale,
           const std::function<void()>& painter) {
    gfx::Bitmap bitmap(size, scale);
    bitmap.draw(painter);
    if (!bitmap.writePng(file)) {
        std::fprintf(stderr, "Could not write %s.\n", file.c_str());
        return false;
    }
    return true;
}

bool writeAll(const std::filesystem::path& folder, const Variant& variant) {
    const auto panel = makeStaticPanel(variant);
    const std::string name(variant.name);
    for (const double scale : {1.0, 2.0}) {
        const std::string suffix = scale == 1 ? "@1x.png" : "@2x.png";
        const bool written = write(folder / (name + "-panel" + suffix), panelSize, scale,
                                   [&] {
                                       panel->draw({0, 0, panelSize.width, panelSize.height});
                                   }) &&
                             write(folder / (name + "-knobs" + suffix),
                                   {80 * stripPositions.size(), 80}, scale, drawStrip) &&
                             write(folder / (name + "-assembled" + suffix), panelSize, scale,
                                   [&] { drawAssembled(variant, *panel); });
        if (!written) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER RESOURCES-FOLDER [VARIANT...]\n", argv[0]);
        return 2;
    }
    std::vector<const Variant*> chosen;
    for (int a = 3; a < argc; ++a) {
        const auto found = std::find_if(variants.begin(), variants.end(),
                                        [&](const Variant& v) { return v.name == argv[a]; });
        if (found == variants.end()) {
            std::fprintf(stderr, "%s: no variant is named %s\n", argv[0], argv[a]);
            return 2;
        }
        chosen.push_back(&*found);
    }
    if (chosen.empty()) {
        for (const Variant& v : variants) {
            chosen.push_back(&v);
        }
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    finishImages(argv[2]);
    for (const Variant* v : chosen) {
        if (!writeAll(folder, *v)) {
            return 1;
        }
    }
    return 0;
}
