#pragma once

#include "engine/Engine.h"
#include "variants/ThisVariant.h"

namespace orvane {

// The signal path of the variant a test or benchmark executable is built for.
using Engine = BasicEngine<variant.equaliser>;

} // namespace orvane
