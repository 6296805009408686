// The finish images' bytes, read in by the assembler from the build's resources folder
// (ORVANE_FINISH_DIR). Built without the compiler cache, which would not see the files change.
#include "resources/FinishImages.h"

#include "resources/FinishFiles.h"

#define ORVANE_EMBED(symbol, file)                                                                 \
    asm(".section .rodata\n"                                                                       \
        ".global " #symbol "\n"                                                                    \
        ".hidden " #symbol "\n"                                                                    \
        ".global " #symbol "_end\n"                                                                \
        ".hidden " #symbol "_end\n" #symbol ":\n"                                                  \
        ".incbin \"" ORVANE_FINISH_DIR "/" file "\"\n" #symbol "_end:\n"                           \
        ".previous\n")

ORVANE_EMBED(orvane_hardware_png, ORVANE_HARDWARE_FILE);
ORVANE_EMBED(orvane_chassis_png, ORVANE_CHASSIS_FILE);
