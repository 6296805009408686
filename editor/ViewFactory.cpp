#include "editor/ViewFactory.h"

#include "editor/Panel.h"
#include "variants/Variant.h"

namespace orvane::editor {

std::shared_ptr<ui::View> ORVANE_VIEW_FACTORY::uiViewForAudioUnit(AudioComponentInstance unit,
                                                                  gfx::Size) {
    return std::make_shared<ORVANE_PANEL>(unit);
}

std::string ORVANE_VIEW_FACTORY::description() const {
    return std::string(variant.title);
}

} // namespace orvane::editor
