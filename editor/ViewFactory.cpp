#include "editor/ViewFactory.h"

#include "editor/UnitConnection.h"
#include "variants/ThisVariant.h"

namespace orvane::editor {

std::shared_ptr<ui::View> ORVANE_VIEW_FACTORY::uiViewForAudioUnit(AudioComponentInstance unit,
                                                                  gfx::Size) {
    return panelOnUnit(unit);
}

std::string ORVANE_VIEW_FACTORY::description() const {
    return std::string(variant.title);
}

} // namespace orvane::editor
