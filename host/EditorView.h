#pragma once

#include "platform/ui/View.h"

#include <AudioToolbox/AudioToolbox.h>

#include <memory>
#include <string>

namespace orvane::host {

// The editor a plug-in offers, found as hosts find it: the unit's Cocoa-UI property names a
// view-factory class, which the plug-in's bundle registered when it was loaded. Failure, naming
// the plug-in, when it offers none. Main thread.
std::shared_ptr<ui::View> openEditor(AudioUnit unit, const std::string& plugin);

} // namespace orvane::host
