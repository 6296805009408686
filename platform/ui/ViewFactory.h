#pragma once

#include "platform/gfx/Geometry.h"

#include <AudioToolbox/AudioComponent.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

class View;

// What a plug-in's editor offers a host: the host reads the unit's Cocoa-UI property for a class
// name, makes the factory registered under it and asks it for a view on the unit. Main thread.
class ViewFactory {
public:
    virtual ~ViewFactory() = default;

    virtual std::uint32_t interfaceVersion() const = 0;
    // A new view on the unit; the caller owns it. The suggested size may be ignored.
    virtual std::shared_ptr<View> uiViewForAudioUnit(AudioComponentInstance unit,
                                                     gfx::Size preferredSize) = 0;
    virtual std::string description() const = 0;
};

using ViewFactoryClass = std::unique_ptr<ViewFactory> (*)();

// The process-wide registry of view-factory classes by name. A plug-in bundle registers its
// classes from a static initialiser as it is loaded, so any thread that loads bundles may call
// this. The first registration of a name stands; a later one returns false.
bool registerViewFactoryClass(std::string_view name, ViewFactoryClass make);
// A new factory of the class registered under the name, or null. Any thread.
std::unique_ptr<ViewFactory> makeViewFactory(std::string_view name);

} // namespace ui
