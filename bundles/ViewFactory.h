#pragma once

#include "editor/Connection.h"
#include "editor/Panel.h"
#include "platform/ui/ViewFactory.h"
#include "variants/Variant.h"

#include <filesystem>
#include <memory>

namespace orvane::editor {

// Makes the variant's panel for a unit, with the finish images of the variant's bundle. Keeps
// nothing. Main thread. A bundle names its own classes: it derives the factory and says which
// panel class it makes.
class ViewFactory : public ui::ViewFactory {
public:
    explicit ViewFactory(const Variant& variant) : variant_(variant) {}

    std::uint32_t interfaceVersion() const override { return 0; }
    // Always the panel's own size, whatever the host suggests.
    std::shared_ptr<ui::View> uiViewForAudioUnit(AudioComponentInstance unit,
                                                 gfx::Size preferredSize) override;
    // The variant's title.
    std::string description() const override;

protected:
    virtual std::shared_ptr<Panel> makePanel(const Variant& variant,
                                             std::unique_ptr<Connection> connection,
                                             const std::filesystem::path& resources) const = 0;

private:
    const Variant& variant_;
};

} // namespace orvane::editor
