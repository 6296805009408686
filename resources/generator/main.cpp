// Draws the two finish images into the folder named on the command line.
#include "Artwork.h"

#include "resources/FinishFiles.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    struct Picture {
        std::string_view file;
        void (*draw)(gfx::Bitmap&);
        double pixelsPerUnit;
    };
    for (const Picture& p : {Picture{orvane::finish::hardwareFile, artwork::drawHardware,
                                     orvane::finish::hardwarePixelsPerUnit},
                             Picture{orvane::finish::chassisFile, artwork::drawChassis,
                                     orvane::finish::chassisPixelsPerUnit}}) {
        gfx::Bitmap bitmap(artwork::frame, p.pixelsPerUnit);
        p.draw(bitmap);
        if (!bitmap.writePng(folder / p.file)) {
            std::fprintf(stderr, "Could not write %s.\n", (folder / p.file).c_str());
            return 1;
        }
    }
    return 0;
}
