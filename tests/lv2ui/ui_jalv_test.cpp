// End to end in a real host: jalv (GTK 3) on a dummy JACK server and a virtual X display opens
// the UI from an LV2 path, on a plug-in with the LV2 build's ports, and the screen shows the
// panel for the values jalv was told to set and the meters the plug-in publishes.
#include "PanelPictures.h"
#include "Process.h"
#include "unit/Parameters.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

// A port symbol as jalv's -c option names it: the parameter's name, lower case, _ for spaces.
std::string symbolOf(std::uint32_t id) {
    std::string s;
    for (const char* c = definitions[id].name; *c != '\0'; ++c) {
        s += *c == ' ' ? '_' : char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return s;
}

std::string port(const std::string& kinds, std::uint32_t index, const std::string& symbol,
                 const std::string& rest) {
    return "    lv2:port [ a " + kinds + " ; lv2:index " + std::to_string(index) +
           " ; lv2:symbol \"" + symbol + "\" ; lv2:name \"" + symbol + "\"" + rest + " ]";
}

// The stereo plug-in and the UI, described as the LV2 build describes them.
std::string manifest() {
    std::string t = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                    "<" +
                    lv2::pluginUri() +
                    "> a lv2:Plugin ; doap:name \"pass-through\" ;\n"
                    "    lv2:binary <pass-through.so> ; ui:ui <" +
                    lv2::uiUri() + "> ;\n";
    std::vector<std::string> ports;
    for (std::uint32_t i = 0; i < lv2::controlPortCount; ++i) {
        const Definition& d = definitions[variant.exposed[i]];
        ports.push_back(port("lv2:InputPort , lv2:ControlPort", i, symbolOf(variant.exposed[i]),
                             " ; lv2:default " + std::to_string(d.defaultValue) +
                                 " ; lv2:minimum " + std::to_string(d.minimum) + " ; lv2:maximum " +
                                 std::to_string(d.maximum)));
    }
    ports.push_back(port("lv2:OutputPort , lv2:ControlPort", lv2::vuPort, "vu", ""));
    ports.push_back(
        port("lv2:OutputPort , lv2:ControlPort", lv2::gainReductionPort, "reduction", ""));
    ports.push_back(port("lv2:InputPort , lv2:ControlPort", lv2::enabledPort, "enabled",
                         " ; lv2:designation lv2:enabled ; lv2:default 1 ; lv2:minimum 0 ; "
                         "lv2:maximum 1 ; lv2:portProperty lv2:toggled"));
    ports.push_back(port("lv2:InputPort , atom:AtomPort", lv2::eventsPort, "events",
                         " ; atom:bufferType atom:Sequence"));
    for (std::uint32_t c = 0; c < 2; ++c) {
        ports.push_back(port("lv2:InputPort , lv2:AudioPort", lv2::audioInputPort(c),
                             "in" + std::to_string(c), ""));
        ports.push_back(port("lv2:OutputPort , lv2:AudioPort", lv2::audioOutputPort(c, 2),
                             "out" + std::to_string(c), ""));
    }
    for (std::size_t i = 0; i < ports.size(); ++i) {
        t += ports[i] + (i + 1 < ports.size() ? " ;\n" : " .\n");
    }
    t += "<" + lv2::uiUri() + "> a ui:X11UI ; ui:binary <" ORVANE_LV2_UI_NAME ".so> ;\n" +
         "    rdfs:seeAlso <" ORVANE_LV2_UI_NAME ".ttl> .\n";
    return t;
}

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

UiRig::Screen grab(Display* display, Window w) {
    UiRig::Screen s;
    XImage* image = XGetImage(display, w, 0, 0, 1100, 306, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return s;
    }
    s.width = 1100;
    s.height = 306;
    for (int y = 0; y < 306; ++y) {
        for (int x = 0; x < 1100; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            s.pixels.push_back({std::uint8_t((p & image->red_mask) >> 16),
                                std::uint8_t((p & image->green_mask) >> 8),
                                std::uint8_t(p & image->blue_mask), 255});
        }
    }
    XDestroyImage(image);
    return s;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(UiInJalv, ShowsThePanelForTheValuesJalvSetsAndTheMetersThePluginPublishes) {
    using namespace parameter;
    ParameterVector shown = defaultValues;
    shown[drive] = 50;
    shown[output] = 6;
    const Meters meters{PASS_THROUGH_VU, PASS_THROUGH_REDUCTION};
    const auto expected = panelPicture(shown, meters, 1);

    const fs::path folder = "/tmp/lv2ui-jalv-" + std::to_string(getpid());
    const fs::path bundle = folder / "orvane.lv2";
    fs::create_directories(bundle);
    struct Remove {
        fs::path folder;
        ~Remove() { fs::remove_all(folder); }
    } remove{folder};
    for (const fs::path& file : {fs::path(ORVANE_LV2_UI_LIBRARY),
                                 fs::path(ORVANE_LV2_BUNDLE "/" ORVANE_LV2_UI_NAME ".ttl"),
                                 fs::path(ORVANE_LV2_BUNDLE "/Torvik76-Clean.png"),
                                 fs::path(ORVANE_LV2_BUNDLE "/Torvik-Blank-Panel.png")}) {
        fs::copy_file(file, bundle / file.filename());
    }
    fs::copy_file(PASS_THROUGH_PLUGIN, bundle / "pass-through.so");
    std::ofstream(bundle / "manifest.ttl") << manifest();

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

    Process jalv(
        {"jalv.gtk3", "-c", symbolOf(drive) + "=50", "-c", symbolOf(output) + "=6",
         lv2::pluginUri()},
        {"LV2_PATH=" + folder.string(), "JACK_DEFAULT_SERVER=" + server, "JACK_NO_START_SERVER=1"},
        folder / "jalv.log");

    // Until the window shows the picture, or jalv gives up, or long past any sensible start.
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    int left = -1;
    bool seen = false;
    for (int i = 0; i < 600 && jalv.running() && left != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (const auto w = panelWindow(x, DefaultRootWindow(x))) {
            seen = true;
            left = differing(grab(x, *w), *expected);
        }
    }
    XCloseDisplay(x);
    EXPECT_TRUE(seen) << slurp(folder / "jalv.log");
    EXPECT_EQ(left, 0) << slurp(folder / "jalv.log");
}

} // namespace
} // namespace orvane::test
