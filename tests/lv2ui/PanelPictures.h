#pragma once

#include "core/Parameters.h"
#include "editor/KnobTravel.h"
#include "editor/Panel.h"
#include "platform/ui/OffscreenWindow.h"
#include "support/Pixels.h"
#include "support/XServer.h"
#include "tests/VariantUnderTest.h"

#include <array>
#include <memory>

namespace orvane::test {

using Meters = std::array<float, 2>;

// A connection whose effect holds fixed values and meter readings.
class Held final : public editor::Connection {
public:
    Held(const ParameterVector& values, Meters meters) : values_(values), meters_(meters) {}
    void readParameter(std::uint32_t id, float& value) override { value = values_[id]; }
    bool bypassed() override { return false; }
    void readMeters(Meters& meters) override { meters = meters_; }
    bool setParameter(std::uint32_t, float) override { return false; }
    void gesture(std::uint32_t, bool) override {}

private:
    ParameterVector values_;
    Meters meters_;
};

// The panel for those values drawn offscreen, its needle settled. Made before any UI, since both
// share the main run loop, which this leaves alone.
inline std::unique_ptr<gfx::Bitmap> panelPicture(const ParameterVector& values, Meters meters,
                                                 double scale) {
    auto panel = std::make_shared<editor::Panel>(variant, std::make_unique<Held>(values, meters),
                                                 ORVANE_FINISH_DIR);
    for (int poll = 0; poll < 60; ++poll) {
        panel->refresh();
    }
    ui::OffscreenWindow window(panel);
    return window.render(scale);
}

// Each exposed parameter at a fraction of its knob's travel; a switch on from a half.
inline ParameterVector atTravel(float fraction) {
    ParameterVector values = defaultValues;
    for (const std::uint32_t id : variant.exposed) {
        values[id] =
            definitions[id].isSwitch ? (fraction >= 0.5f ? 1 : 0) : knobValue(id, fraction);
    }
    return values;
}

// Pixels that differ between two pictures of one size.
inline int differing(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    int count = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            count += !gfx::near(a.pixel(x, y), b.pixel(x, y));
        }
    }
    return count;
}

// Pixels of the panel's face that differ by more than `tolerance` in a component. Its rounded
// corners are left out: there the window shows whatever lies under the panel.
inline int differing(const Screen& screen, const gfx::Bitmap& picture, int tolerance = 2) {
    int count = 0;
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const gfx::Bitmap::Rgba expected = picture.pixel(x, y);
            count += expected.alpha == 255 && !gfx::near(screen.at(x, y), expected, tolerance);
        }
    }
    return count;
}

// Whether a window shows the panel's picture: of its size, none of the face's pixels off.
inline ::testing::AssertionResult shows(const Screen& screen, const gfx::Bitmap& picture) {
    if (screen.width != picture.pixelWidth() || screen.height != picture.pixelHeight()) {
        return ::testing::AssertionFailure()
               << "the window is " << screen.width << " by " << screen.height << ", the picture "
               << picture.pixelWidth() << " by " << picture.pixelHeight();
    }
    const int off = differing(screen, picture);
    return off == 0 ? ::testing::AssertionSuccess()
                    : ::testing::AssertionFailure() << off << " pixels differ";
}

} // namespace orvane::test
