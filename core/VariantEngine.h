#pragma once

#include "engine/Engine.h"
#include "variants/ThisVariant.h"

namespace orvane {

// The signal path of the variant this build is for.
using Engine = BasicEngine<variant.equaliser>;

} // namespace orvane
