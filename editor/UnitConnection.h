#pragma once

#include "editor/Panel.h"

#include <AudioToolbox/AudioComponent.h>

#include <memory>

namespace orvane::editor {

// A panel on a unit inside a component host, with the finish images of this variant's bundle.
// It talks to the unit only through the public plug-in calls, exactly as a view in another
// process would. A null unit makes a panel that shows the defaults and ignores the mouse.
std::shared_ptr<ORVANE_PANEL> panelOnUnit(AudioComponentInstance unit);

} // namespace orvane::editor
