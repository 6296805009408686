// The plug-ins in the media frameworks' pipelines, as a user processes files with them: GStreamer
// lists the stereo and the mono plug-in (it takes only grouped audio ports as one stream) and
// gst-launch-1.0 renders through each, and so does ffmpeg's lv2 filter; over the input's length
// both give the bits `orvane render` gives through the unit.
#include "../support/SoundFile.h"
#include "Reference.h"
#include "ToolRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::test {
namespace {

// GStreamer names an element for a plug-in after its URI without the scheme, every character
// other than a letter, a digit, '-' or '+' made a '-'.
std::string elementName(const std::string& uri) {
    std::string name = uri.substr(uri.find("://") + 3);
    for (char& c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '+';
        c = kept ? c : '-';
    }
    return name;
}

// A control port's GStreamer property: its symbol with '-' for '_'.
std::string propertyName(std::uint32_t port) {
    std::string name = lv2::portSymbol(port, 1);
    for (char& c : name) {
        c = c == '_' ? '-' : c;
    }
    return name;
}

// GStreamer and ffmpeg read their plug-ins from LV2_PATH; a registry of GStreamer's own in the
// scratch folder keeps one from another build or user out.
std::vector<std::string> environment(const Folder& folder) {
    return {"env", "LV2_PATH=" ORVANE_LV2_DIR, "GST_REGISTRY=" + folder / "registry.bin"};
}

TEST(Lv2Pipelines, GstreamerListsBothPlugins) {
    const Folder folder;
    std::vector<std::string> inspect = environment(folder);
    inspect.insert(inspect.end(), {GST_INSPECT, "lv2"});
    const Outcome listed = run(inspect);
    ASSERT_EQ(listed.status, 0) << listed.out;
    for (const Flavour& f : flavours) {
        EXPECT_NE(listed.out.find(elementName(f.uri) + ":"), std::string::npos)
            << elementName(f.uri) << " not in\n"
            << listed.out;
    }
}

// A control port's value, as `orvane render --set` takes it.
struct Control {
    std::uint32_t port;
    std::string value;
};

// One way through a framework: the command that renders IN to OUT through a plug-in with the
// controls set.
struct Pipeline {
    const char* name;
    std::vector<std::string> (*command)(const Flavour& f, const std::string& in,
                                        const std::string& out, const std::vector<Control>&);
};

// GStreamer sets every toggled port false, `enabled` among them, whatever the plug-in declares.
// Float samples go from the file to the plug-in and back, converted in layout only.
std::vector<std::string> gstreamer(const Flavour& f, const std::string& in, const std::string& out,
                                   const std::vector<Control>& controls) {
    std::vector<std::string> words = {
        GST_LAUNCH, "-q",           "filesrc", "location=" + in,   "!",           "wavparse",
        "!",        "audioconvert", "!",       elementName(f.uri), "enabled=true"};
    for (const Control& c : controls) {
        const bool toggle = definitions[variant.exposed[c.port]].isSwitch;
        words.push_back(propertyName(c.port) + "=" +
                        (toggle ? (std::stof(c.value) >= 0.5f ? "true" : "false") : c.value));
    }
    words.insert(words.end(), {"!", "audioconvert", "!", "audio/x-raw,format=F32LE", "!", "wavenc",
                               "!", "filesink", "location=" + out});
    return words;
}

// ffmpeg reads a filter's words twice, the graph's level and then the filter's options, each
// taking one backslash away; a colon between options, so the URI's own is escaped for both.
std::string ffmpegEscaped(const std::string& uri) {
    std::string escaped;
    for (const char c : uri) {
        escaped += c == ':' ? std::string("\\\\:") : std::string(1, c);
    }
    return escaped;
}

std::vector<std::string> ffmpeg(const Flavour& f, const std::string& in, const std::string& out,
                                const std::vector<Control>& controls) {
    std::string set;
    for (const Control& c : controls) {
        set += (set.empty() ? "" : "|") + lv2::portSymbol(c.port, 1) + "=" + c.value;
    }
    return {FFMPEG,  "-nostdin",  "-loglevel",
            "error", "-y",        "-i",
            in,      "-af",       "lv2=p=" + ffmpegEscaped(f.uri) + ":c=" + set,
            "-c:a",  "pcm_f32le", out};
}

const Pipeline pipelines[] = {{"gst-launch-1.0", gstreamer}, {"ffmpeg", ffmpeg}};

// Over the input's length (`orvane render` adds the tail) the bits agree, at two rates, for the
// stereo and the mono plug-in, every control away from its default.
TEST(Lv2Pipelines, RenderWhatTheUnitRenders) {
    const Folder folder;
    const auto signal = testSignal(9000, 0.7f);
    const MovedControls moved = movedControls();
    std::vector<Control> controls;
    for (std::uint32_t port = 0; port < lv2::controlPortCount; ++port) {
        controls.push_back({port, moved.ports[port]});
    }
    for (const int rate : {44100, 48000}) {
        for (const Flavour& f : flavours) {
            SCOPED_TRACE(f.uri + " at " + std::to_string(rate) + " Hz");
            const std::string in = folder / "in.wav";
            writeWav(in, signal, f.channels, rate);
            const std::size_t samples = signal.size() * std::size_t(f.channels);
            const auto expected = unitRender(folder, in, moved.unit, samples);
            ASSERT_FALSE(expected.empty());

            for (const Pipeline& p : pipelines) {
                SCOPED_TRACE(p.name);
                const std::string out = folder / "out.wav";
                std::filesystem::remove(out);
                std::vector<std::string> words = environment(folder);
                const auto command = p.command(f, in, out, controls);
                words.insert(words.end(), command.begin(), command.end());
                const Outcome played = run(words);
                ASSERT_EQ(played.status, 0) << played.out;
                expectTheUnitsBits(out, f.channels, expected, samples, true);
            }
        }
    }
}

} // namespace
} // namespace orvane::test
