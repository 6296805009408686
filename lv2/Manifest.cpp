// Writes the Turtle files of the LV2 bundle for the variant named on the command line: the
// manifest, the description of the stereo and the mono plug-in, and their factory presets. Run
// by the build, so that what hosts read never drifts from the tables the plug-in itself uses.

#include "core/Parameters.h"
#include "core/Presets.h"
#include "core/RenderDriver.h"
#include "lv2/InlineDisplay.h"
#include "lv2/Ports.h"
#include "numbers/NumberText.h"
#include "orvane/Product.h"
#include "variants/Identity.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace orvane;
using namespace orvane::lv2;

constexpr const char* prefixes = R"(@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .
@prefix doap:  <http://usefulinc.com/ns/doap#> .
@prefix foaf:  <http://xmlns.com/foaf/0.1/> .
@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .
@prefix patch: <http://lv2plug.in/ns/ext/patch#> .
@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .
@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .
@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .
@prefix units: <http://lv2plug.in/ns/extensions/units#> .
@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .
@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .

)";

std::string iri(const std::string& uri) {
    return "<" + uri + ">";
}

// A Turtle decimal that reads back as the same float.
std::string decimal(float v) {
    std::string s = numbertext::shortest(v);
    if (s.find_first_of(".e") == std::string::npos) {
        s += ".0";
    }
    return s;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

const char* unitOf(Unit unit) {
    switch (unit) {
    case Unit::none:
        return nullptr;
    case Unit::percent:
        return "units:pc";
    case Unit::decibels:
        return "units:db";
    case Unit::hertz:
        return "units:hz";
    }
    return nullptr;
}

// The Turtle of one variant's bundle.
struct Writer {
    const Variant& variant;
    const PortLayout ports = portLayout(variant);
    const std::uint32_t controlPortCount = ports.controls;
    const std::uint32_t vuPort = ports.vu;
    const std::uint32_t gainReductionPort = ports.gainReduction;
    const std::uint32_t enabledPort = ports.enabled;
    const std::uint32_t eventsPort = ports.events;
    const std::uint32_t firstAudioPort = ports.firstAudio;

    std::uint32_t portCount(std::uint32_t channels) const { return firstAudioPort + 2 * channels; }
    std::string portSymbol(std::uint32_t port, std::uint32_t channels) const {
        return lv2::portSymbol(variant, port, channels);
    }

    std::string controlPort(std::uint32_t port) {
        const std::uint32_t id = variant.exposed[port];
        const Definition& d = definitions[id];
        std::ostringstream out;
        out << "[\n        a lv2:InputPort , lv2:ControlPort ;\n        lv2:index " << port
            << " ;\n        lv2:symbol " << quoted(portSymbol(port, 1)) << " ;\n        lv2:name "
            << quoted(d.name) << " ;\n        lv2:default " << decimal(d.defaultValue)
            << " ;\n        lv2:minimum " << decimal(d.minimum) << " ;\n        lv2:maximum "
            << decimal(d.maximum);
        if (const char* unit = unitOf(d.unit)) {
            out << " ;\n        units:unit " << unit;
        }
        if (d.isSwitch) {
            out << " ;\n        lv2:portProperty lv2:toggled";
        } else if (d.wholeNumber) {
            out << " ;\n        lv2:portProperty lv2:integer";
        }
        if (d.logarithmic) {
            out << " ;\n        lv2:portProperty pprops:logarithmic";
        }
        out << "\n    ]";
        return out.str();
    }

    std::string meterPort(std::uint32_t port, const char* name, float minimum, float maximum,
                          float rest, const char* comment) {
        std::ostringstream out;
        out << "[\n        a lv2:OutputPort , lv2:ControlPort ;\n        lv2:index " << port
            << " ;\n        lv2:symbol " << quoted(portSymbol(port, 1)) << " ;\n        lv2:name "
            << quoted(name) << " ;\n        lv2:default " << decimal(rest)
            << " ;\n        lv2:minimum " << decimal(minimum) << " ;\n        lv2:maximum "
            << decimal(maximum) << " ;\n        units:unit units:db ;\n        rdfs:comment "
            << quoted(comment) << "\n    ]";
        return out.str();
    }

    // The audio inputs and the audio outputs each form a port group, the plug-in's main input and
    // main output: hosts that pass a plug-in's channels as one stream (GStreamer) take only grouped
    // ports as one, and the designations tell them which channel is which.
    std::string groupUri(const std::string& plugin, bool input) {
        return plugin + (input ? "#main-input" : "#main-output");
    }

    const char* groupClass(std::uint32_t channels) {
        return channels == 2 ? "pg:StereoGroup" : "pg:MonoGroup";
    }

    std::string groups(const std::string& uri, std::uint32_t channels) {
        std::ostringstream out;
        for (const bool input : {true, false}) {
            out << iri(groupUri(uri, input)) << "\n    a "
                << (input ? "pg:InputGroup" : "pg:OutputGroup") << " , " << groupClass(channels)
                << " ;\n    lv2:symbol " << quoted(input ? "main_in" : "main_out")
                << " ;\n    rdfs:label " << quoted(input ? "Input" : "Output");
            if (!input) {
                out << " ;\n    pg:source " << iri(groupUri(uri, true));
            }
            out << " .\n\n";
        }
        return out.str();
    }

    std::string audioPort(const std::string& uri, std::uint32_t port, std::uint32_t channels) {
        const bool input = port < firstAudioPort + channels;
        const bool left = (port - firstAudioPort) % 2 == 0;
        std::string name = input ? "In" : "Out";
        if (channels == 2) {
            name += left ? " L" : " R";
        }
        const char* channel = channels == 1 ? "pg:center" : left ? "pg:left" : "pg:right";
        std::ostringstream out;
        out << "[\n        a lv2:" << (input ? "InputPort" : "OutputPort")
            << " , lv2:AudioPort ;\n        lv2:index " << port << " ;\n        lv2:symbol "
            << quoted(portSymbol(port, channels)) << " ;\n        lv2:name " << quoted(name)
            << " ;\n        pg:group " << iri(groupUri(uri, input))
            << " ;\n        lv2:designation " << channel << "\n    ]";
        return out.str();
    }

    std::string plugin(const std::string& uri, std::uint32_t channels) {
        const std::string name = std::string(variant.name) + (channels == 1 ? " (mono)" : "");
        std::ostringstream out;
        // The project is what its maintainer and name belong to.
        out << iri(uri) << "\n    a lv2:Plugin , " << lv2Class
            << " , doap:Project ;\n    doap:name " << quoted(name)
            << " ;\n    doap:maintainer [ foaf:name " << quoted(vendor)
            << " ] ;\n    lv2:minorVersion " << product::versionMinor << " ;\n    lv2:microVersion "
            << product::versionPatch
            << " ;\n"
            // No standard LV2 property carries a tail time, so it is stated for people to read.
            << "    rdfs:comment "
            << quoted(std::string(product::description) + ". Latency: none. Tail: " +
                      decimal(float(tailSeconds)) + " s of output after the input stops.")
            << " ;\n    lv2:optionalFeature lv2:hardRTCapable , urid:map , state:threadSafeRestore "
               ", "
            << iri(queueDrawUri) << " ;\n    lv2:extensionData state:interface , "
            << iri(inlineDisplayUri) << " ;\n    ui:ui " << iri(uiUri(variant))
            << " ;\n    pg:mainInput " << iri(groupUri(uri, true)) << " ;\n    pg:mainOutput "
            << iri(groupUri(uri, false)) << " ;\n    lv2:port ";
        for (std::uint32_t port = 0; port < controlPortCount; ++port) {
            out << controlPort(port) << " , ";
        }
        out << meterPort(vuPort, "VU Level", vuLowest, vuHighest, metersAtRest.level,
                         "Output level in VU, 0 VU at -18 dBFS RMS")
            << " , "
            << meterPort(gainReductionPort, "Gain Reduction", 0, 40, metersAtRest.reduction,
                         "Gain reduction of the compressor, 0 while Level is at 0")
            << " , [\n        a lv2:InputPort , lv2:ControlPort ;\n        lv2:index "
            << enabledPort << " ;\n        lv2:symbol " << quoted(portSymbol(enabledPort, channels))
            << " ;\n        lv2:name \"Enabled\" ;\n        lv2:designation lv2:enabled ;\n"
            << "        lv2:portProperty lv2:toggled ;\n        lv2:default 1 ;\n"
            << "        lv2:minimum 0 ;\n        lv2:maximum 1\n    ] , [\n"
            << "        a lv2:InputPort , atom:AtomPort ;\n        lv2:index " << eventsPort
            << " ;\n        lv2:symbol " << quoted(portSymbol(eventsPort, channels))
            << " ;\n        lv2:name \"Events\" ;\n        atom:bufferType atom:Sequence ;\n"
            << "        atom:supports patch:Message ;\n"
            << "        lv2:portProperty lv2:connectionOptional ;\n        rdfs:comment "
            << quoted("patch:Set of a parameter's URI to a number, applied at its frame")
            << "\n    ]";
        for (std::uint32_t port = firstAudioPort; port < portCount(channels); ++port) {
            out << " , " << audioPort(uri, port, channels);
        }
        out << " .\n\n" << groups(uri, channels);
        return out.str();
    }

    // The nine parameters as properties: the keys of the saved state and of timed patch:Set
    // changes. Every variant saves all nine, so each bundle declares all nine, the same way.
    std::string parameters() {
        std::ostringstream out;
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            out << iri(parameterUri(id)) << "\n    a lv2:Parameter ;\n    rdfs:label "
                << quoted(definitions[id].name) << " ;\n    rdfs:range atom:Float .\n\n";
        }
        return out.str();
    }

    // Ardour's inline display has no schema installed beside LV2's own, so the plug-ins' Turtle
    // says what its two URIs are, for validators that check what a plug-in's properties name.
    std::string inlineDisplay() {
        return iri(queueDrawUri) + "\n    a lv2:Feature .\n\n" + iri(inlineDisplayUri) +
               "\n    a lv2:ExtensionData .\n\n";
    }

    // A preset as control port values, for hosts that set ports, and as the plug-in's state for all
    // nine parameters.
    std::string preset(const std::string& uri, const Preset& p) {
        const ParameterVector values = presetValues(p, variant);
        std::ostringstream out;
        out << iri(presetUri(uri, p.name)) << "\n    a pset:Preset ;\n    lv2:appliesTo "
            << iri(uri) << " ;\n    rdfs:label " << quoted(p.name) << " ;\n    lv2:port ";
        for (std::uint32_t port = 0; port < controlPortCount; ++port) {
            out << (port > 0 ? " , " : "") << "[\n        lv2:symbol "
                << quoted(portSymbol(port, 1)) << " ;\n        pset:value "
                << decimal(values[variant.exposed[port]]) << "\n    ]";
        }
        out << " ;\n    state:state [";
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            out << (id > 0 ? " ;" : "") << "\n        " << iri(parameterUri(id)) << " "
                << quoted(decimal(values[id])) << "^^xsd:float";
        }
        out << "\n    ] .\n\n";
        return out.str();
    }

    std::string allPresets() {
        std::string text = prefixes;
        for (const std::string& uri : {pluginUri(variant), monoPluginUri(variant)}) {
            for (const Preset& p : presets) {
                text += preset(uri, p);
            }
        }
        return text;
    }

    std::string manifest() {
        const std::string name = bundleName(variant);
        std::ostringstream out;
        out << prefixes;
        for (const std::string& uri : {pluginUri(variant), monoPluginUri(variant)}) {
            out << iri(uri) << "\n    a lv2:Plugin ;\n    lv2:binary <" << name
                << ".so> ;\n    rdfs:seeAlso <" << name << ".ttl> .\n\n";
            for (const Preset& p : presets) {
                out << iri(presetUri(uri, p.name)) << "\n    a pset:Preset ;\n    lv2:appliesTo "
                    << iri(uri) << " ;\n    rdfs:seeAlso <presets.ttl> .\n\n";
            }
        }
        // The editor, built beside the plug-ins into the same bundle.
        out << iri(uiUri(variant)) << "\n    a ui:X11UI ;\n    ui:binary <" << name
            << "-ui.so> ;\n    rdfs:seeAlso <" << name << "-ui.ttl> .\n";
        return out.str();
    }
};

bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    const Variant* variant = argc == 3 ? variantNamed(argv[1]) : nullptr;
    if (variant == nullptr) {
        std::fprintf(stderr, "usage: %s VARIANT BUNDLE_FOLDER\n", argv[0]);
        return 2;
    }
    Writer w{*variant};
    const std::string folder = std::string(argv[2]) + "/";
    const bool written =
        write(folder + "manifest.ttl", w.manifest()) &&
        write(folder + bundleName(*variant) + ".ttl", prefixes + w.plugin(pluginUri(*variant), 2) +
                                                          w.plugin(monoPluginUri(*variant), 1) +
                                                          w.parameters() + w.inlineDisplay()) &&
        write(folder + "presets.ttl", w.allPresets());
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the Turtle files into %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
