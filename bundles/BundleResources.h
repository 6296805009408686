#pragma once

#include "variants/Variant.h"

#include <filesystem>

namespace orvane::editor {

// The Resources folder of the variant's bundle, found by its bundle identifier among the bundles
// the process has loaded; empty when it is not among them. The editor names it to
// finishImages() before it draws.
std::filesystem::path bundleResources(const Variant& variant);

} // namespace orvane::editor
