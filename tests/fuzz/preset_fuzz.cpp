// Preset files: any bytes, read as the command line reads a preset (XML or binary property
// list) and restored through the plug-in's own validation.
#include "FuzzRig.h"

#include "host/Failure.h"
#include "host/Settings.h"

#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::fuzz;

namespace {
// A file in memory: the preset is read through its path like any other, without a disk's pace.
int presetFile = -1;
std::filesystem::path presetPath;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    presetFile = memfd_create("preset", 0);
    presetPath = "/proc/self/fd/" + std::to_string(presetFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ORVANE_FUZZ_CHECK(ftruncate(presetFile, 0) == 0 &&
                      pwrite(presetFile, data, size, 0) == ssize_t(size));
    UnitRig rig;
    rig.set(parameter::drive, 20);
    const Observed before(rig);
    QueueProbe probe(rig);
    bool refused = false;
    try {
        host::restorePreset(rig.plugin, presetPath);
    } catch (const host::Failure& failure) {
        ORVANE_FUZZ_CHECK(failure.what()[0] != '\0');
        refused = true;
    }
    const Observed after(rig);
    probe.renderPast();
    if (refused) {
        ORVANE_FUZZ_CHECK(after == before);
        ORVANE_FUZZ_CHECK(probe.applied());
    } else {
        ORVANE_FUZZ_CHECK(after.valid());
        ORVANE_FUZZ_CHECK(rig.get(parameter::output) == after.values[parameter::output]);
    }
    return 0;
}
