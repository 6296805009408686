#include "editor/Panel.h"

#include "core/Parameters.h"
#include "editor/Finish.h"
#include "editor/Lamp.h"
#include "editor/Layout.h"
#include "editor/PanelLayers.h"
#include "editor/Regions.h"
#include "editor/StaticPanel.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace orvane::editor {

namespace {

constexpr double pollInterval = 1.0 / 30;
// Each poll closes this much of the distance to the reading: about 59 ms at 30 polls a second.
constexpr float vuSmoothing = 0.43f;
constexpr float vuFloor = -55, vuCeiling = 3;
// What the meters read when the effect is bypassed or cannot say.
constexpr std::array<float, 2> meterFallback{-40, 0};

// The region's user data: the parameter identifier plus one.
void* toolTipData(std::uint32_t id) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id) + 1);
}

} // namespace

Panel::Panel(const Variant& variant, std::unique_ptr<Connection> source,
             const std::filesystem::path& resources)
    : View({0, 0, panelSize.width, panelSize.height}), variant_(variant),
      connection(std::move(source)), values(defaultValues),
      layers(std::make_unique<Layers>(variant.knobs().size())) {
    // Once per process: the first panel's folder stands for every later one.
    finishImages(resources);
    staticPanel = makeStaticPanel(variant_);
    for (std::size_t i = 0; i < variant_.knobs().size(); ++i) {
        addToolTipRect(knobToolTipRegion(variant_, i), this, toolTipData(variant_.knobs()[i]));
    }
    addToolTipRect(lowCutRegion, this, toolTipData(parameter::lowCut));
    refresh();
}

Panel::~Panel() {
    if (timer) {
        timer->invalidate();
    }
}

void Panel::refresh() {
    if (!connection) {
        return;
    }
    const Shown before = shown();
    // A failed read leaves the previous value.
    for (const std::uint32_t id : variant_.exposed) {
        connection->readParameter(id, values[id]);
    }
    std::array<float, 2> meters = meterFallback;
    if (!connection->bypassed()) {
        connection->readMeters(meters);
    }
    // A reading that is not a number counts as a failed read: one would stay in the smoothing.
    if (!std::isfinite(meters[0]) || !std::isfinite(meters[1])) {
        meters = meterFallback;
    }
    const float vu = meters[0];
    float target = vu;
    if (vu > vuCeiling) {
        target = vuCeiling;
    }
    if (vu < vuFloor) {
        target = vuFloor;
    }
    displayVU = std::fmaf(target - displayVU, vuSmoothing, displayVU);
    reductionDb = meters[1];
    redrawChanges(before);
}

void Panel::redrawChanges(const Shown& before) {
    if ((before.values[parameter::lowCut] >= 0.5f) != (values[parameter::lowCut] >= 0.5f)) {
        setNeedsDisplayInRect(lowCutSwitchArea);
    }
    for (std::size_t i = 0; i < variant_.knobs().size(); ++i) {
        const std::uint32_t id = variant_.knobs()[i];
        if (before.values[id] != values[id]) {
            setNeedsDisplayInRect(knobArea(variant_, i));
        }
        if (id == parameter::level && lampShown(before.reductionDb) != lampShown(reductionDb)) {
            setNeedsDisplayInRect(lampArea(knobCentre(variant_, i).x));
        }
    }
    const gfx::Point from = needleTip(before.displayVU), to = needleTip(displayVU);
    if (from.x != to.x || from.y != to.y) {
        // The needle leaves where it stood and covers where it now stands.
        for (const gfx::Rect& band : needleSweep(before.displayVU, displayVU)) {
            setNeedsDisplayInRect(band);
        }
    }
}

void Panel::viewDidMoveToWindow() {
    if (timer) {
        timer->invalidate();
        timer.reset();
    }
    if (window() == nullptr) {
        return;
    }
    // The timer must not keep the panel alive: the host decides when the editor goes.
    timer = ui::Timer::make(pollInterval, true, [self = weak_from_this()](ui::Timer&) {
        if (const std::shared_ptr<ui::View> panel = self.lock()) {
            static_cast<Panel&>(*panel).refresh();
        }
    });
    ui::RunLoop::main().addTimer(timer, ui::RunLoopMode::common);
}

} // namespace orvane::editor
