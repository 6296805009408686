#pragma once

#include "clap/abi/Clap.h"

namespace orvane::clap {

// The host's extension `id`, as its declaration `Extension`; null when the host has none or
// cannot be asked.
template <class Extension>
const Extension* hostExtension(const clap_host_t* host, const char* id) {
    return host->get_extension == nullptr
               ? nullptr
               : static_cast<const Extension*>(host->get_extension(host, id));
}

} // namespace orvane::clap
