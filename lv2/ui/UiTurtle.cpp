// Writes orvane-<name>-ui.ttl for the variant named on the command line: what its UI needs of a
// host and which output ports it wants to hear of. Run by the build, so the port indices never
// drift from the table the plug-in and the UI share.
//
//   orvane_lv2_ui_turtle VARIANT UI_TTL   (VARIANT e.g. OrvaneThree)
#include "lv2/Ports.h"

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace orvane::lv2;

std::string uri(const std::string& text) {
    return "<" + text + ">";
}

// Asks the host to send a meter port's value to the UI as a float.
std::string notification(const std::string& plugin, std::uint32_t port) {
    return "    ui:portNotification [\n"
           "        ui:plugin " +
           uri(plugin) + " ;\n        ui:portIndex " + std::to_string(port) +
           " ;\n        ui:protocol ui:floatProtocol\n    ]";
}

std::string turtle(const orvane::Variant& variant) {
    std::string t =
        "@prefix lv2: " + uri(LV2_CORE_PREFIX) + " .\n" +
        "@prefix opts: " + uri(LV2_OPTIONS_PREFIX) + " .\n" + "@prefix ui: " + uri(LV2_UI_PREFIX) +
        " .\n" + "@prefix urid: " + uri(LV2_URID_PREFIX) + " .\n\n" + uri(uiUri(variant)) + "\n" +
        "    a ui:X11UI ;\n"
        "    lv2:requiredFeature ui:parent ;\n"
        "    lv2:optionalFeature ui:resize , ui:touch , ui:idleInterface , "
        "ui:noUserResize , opts:options , urid:map ;\n"
        "    lv2:extensionData ui:idleInterface ;\n"
        "    opts:supportedOption ui:scaleFactor ;\n";
    const PortLayout ports = portLayout(variant);
    for (const std::string& plugin : {pluginUri(variant), monoPluginUri(variant)}) {
        for (const std::uint32_t port : {ports.vu, ports.gainReduction}) {
            t += notification(plugin, port) + " ;\n";
        }
    }
    t.replace(t.size() - 2, 2, ".\n");
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s VARIANT UI_TTL\n", argv[0]);
        return 2;
    }
    const orvane::Variant* variant = orvane::variantNamed(argv[1]);
    if (variant == nullptr) {
        std::fprintf(stderr, "%s: no variant is named %s\n", argv[0], argv[1]);
        return 2;
    }
    // Through a temporary file, so a failed run leaves no partial description for a host.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << turtle(*variant);
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
