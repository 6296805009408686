// Compiled into the bundle alone: loading the plug-in makes its view factory known by the name
// its Cocoa-UI property gives.
#include "editor/ViewFactory.h"

namespace {

[[maybe_unused]] const bool registered =
    ui::registerViewFactoryClass(ORVANE_TEXT(ORVANE_VIEW_FACTORY), [] {
        return std::unique_ptr<ui::ViewFactory>(new orvane::editor::ORVANE_VIEW_FACTORY);
    });

} // namespace
