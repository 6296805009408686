// What the editor's caches hold once everything has been drawn at 1x, and then at 2x as well:
// the panel in its window on OrvaneThree, a static panel picture of its own, and every knob
// frame. Each figure is summed from the pixel buffers themselves. In a process of its own, so
// that nothing has been drawn at 2x when the 1x figures are taken.
// Run from the build folder: bench/editor_cache_memory
#include "EditorSession.h"
#include "editor/Finish.h"
#include "editor/KnobFrame.h"
#include "editor/StaticPanel.h"
#include "platform/gfx/Bitmap.h"

#include <cstdio>

namespace {

using namespace orvane;
using namespace orvane::editor;

// Bytes held after everything has been drawn at 1x (index 1), and after it has been drawn at 2x
// as well (index 2).
struct CacheMemory {
    std::size_t decoded = 0;
    std::size_t finishAt[3] = {};
    std::size_t panelAt[3] = {};
    std::size_t knobsAt[3] = {};
    std::size_t knobFrames = 0;
};

CacheMemory measureCacheMemory() {
    CacheMemory m;
    const FinishImages& finish = finishImages(ORVANE_FINISH_DIR);
    const auto finishBytes = [&] {
        return finish.bytes();
    };
    m.decoded = finishBytes();
    bench::Session session;
    const auto picture = makeStaticPanel(variant);
    for (const int scale : {1, 2}) {
        session.window->render(scale);
        gfx::Bitmap bitmap(panelSize, scale);
        bitmap.draw([&] {
            picture->draw({0, 0, panelSize.width, panelSize.height});
            for (std::uint32_t k = 0; k < knobFrames; ++k) {
                editor::knobFrame(float(k) / (knobFrames - 1))
                    ->draw({0, 0, knobImageSize.width, knobImageSize.height});
            }
        });
        m.finishAt[scale] = finishBytes() - m.decoded;
        m.panelAt[scale] = picture->bytes();
        m.knobsAt[scale] = knobFrameBytes();
    }
    m.knobFrames = knobFramesMade();
    return m;
}

void print(const CacheMemory& m) {
    const auto row = [](const char* what, std::size_t bytes) {
        std::printf("%-48s %11zu bytes %7.2f MiB\n", what, bytes,
                    static_cast<double>(bytes) / 1048576.0);
    };
    std::printf("\nEditor cache memory (%zu knob frames made)\n", m.knobFrames);
    row("finish images, decoded", m.decoded);
    row("finish regions kept resampled, 1x", m.finishAt[1]);
    row("finish regions kept resampled, 2x", m.finishAt[2] - m.finishAt[1]);
    row("static panel picture, 1x (per panel)", m.panelAt[1]);
    row("static panel picture, 2x (per panel)", m.panelAt[2] - m.panelAt[1]);
    row("knob frames and their layers, all drawn at 1x", m.knobsAt[1]);
    row("knob frames and their layers, all drawn at 2x", m.knobsAt[2] - m.knobsAt[1]);
    row("process-wide caches, both scales", m.decoded + m.finishAt[2] + m.knobsAt[2]);
}

} // namespace

int main() {
    print(measureCacheMemory());
    return 0;
}
