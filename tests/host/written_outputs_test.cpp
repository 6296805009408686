// Every command that writes a file writes it whole, in its place and nowhere else: into a pipe
// or a device as a stream, over a file keeping its mode, through a link keeping the link,
// beside files of any name left as they were.
#include "Audio.h"
#include "Cli.h"
#include "Fifo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace orvane::test {
namespace {

// One command of orvane writing OUT, and how what it writes begins.
struct Writer {
    const char* name;
    const char* extension; // that OUT takes for this command
    std::vector<std::string> words;
    std::string begins;
};

std::vector<Writer> writers(const std::filesystem::path& input) {
    const std::string png = "\x89PNG";
    return {
        {"render", ".wav", {"render", "OrvaneOne", input.string(), "OUT"}, "RIFF"},
        {"plot", ".png", {"plot", "OrvaneTwo", "OUT", "--scale", "1"}, png},
        {"plot svg", ".svg", {"plot", "OrvaneTwo", "OUT"}, "<?xml"},
        {"snapshot",
         ".png",
         {"snapshot", "OrvaneThree", "OUT", input.string(), "--scale", "1"},
         png},
        {"preset save", ".aupreset", {"preset", "save", "OrvaneOne", "OUT"}, "<?xml"},
    };
}

CliResult run(const Writer& w, const std::filesystem::path& out) {
    std::vector<std::string> words = w.words;
    for (std::string& word : words) {
        if (word == "OUT") {
            word = out.string();
        }
    }
    return orvane(words);
}

std::set<std::string> listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.insert(std::filesystem::relative(entry.path(), folder).string());
    }
    return names;
}

mode_t modeOf(const std::filesystem::path& path) {
    struct stat s {};
    stat(path.c_str(), &s);
    return s.st_mode;
}

TEST(WrittenOutputs, APipeOrADeviceIsWrittenIntoAsAStreamNeverReplaced) {
    TempFolder folder;
    writeWav(folder / "in.wav", music(2, 4000));
    // A device of our own where the system lets us make one, else the system's.
    std::filesystem::path device = folder / "null";
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        device = "/dev/null";
    }
    for (const Writer& w : writers(folder / "in.wav")) {
        SCOPED_TRACE(w.name);
        // A pipe named as the command's files are; a render's also with no extension.
        std::vector<std::string> pipes{std::string("pipe") + w.extension};
        if (w.words[0] == "render") {
            pipes.emplace_back("p");
        }
        for (const std::string& pipeName : pipes) {
            SCOPED_TRACE(pipeName);
            const std::set<std::string> before = listing(folder.path);
            PipeReader reader(folder / pipeName);
            const auto result = run(w, folder / pipeName);
            const std::string& got = reader.stop();
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_TRUE(S_ISFIFO(modeOf(folder / pipeName)));
            EXPECT_EQ(got.substr(0, w.begins.size()), w.begins);
            std::set<std::string> after = listing(folder.path);
            after.erase(pipeName);
            EXPECT_EQ(after, before);
            std::filesystem::remove(folder / pipeName);
        }
        const auto result = run(w, device);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(S_ISCHR(modeOf(device)));
    }
}

TEST(WrittenOutputs, AReplacedFileKeepsItsModeALinkItsPlaceAndOtherFilesAreLeftAlone) {
    TempFolder folder;
    writeWav(folder / "in.wav", music(2, 4000));
    const mode_t mask = umask(0);
    umask(mask);
    for (const Writer& w : writers(folder / "in.wav")) {
        SCOPED_TRACE(w.name);
        const std::string ext = w.extension;
        const TempFolder place;
        std::filesystem::create_directory(place / "real");
        // A file of the user's and a link where a fixed temporary name would be.
        std::ofstream(place / ("kept" + ext)) << "old";
        chmod((place / ("kept" + ext)).c_str(), 0640);
        std::ofstream(place / ("kept" + ext + ".partial")) << "mine";
        std::ofstream(place / "victim") << "safe";
        std::filesystem::create_symlink("victim", place / ("fresh" + ext + ".partial"));
        std::ofstream(place / "real" / ("target" + ext)) << "old";
        chmod((place / "real" / ("target" + ext)).c_str(), 0600);
        std::filesystem::create_symlink("real/target" + ext, place / ("linked" + ext));
        const std::set<std::string> before = listing(place.path);

        const struct {
            std::string output;
            std::string written; // where the file lands
            mode_t mode;
        } cases[] = {
            {"kept" + ext, "kept" + ext, 0640},
            {"linked" + ext, "real/target" + ext, 0600},
            {"fresh" + ext, "fresh" + ext, 0666 & ~mask},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.output);
            const auto result = run(w, place / c.output);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(modeOf(place / c.written) & 07777, c.mode);
            EXPECT_EQ(slurp(place / c.written).substr(0, w.begins.size()), w.begins);
        }
        EXPECT_TRUE(std::filesystem::is_symlink(place / ("linked" + ext)));
        EXPECT_TRUE(std::filesystem::is_symlink(place / ("fresh" + ext + ".partial")));
        EXPECT_EQ(slurp(place / ("kept" + ext + ".partial")), "mine");
        EXPECT_EQ(slurp(place / "victim"), "safe");
        std::set<std::string> expected = before;
        expected.insert("fresh" + ext);
        EXPECT_EQ(listing(place.path), expected);
    }
}

TEST(WrittenOutputs, TheEditorRefusesARecordingItCouldNotKeepBeforeItsWindowOpens) {
    TempFolder folder;
    std::ofstream(folder / "file") << "a file, not a folder";
    const struct {
        std::filesystem::path record;
        const char* says;
    } cases[] = {
        {folder / "missing" / "moves.csv", "No such file or directory"},
        {folder / "file" / "moves.csv", "Not a directory"},
        {folder.path, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.string());
        // No display: a check made only once the window had closed would never be reached.
        const auto result = orvane({"editor", "OrvaneOne", "--record", c.record.string()},
                                   "env -u DISPLAY -u WAYLAND_DISPLAY ");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("Cannot write '" + c.record.string() + "': " + c.says),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("display"), std::string::npos) << result.err;
    }
    EXPECT_EQ(folder.entries(), 1u);
}

} // namespace
} // namespace orvane::test
