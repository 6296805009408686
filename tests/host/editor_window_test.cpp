// orvane editor end to end, on a virtual X display: the mouse drags a knob of the real window,
// the change is printed and recorded, and the screen shows the knob where the picture of the
// same settings has it. The window takes the locale from the environment (gtk_init), so the
// same is done under a decimal-comma locale: its recording must read and render as the C
// locale's does.
#include "Audio.h"
#include "Cli.h"
#include "host/files/AudioFile.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <regex>
#include <thread>
#include <unistd.h>

namespace orvane::test {
namespace {

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A screen dump in X's window-dump format, true colour at three or four bytes a pixel.
struct Screen {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB

    explicit Screen(const std::filesystem::path& file) {
        const std::string data = slurp(file);
        const auto word = [&](std::size_t i) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
            return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                   std::uint32_t(p[2]) << 8 | p[3];
        };
        if (data.size() < 100) {
            return;
        }
        const std::uint32_t header = word(0), bitsPerPixel = word(11), bytesPerLine = word(12),
                            colours = word(19);
        const bool msbFirst = word(7) == 1;
        width = int(word(4));
        height = int(word(5));
        const std::size_t start = header + 12 * std::size_t(colours);
        const std::size_t step = bitsPerPixel / 8;
        if ((step != 3 && step != 4) || bytesPerLine < step * word(4) ||
            data.size() < start + std::size_t(bytesPerLine) * height) {
            width = height = 0;
            return;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + start +
                                std::size_t(y) * bytesPerLine + step * std::size_t(x);
                const unsigned char* q = p + (step - 3); // most significant first
                pixels.push_back(msbFirst ? (std::uint32_t(q[0]) << 16 | q[1] << 8 | q[2])
                                          : (std::uint32_t(p[2]) << 16 | p[1] << 8 | p[0]));
            }
        }
    }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The parameter and value of each line of a recording, without its times.
std::vector<std::string> movesOf(const std::string& recording) {
    std::vector<std::string> moves;
    const std::regex line(R"(\n[0-9.]+, ([^\n]*))");
    for (auto m = std::sregex_iterator(recording.begin(), recording.end(), line);
         m != std::sregex_iterator(); ++m) {
        moves.push_back((*m)[1]);
    }
    return moves;
}

// The drag in the window of `orvane editor` run with `locale` ahead of it, on a display of its
// own; what it recorded.
void dragAndRecord(const std::string& locale, int displayOffset, std::string& recorded) {
    TempFolder folder;
    const std::string display = ":" + std::to_string(200 + (getpid() + displayOffset) % 300);
    const std::string env = "DISPLAY=" + display + " ";
    ASSERT_EQ(run("Xvfb " + display +
                  " -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & "
                  "echo $! >'" +
                  (folder / "xvfb.pid").string() + "'"),
              0);
    const std::string xvfb = std::to_string(std::stol(slurp(folder / "xvfb.pid")));
    // Whatever the outcome, the display and the editor go with the test.
    std::string editor; // its process id, once started
    struct Stop {
        const std::string& editor;
        const std::string& xvfb;
        ~Stop() {
            if (!editor.empty()) {
                run("kill -TERM " + editor + " 2>/dev/null; timeout 10 tail --pid=" + editor +
                    " -f /dev/null");
            }
            run("kill " + xvfb);
        }
    } stop{editor, xvfb};
    ASSERT_EQ(run(env + "timeout 20 sh -c 'until xdotool getdisplaygeometry >/dev/null 2>&1; do "
                        "sleep 0.1; done'"),
              0)
        << "no virtual display";

    ASSERT_EQ(run(env + locale + "'" ORVANE_EXECUTABLE "' editor OrvaneThree --record '" +
                  (folder / "moves.csv").string() + "' >'" + (folder / "out").string() + "' 2>'" +
                  (folder / "err").string() + "' & echo $! >'" + (folder / "editor.pid").string() +
                  "'"),
              0);
    editor = std::to_string(std::stol(slurp(folder / "editor.pid")));
    const std::string window = (folder / "window").string();
    ASSERT_EQ(run(env + "timeout 20 xdotool search --sync --name OrvaneThree >'" + window + "'"), 0)
        << slurp(folder / "err");
    const std::string id = std::to_string(std::stol(slurp(window)));
    // Drive, the first knob at x 157: 78 points up of the 155 that sweep its range.
    const std::string at = "xdotool mousemove --window " + id + " ";
    for (const std::string& step :
         std::vector<std::string>{at + "157 166", "xdotool mousedown 1", at + "157 130",
                                  at + "157 88", "xdotool mouseup 1"}) {
        ASSERT_EQ(run(env + step), 0) << step;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(run(env + "xwd -root -silent >'" + (folder / "screen.xwd").string() + "'"), 0);
    run("kill -TERM " + editor + "; timeout 10 tail --pid=" + editor + " -f /dev/null");

    const std::string out = slurp(folder / "out");
    EXPECT_NE(out.find("begin Drive\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Drive = 50.3226\n"), std::string::npos) << out;
    EXPECT_NE(out.find("end Drive\n"), std::string::npos) << out;
    recorded = slurp(folder / "moves.csv");
    EXPECT_TRUE(std::regex_search(recorded, std::regex(R"(\n[0-9.]+, Drive, 50\.3225)")))
        << recorded;
    writeWav(folder / "in.wav", music(2, 8 * 44100));
    const auto replay =
        orvane({"render", "OrvaneThree", (folder / "in.wav").string(), (folder / "x.wav").string(),
                "--automation", (folder / "moves.csv").string()});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.err.find("moves.csv"), std::string::npos) << replay.err;

    // The screen against the picture of the same setting, over Drive's knob and readout.
    ASSERT_EQ(orvane({"snapshot", "OrvaneThree", (folder / "same.png").string(), "--set",
                      "Drive=50.3226"})
                  .exitCode,
              0);
    const Screen screen(folder / "screen.xwd");
    ASSERT_GE(screen.width, 1100);
    const auto picture = gfx::Image::fromPng(folder / "same.png");
    ASSERT_NE(picture, nullptr);
    gfx::Bitmap expected(picture->size(), 1);
    expected.draw([&] { picture->draw({0, 0, 1100, 306}); });
    int differing = 0;
    for (int y = 118; y < 250; ++y) {
        for (int x = 113; x < 201; ++x) {
            const auto e = expected.pixel(x, y);
            const std::uint32_t s = screen.at(x, y);
            differing += std::abs(int(s >> 16) - e.red) > 3 ||
                         std::abs(int((s >> 8) & 0xFF) - e.green) > 3 ||
                         std::abs(int(s & 0xFF) - e.blue) > 3;
        }
    }
    EXPECT_LT(differing, 20) << "of " << 88 * 132 << " pixels";
}

TEST(EditorWindow, DragOnTheScreenTurnsTheKnobAndIsRecordedInEveryLocale) {
    std::string inC, inComma;
    ASSERT_NO_FATAL_FAILURE(dragAndRecord("LC_ALL=C ", 0, inC));
    ASSERT_NO_FATAL_FAILURE(dragAndRecord(commaLocaleShell(), 1, inComma));
    EXPECT_FALSE(movesOf(inC).empty()) << inC;
    EXPECT_EQ(movesOf(inComma), movesOf(inC)) << inComma;
}

} // namespace
} // namespace orvane::test
