// The three bundles in one process keep to themselves: each renders exactly what it renders
// when it is the only one loaded.
#include "host/Plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvane::test {
namespace {

const char* const names[] = {"OrvaneOne", "OrvaneTwo", "OrvaneThree"};
constexpr UInt32 block = 256;
constexpr int blocks = 40;

std::vector<float> input() {
    std::vector<float> s(block * blocks);
    for (std::size_t n = 0; n < s.size(); ++n) {
        s[n] = float(0.6 * std::sin(0.031 * double(n)) * std::sin(0.0007 * double(n)));
    }
    return s;
}

std::unique_ptr<host::Plugin> start(const char* name) {
    auto plugin = std::make_unique<host::Plugin>(host::findComponent(name));
    plugin->setFormat(48000, 1);
    plugin->setMaximumFrames(block);
    plugin->initialize();
    // Drive, Level, Output and Low Cut everywhere; Tone, Bass and Mid Gain where exposed.
    for (auto [id, value] : {std::pair{0u, 60.0f},
                             {6u, 70.0f},
                             {7u, -2.0f},
                             {8u, 1.0f},
                             {1u, 60.0f},
                             {2u, 4.0f},
                             {5u, 3.0f}}) {
        AudioUnitSetParameter(plugin->unit(), id, kAudioUnitScope_Global, 0, value, 0);
    }
    return plugin;
}

void renderBlock(host::Plugin& plugin, const std::vector<float>& in, std::vector<float>& out,
                 int b) {
    const float* from[] = {in.data() + b * block};
    float* to[] = {out.data() + b * block};
    ASSERT_EQ(plugin.render(from, to, block), noErr);
}

// Rendered in a child process that loads nothing else.
std::vector<float> alone(const char* name) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const std::vector<float> in = input();
    std::vector<float> out(in.size());
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        auto plugin = start(name);
        for (int b = 0; b < blocks; ++b) {
            renderBlock(*plugin, in, out, b);
        }
        const auto bytes = ssize_t(out.size() * sizeof(float));
        _exit(write(pipeEnds[1], out.data(), std::size_t(bytes)) == bytes ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(out.data());
    while (got < out.size() * sizeof(float)) {
        const ssize_t n = read(pipeEnds[0], bytes + got, out.size() * sizeof(float) - got);
        if (n <= 0) {
            break;
        }
        got += std::size_t(n);
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got, out.size() * sizeof(float));
    return out;
}

TEST(AllBundles, RenderTogetherExactlyAsAlone) {
    std::vector<std::vector<float>> solo;
    for (const char* name : names) {
        solo.push_back(alone(name));
    }
    const std::vector<float> in = input();
    std::vector<std::unique_ptr<host::Plugin>> plugins;
    std::vector<std::vector<float>> together(3, std::vector<float>(in.size()));
    for (const char* name : names) {
        plugins.push_back(start(name));
    }
    for (int b = 0; b < blocks; ++b) { // interleaved, block by block
        for (std::size_t p = 0; p < plugins.size(); ++p) {
            renderBlock(*plugins[p], in, together[p], b);
        }
    }
    for (std::size_t p = 0; p < plugins.size(); ++p) {
        EXPECT_EQ(together[p], solo[p]) << names[p];
    }
    EXPECT_NE(solo[0], solo[1]) << "the variants differ, so the comparison means something";
    EXPECT_NE(solo[1], solo[2]);
}

} // namespace
} // namespace orvane::test
