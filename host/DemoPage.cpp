/*
 * Builds the demo page as a single string: a head with the inline style and an intro, then one
 * section per take. Each section gets its text through escaped and its audio players through
 * player. The finished text goes through one OutputFile that is then committed.
 */
#include "DemoPage.h"

#include "files/OutputFile.h"
#include "numbers/NumberText.h"

#include <sstream>

namespace orvane::host {

namespace {

// Replaces the four characters that would end text or a double-quoted attribute, so "A&B" becomes
// "A&amp;B". Single quotes are left as they are, so attributes here are always double-quoted.
std::string escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// In the panel's colours, as the plots are.
constexpr const char* style = R"(
body { background: #211d16; color: #dac6a0; font-family: sans-serif; margin: 2em auto;
       max-width: 1320px; padding: 0 1em; }
h1 { font-weight: 600; }
h2 { font-weight: 600; margin-top: 2.2em; border-bottom: 1px solid #494c3a; }
img { display: block; width: 100%; height: auto; margin: 0.8em 0; }
.head, .players { display: flex; gap: 2.5em; flex-wrap: wrap; align-items: flex-start; }
.players figure { margin: 0; }
figcaption { margin-bottom: 0.3em; }
table { border-collapse: collapse; }
td { padding: 0.1em 1.2em 0.1em 0; }
.note { color: #a59270; }
)";

// Only the file's metadata is preloaded; the audio loads when it is played.
std::string player(const std::string& caption, const std::string& file) {
    return "<figure><figcaption>" + escaped(caption) +
           "</figcaption><audio controls "
           "preload=\"metadata\" src=\"" +
           escaped(file) + "\"></audio></figure>";
}

std::string section(const DemoTake& take, const std::string& dry) {
    std::ostringstream html;
    html << "<section id=\"" << escaped(take.plugin) << "\">\n<h2>" << escaped(take.plugin)
         << "</h2>\n<div class=\"head\">\n<table>\n";
    for (const std::string& s : take.settings) {
        // Splits at the first '=': "Mid Gain=2.5" gives "Mid Gain" and "2.5", and any later '='
        // stays in the value. A setting with no '=' fills the name cell and leaves the value cell
        // empty.
        const auto equals = s.find('=');
        html << "<tr><td>" << escaped(s.substr(0, equals)) << "</td><td>"
             << escaped(equals == std::string::npos ? "" : s.substr(equals + 1)) << "</td></tr>\n";
    }
    html << "</table>\n<div>\n<div class=\"players\">" << player("Dry input", dry)
         << player("Through " + take.plugin, take.audio) << "</div>\n";
    // Without meters the paragraph is left out.
    if (take.meters) {
        html << "<p class=\"note\">The meters when the editor picture was taken, at the end of "
                "the input: level "
             << numbertext::fixed((*take.meters)[0], 1, true) << " VU, gain reduction "
             << numbertext::fixed((*take.meters)[1], 1) << " dB.</p>\n";
    }
    html << "</div>\n</div>\n";
    html << "<img src=\"" << escaped(take.editor) << "\" alt=\"The editor of "
         << escaped(take.plugin) << " at the end of the demo\">\n<img src=\"" << escaped(take.plot)
         << "\" alt=\"What " << escaped(take.plugin)
         << " does with these settings: frequency response, level curve and gain reduction\">\n"
            "</section>\n";
    return html.str();
}

} // namespace

void writeDemoPage(const std::filesystem::path& folder, const std::string& dry,
                   const std::vector<DemoTake>& takes) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Orvane demo</title>\n<style>"
         << style << "</style>\n</head>\n<body>\n<h1>Orvane demo</h1>\n"
         << "<p>Eight seconds of drums, a bass line and a sine sweep, rendered through each of the "
            "three channel strips with the settings shown. Each editor picture shows the panel "
            "at the end of the input, before the plug-in's tail; each plot shows what the "
            "settings do.</p>\n";
    for (const DemoTake& take : takes) {
        html << section(take, dry);
    }
    html << "</body>\n</html>\n";

    // The page is written only after the whole text is built, and only commit puts it in place.
    OutputFile page(folder / "index.html");
    page.write(html.str());
    page.commit();
}

} // namespace orvane::host
