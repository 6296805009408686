#pragma once

#include "clap/abi/Clap.h"

// What the module's entry knows of each variant's plug-ins. Each variant's code is compiled on
// its own (see CMakeLists.txt), so this lives outside the namespaces that set it apart.
struct OrvaneClapVariant {
    const clap_plugin_descriptor_t* stereo;
    const clap_plugin_descriptor_t* mono;
    // Any thread. Null when `id` is neither descriptor's or the instance cannot be made.
    const clap_plugin_t* (*create)(const clap_host_t* host, const char* id);
};

// One per variant, by its digit.
const OrvaneClapVariant& orvaneClapVariant1();
const OrvaneClapVariant& orvaneClapVariant2();
const OrvaneClapVariant& orvaneClapVariant3();
