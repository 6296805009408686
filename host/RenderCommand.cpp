/*
 * Runs the render command for a single input and output, or hands every file to renderMany when a
 * folder is given. For one file, `at` throws std::out_of_range unless two paths were given. A WAV
 * written to standard output gets its report on `notes` instead, so the report text never mixes
 * into the audio stream.
 */
#include "Commands.h"
#include "Render.h"
#include "RenderMany.h"
#include "files/AudioFile.h"

namespace orvane::host {

void renderCommand(RenderRequest request, const std::vector<std::filesystem::path>& files,
                   const std::optional<std::filesystem::path>& folder, unsigned jobs,
                   std::ostream& out, std::ostream& notes) {
    if (folder) {
        renderMany(request, files, *folder, jobs, out, notes);
        return;
    }
    request.input = files.at(0);
    request.output = files.at(1);
    const RenderResult result = render(request, notes);
    reportRender(request.output, result, isStandardOutput(request.output) ? notes : out);
}

} // namespace orvane::host
