#pragma once

// The finish images' embedding is resources/'s; the CLAP and VST 3 editors still name it here.
#include "resources/FinishImages.h"
