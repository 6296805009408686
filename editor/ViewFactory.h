#pragma once

#include "platform/ui/ViewFactory.h"
#include "variants/Component.h"

namespace orvane::editor {

// Makes this variant's panel for a unit. Keeps nothing. Main thread.
class ORVANE_VIEW_FACTORY final : public ui::ViewFactory {
public:
    std::uint32_t interfaceVersion() const override { return 0; }
    // Always the panel's own size, whatever the host suggests.
    std::shared_ptr<ui::View> uiViewForAudioUnit(AudioComponentInstance unit,
                                                 gfx::Size preferredSize) override;
    // The variant's title.
    std::string description() const override;
};

} // namespace orvane::editor
