#pragma once

#include "Render.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace orvane::host {

// Renders each input into `folder` under the input's own name (the name's extension picks the
// container, as for one file), as `request` says for one file, on `jobs` threads, each with its
// own instance of the plug-in, under one progress bar. Each file's report goes to `out` and its
// notes to `notes`, in the inputs' order; a file that fails gets its sentence on `notes` while
// the others are still written, and then Failure tells how many failed. Refuses before
// rendering anything when an output would replace an input or another output.
void renderMany(const RenderRequest& request, const std::vector<std::filesystem::path>& inputs,
                const std::filesystem::path& folder, unsigned jobs, std::ostream& out,
                std::ostream& notes);

// What a render tells on its way out: the frames written, and the meters where offered.
void reportRender(const std::filesystem::path& output, const RenderResult& result,
                  std::ostream& out);

} // namespace orvane::host
