#include "bundles/ViewFactory.h"

#include "bundles/BundleResources.h"
#include "bundles/UnitConnection.h"

namespace orvane::editor {

std::shared_ptr<ui::View> ViewFactory::uiViewForAudioUnit(AudioComponentInstance unit, gfx::Size) {
    return makePanel(variant_, unitConnection(unit), bundleResources(variant_));
}

std::string ViewFactory::description() const {
    return std::string(variant_.title);
}

} // namespace orvane::editor
