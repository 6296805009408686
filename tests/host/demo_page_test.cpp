// orvane demo's page, opened in a real browser (Debian's chromium, headless): every picture and
// player it names loads, and nothing reports an error; the meters it prints are where the editor
// pictures show them, written with a point under a decimal-comma locale.
#include "Cli.h"
#include "editor/Meter.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace orvane::test {
namespace {

// Runs chromium on a page with a fresh profile and returns what it prints.
std::string chromium(const TempFolder& folder, const std::string& what,
                     const std::filesystem::path& page) {
    const std::string command =
        "timeout 180 '" CHROMIUM "' --headless --no-sandbox --disable-gpu --disable-quic "
        "--no-first-run --disable-background-networking --disable-component-update "
        "--disable-sync --user-data-dir='" +
        (folder / "profile").string() + "' " + what + " 'file://" + page.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << command;
    return out;
}

// How dark the editor picture is at a point of the panel; the pictures are at 2 pixels a point.
double lumaAt(const gfx::Bitmap& b, gfx::Point p) {
    const auto c = b.pixel(int(p.x * 2), int(p.y * 2));
    return (0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue) / 255;
}

// A point on the needle for a reading, 80 % of the way out from its pivot.
gfx::Point onNeedle(float reading) {
    const gfx::Point pivot = meterPoint({1434.5, 592}), tip = needleTip(reading);
    return {pivot.x + 0.8 * (tip.x - pivot.x), pivot.y + 0.8 * (tip.y - pivot.y)};
}

// Where the needle in an editor picture stands: the reading whose point on the needle is darkest,
// searched in steps of 0.05 dB over the scale.
float needleReading(const gfx::Bitmap& b) {
    float darkest = meterScale.front().dB;
    double least = 2;
    for (float r = meterScale.front().dB; r <= meterScale.back().dB; r += 0.05f) {
        if (const double l = lumaAt(b, onNeedle(r)); l < least) {
            least = l;
            darkest = r;
        }
    }
    return darkest;
}

// Each section's printed VU level is where its editor picture's needle stands. The needle eases
// toward the meter's reading poll by poll, so as the demo fades out it trails the reading by about
// half a dB; after the tail the reading has fallen by more than four.
void expectReadingsMatchPictures(const std::filesystem::path& demo, const std::string& page) {
    const std::regex reading("<img src=\"([^\"]*-editor\\.png)\"");
    const std::regex level("level ([-+0-9.]+) VU");
    std::size_t sections = 0;
    for (std::size_t at = page.find("<section"); at != std::string::npos;
         at = page.find("<section", at + 1), ++sections) {
        const std::string section = page.substr(at, page.find("</section>", at) - at);
        std::smatch picture, printed;
        ASSERT_TRUE(std::regex_search(section, picture, reading)) << section;
        ASSERT_TRUE(std::regex_search(section, printed, level)) << section;
        SCOPED_TRACE(picture[1].str() + " at " + printed[1].str() + " VU");
        const auto image = gfx::Image::fromPng(demo / picture[1].str());
        ASSERT_NE(image, nullptr);
        gfx::Bitmap bitmap(image->size(), 1);
        bitmap.draw([&] { image->draw({0, 0, image->size().width, image->size().height}); });
        EXPECT_NEAR(needleReading(bitmap), std::stof(printed[1]), 1);
    }
    EXPECT_EQ(sections, 3u);
}

TEST(DemoPage, EveryPictureAndPlayerLoadsInABrowser) {
    TempFolder folder;
    // Under a decimal-comma locale, whose numbers the page's must not take.
    const auto demo = orvane({"demo", "--out", (folder / "demo").string()}, commaLocaleShell());
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_NE(demo.out.find("index.html"), std::string::npos) << demo.out;
    const std::string page = slurp(folder / "demo" / "index.html");

    // Relative links to files the demo wrote, and every one of them.
    std::set<std::string> named;
    const std::regex src("src=\"([^\"]*)\"");
    for (auto m = std::sregex_iterator(page.begin(), page.end(), src); m != std::sregex_iterator();
         ++m) {
        named.insert((*m)[1]);
    }
    std::set<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(folder / "demo")) {
        const std::string ext = e.path().extension().string();
        if (ext == ".png" || ext == ".wav") {
            written.insert(e.path().filename().string());
        }
    }
    EXPECT_EQ(named, written);
    EXPECT_EQ(written.size(), 10u);
    expectReadingsMatchPictures(folder / "demo", page);

    // The page with the checker at the top of its head, beside it so its links still resolve.
    const std::size_t head = page.find("<head>");
    ASSERT_NE(head, std::string::npos);
    std::string checked = page;
    checked.insert(head + 6, "\n<script>" + slurp(PAGE_CHECK) + "</script>");
    {
        std::ofstream out(folder / "demo" / "checked.html");
        out << checked;
    }
    const std::string dom = chromium(folder, "--virtual-time-budget=20000 --dump-dom",
                                     folder / "demo" / "checked.html");
    const std::smatch verdict = [&] {
        std::smatch m;
        std::regex_search(dom, m, std::regex("<pre id=\"verdict\">([^<]*)</pre>"));
        return m;
    }();
    ASSERT_FALSE(verdict.empty()) << "the page never finished loading:\n" << dom.substr(0, 2000);
    std::istringstream lines(verdict[1].str());
    std::map<std::string, std::string> measured; // src -> size or duration
    std::string line, last;
    for (; std::getline(lines, line); last = line) {
        if (line == "end") {
            continue;
        }
        std::istringstream words(line);
        std::string state, tag, file, value;
        words >> state >> tag >> file >> value;
        EXPECT_EQ(state, "ok") << line;
        measured[file] = value;
    }
    EXPECT_EQ(last, "end");
    ASSERT_EQ(measured.size(), written.size());
    for (const auto& [file, value] : measured) {
        if (file.ends_with("-editor.png")) {
            EXPECT_EQ(value, "2200x612") << file;
        } else if (file.ends_with("-plot.png")) {
            EXPECT_EQ(value, "2560x940") << file;
        } else if (file == "demo-input.wav") {
            EXPECT_NEAR(std::stod(value), 8, 0.01) << file;
        } else {
            // The render carries the plug-in's tail after the eight seconds.
            EXPECT_NEAR(std::stod(value), 8.12, 0.01) << file;
        }
    }

    // A picture of the page beside the test, for a person to look at.
    const std::filesystem::path shot = std::filesystem::absolute("demo-page.png");
    std::filesystem::remove(shot);
    chromium(folder,
             "--hide-scrollbars --window-size=1400,2600 --screenshot='" + shot.string() + "'",
             folder / "demo" / "index.html");
    EXPECT_GT(std::filesystem::exists(shot) ? std::filesystem::file_size(shot) : 0, 100000u);
}

} // namespace
} // namespace orvane::test
