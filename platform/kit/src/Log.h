#pragma once

#include <AudioToolbox/AudioToolbox.h>

namespace ausdk {

// Writes one line to the system log (syslog). Never on the render thread.
void LogError(const char* where, OSStatus err) noexcept;

} // namespace ausdk
