// Compiled into each component bundle alone, for its variant: the panel and view-factory classes
// under the bundle's own names, and the factory made known as the bundle loads, by the name its
// unit's Cocoa-UI property gives.
#include "bundles/ViewFactory.h"
#include "variants/Component.h"
#include "variants/Variant.h"

#define ORVANE_JOIN_(a, b) a##b
#define ORVANE_JOIN(a, b) ORVANE_JOIN_(a, b)
#define ORVANE_PANEL ORVANE_JOIN(VelmorOrvanePanel, ORVANE_VARIANT)
#define ORVANE_VIEW_FACTORY ORVANE_JOIN(VelmorOrvaneViewFactory, ORVANE_VARIANT)

namespace orvane::editor {

class ORVANE_PANEL final : public Panel {
public:
    using Panel::Panel;
};

class ORVANE_VIEW_FACTORY final : public ViewFactory {
public:
    ORVANE_VIEW_FACTORY() : ViewFactory(variants[ORVANE_VARIANT - 1]) {}

private:
    std::shared_ptr<Panel> makePanel(const Variant& v, std::unique_ptr<Connection> connection,
                                     const std::filesystem::path& resources) const override {
        return std::make_shared<ORVANE_PANEL>(v, std::move(connection), resources);
    }
};

} // namespace orvane::editor

namespace {

[[maybe_unused]] const bool registered = ui::registerViewFactoryClass(
    orvane::viewFactoryClass(orvane::variants[ORVANE_VARIANT - 1]),
    [] { return std::unique_ptr<ui::ViewFactory>(new orvane::editor::ORVANE_VIEW_FACTORY); });

} // namespace
