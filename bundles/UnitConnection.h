#pragma once

#include "editor/Connection.h"

#include <AudioToolbox/AudioComponent.h>

#include <memory>

namespace orvane::editor {

// A panel's connection to a unit inside a component host. It talks to the unit only through the
// public plug-in calls, exactly as a view in another process would. Null for a null unit: its
// panel shows the defaults and ignores the mouse.
std::unique_ptr<Connection> unitConnection(AudioComponentInstance unit);

} // namespace orvane::editor
