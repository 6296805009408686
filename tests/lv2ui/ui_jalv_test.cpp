// End to end in a real host: jalv (GTK 3) on a dummy JACK server and a virtual X display runs
// the stereo plug-in from the build's LV2 folder with its UI, and the screen shows the panel for
// the values jalv was told to set.
#include "PanelPictures.h"
#include "Process.h"
#include "VirtualDisplay.h"
#include "core/Parameters.h"
#include "lv2/Ports.h"
#include "tests/lv2/ThisBundle.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

// The first viewable window of the panel's size under `w`.
std::optional<Window> panelWindow(Display* display, Window w) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, w, &a) != 0 && a.map_state == IsViewable && a.width == 1100 &&
        a.height == 306) {
        return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (XQueryTree(display, w, &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && !found; ++i) {
            found = panelWindow(display, children[i]);
        }
        XFree(children);
    }
    return found;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(UiInJalv, ShowsThePanelForTheValuesJalvSets) {
    using namespace parameter;
    ParameterVector shown = defaultValues;
    shown[drive] = 50;
    shown[output] = 6;
    // No audio reaches the plug-in: the needle rests and the lamp is dark.
    const auto expected = panelPicture(shown, {-100, 0}, 1);

    const fs::path folder = "/tmp/lv2ui-jalv-" + std::to_string(getpid());
    fs::create_directories(folder);
    struct Remove {
        fs::path folder;
        ~Remove() { fs::remove_all(folder); }
    } remove{folder};

    VirtualDisplay display;
    const std::string server = "lv2ui-" + std::to_string(getpid());
    Process jack(
        {"jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r", "48000", "-p", "256"}, {},
        folder / "jackd.log");
    Process wait({"jack_wait", "-s", server, "-w", "-t", "20"}, {}, folder / "wait.log");
    for (int i = 0; i < 400 && wait.running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(jack.running()) << slurp(folder / "jackd.log");

    const auto set = [](std::uint32_t id, const char* value) {
        return lv2::portSymbol(std::uint32_t(lv2::controlPortOf(id)), 2) + "=" + value;
    };
    Process jalv(
        {"jalv.gtk3", "-c", set(drive, "50"), "-c", set(output, "6"), lv2::pluginUri()},
        {"LV2_PATH=" ORVANE_LV2_DIR, "JACK_DEFAULT_SERVER=" + server, "JACK_NO_START_SERVER=1"},
        folder / "jalv.log");

    // Until the window shows the picture, or jalv gives up, or long past any sensible start.
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    // jalv makes and destroys windows while the tree is walked: a window gone between the query
    // and the look at it is passed over, not the end of the test.
    const XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int left = -1;
    bool seen = false;
    for (int i = 0; i < 600 && jalv.running() && left != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (const auto w = panelWindow(x, DefaultRootWindow(x))) {
            seen = true;
            left = differing(grabWindow(x, *w), *expected);
        }
    }
    XCloseDisplay(x);
    XSetErrorHandler(before);
    EXPECT_TRUE(seen) << slurp(folder / "jalv.log");
    EXPECT_EQ(left, 0) << slurp(folder / "jalv.log");
}

} // namespace
} // namespace orvane::test
