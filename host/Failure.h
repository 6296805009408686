#pragma once

#include <stdexcept>
#include <string>

namespace orvane::host {

// A refusal the command line reports as one sentence and a non-zero exit.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace orvane::host
