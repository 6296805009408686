// orvane render on the files and streams a person gives it: streams from ffmpeg, standard input
// and output, pipes and process substitutions, replaced and linked outputs, interruptions and
// many files at once.
#include "Audio.h"
#include "Cli.h"
#include "Fifo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace orvane::test {
namespace {

// Single quotes make the shell take the path as one word, so folder names with spaces survive.
std::string quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// std::system gives a wait status, not an exit code: a command that ran "exit 3" yields 3 here,
// and one ended by a signal yields -1, which no test expects.
int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two seconds of a chirp from ffmpeg, in `container`, to a file or (`streamed`) through a pipe,
// where ffmpeg cannot go back to write the length into the header.
void ffmpegSignal(const std::filesystem::path& path, const std::string& container, bool streamed) {
    // Two channels, separated by '|' in the expression, two seconds long at aevalsrc's default of
    // 44100 Hz; the container is both the -f format and the file's extension.
    const std::string source = "ffmpeg -loglevel error -f lavfi -i "
                               "'aevalsrc=0.5*sin(2*PI*(200+400*t)*t)|0.3*sin(2*PI*330*t):d=2' "
                               "-f " +
                               container;
    // Streamed, ffmpeg writes to standard output and cat writes the file, so ffmpeg cannot seek
    // back to fill in the lengths; whole, -y lets it overwrite the file directly.
    ASSERT_EQ(shell(source + (streamed ? " - | cat >" : " -y ") + quote(path)), 0);
}

TEST(CliStreams, StreamedFilesRenderAsTheSameAudioWrittenWithItsLength) {
    TempFolder folder;
    // Each pass overwrites out.wav and reads it back at once, so the two renders of one container
    // are compared before the next container replaces them.
    for (const char* container : {"wav", "aiff", "flac"}) {
        SCOPED_TRACE(container);
        const std::string name = std::string(".") + container;
        ffmpegSignal(folder / ("streamed" + name), container, true);
        ffmpegSignal(folder / ("whole" + name), container, false);
        std::vector<Channels> rendered;
        for (const char* which : {"streamed", "whole"}) {
            const auto result = orvane({"render", "OrvaneTwo", (folder / (which + name)).string(),
                                        (folder / "out.wav").string(), "--set", "Bass=4"});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            // 2 s at 44100 Hz is 88200 frames, and 0.12 s of tail is 5292 more, giving 93492.
            EXPECT_NE(result.out.find(": 93492 frames."), std::string::npos) // 2 s and 0.12 s
                << result.out;
            rendered.push_back(readWav(folder / "out.wav"));
        }
        // rendered[0] came from the streamed copy and rendered[1] from the whole one; they must
        // match sample for sample.
        EXPECT_EQ(rendered[0], rendered[1]);
    }
    // An empty stream renders the tail alone, not the length its header leaves unknown.
    ASSERT_EQ(shell("ffmpeg -loglevel error -f lavfi -i anullsrc=d=0 -ac 2 -f flac - | cat >" +
                    quote(folder / "empty.flac")),
              0);
    // No input frames, so the count is the 5292-frame tail alone.
    const auto result = orvane(
        {"render", "OrvaneTwo", (folder / "empty.flac").string(), (folder / "out.wav").string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(": 5292 frames."), std::string::npos) << result.out;
}

TEST(CliStreams, APipelineThroughStandardInputAndOutputMatchesTheFileRoad) {
    TempFolder folder;
    ffmpegSignal(folder / "in.wav", "wav", false);
    // The reference render through plain files that the pipeline must reproduce.
    ASSERT_EQ(orvane({"render", "OrvaneThree", (folder / "in.wav").string(),
                      (folder / "out.wav").string(), "--set", "Drive=40"})
                  .exitCode,
              0);
    // ffmpeg rewrites in.wav to standard output, orvane reads '-' and writes '-', its messages go
    // to err, tee keeps the exact bytes, and a second ffmpeg decodes them to headerless
    // interleaved little-endian floats.
    const std::string pipeline =
        "ffmpeg -loglevel error -i " + quote(folder / "in.wav") +
        " -f wav - | '" ORVANE_EXECUTABLE "' render OrvaneThree - - --set Drive=40 2>" +
        quote(folder / "err") + " | tee " + quote(folder / "piped.wav") +
        " | ffmpeg -loglevel error -f wav -i - -f f32le -c:a pcm_f32le - >" + quote(folder / "raw");
    // The pipeline's status is the last ffmpeg's, so orvane's own success is checked through its
    // message in err and through the bytes that follow.
    ASSERT_EQ(shell(pipeline), 0) << slurp(folder / "err");
    EXPECT_NE(slurp(folder / "err").find("Wrote standard output"), std::string::npos);
    // The same file bit for bit from the data chunk on; before it only the time stamp of the
    // PEAK chunk may differ.
    const std::string piped = slurp(folder / "piped.wav");
    const std::string file = slurp(folder / "out.wav");
    ASSERT_EQ(piped.size(), file.size());
    // Comparing from the first "data" onward skips the header chunks, where only the PEAK time
    // stamp is allowed to differ.
    EXPECT_TRUE(piped.substr(piped.find("data")) == file.substr(file.find("data")));

    // What ffmpeg read from the pipe is the file road's audio, interleaved.
    const Channels out = readWav(folder / "out.wav");
    const std::string raw = slurp(folder / "raw");
    // Two channels of four-byte floats per frame: 1000 frames would be 8000 bytes.
    ASSERT_EQ(raw.size(), out[0].size() * 2 * sizeof(float));
    for (std::size_t n = 0; n < out[0].size(); ++n) {
        float left;
        float right;
        // Frame n starts at byte 8n, left then right; frame 3 is bytes 24 to 31. memcpy reads
        // floats from a string buffer without assuming its alignment.
        std::memcpy(&left, raw.data() + 8 * n, 4);
        std::memcpy(&right, raw.data() + 8 * n + 4, 4);
        ASSERT_EQ(left, out[0][n]) << "frame " << n;
        ASSERT_EQ(right, out[1][n]) << "frame " << n;
    }
}

TEST(CliStreams, APipeOrAProcessSubstitutionIsReadAsStandardInputIs) {
    TempFolder folder;
    writeWav(folder / "in.wav", music(2, 20000));
    ASSERT_EQ(orvane({"render", "OrvaneTwo", (folder / "in.wav").string(),
                      (folder / "file.wav").string(), "--set", "Bass=4"})
                  .exitCode,
              0);
    {
        // The inner scope ends the writer once the render has returned, before the outputs are
        // compared.
        const PipeWriter writer(folder / "pipe.wav", slurp(folder / "in.wav"));
        const auto result = orvane({"render", "OrvaneTwo", (folder / "pipe.wav").string(),
                                    (folder / "piped.wav").string(), "--set", "Bass=4"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    EXPECT_EQ(readWav(folder / "piped.wav"), readWav(folder / "file.wav"));
    // std::system runs /bin/sh, which lacks <(...), so bash -c is invoked explicitly; the
    // substitution hands orvane a descriptor path that can only be read once, front to back.
    ASSERT_EQ(shell("bash -c '\"" ORVANE_EXECUTABLE "\" render OrvaneTwo <(cat \"" +
                    (folder / "in.wav").string() + "\") \"" +
                    (folder / "substituted.wav").string() + "\" --set Bass=4' 2>" +
                    quote(folder / "err")),
              0)
        << slurp(folder / "err");
    EXPECT_EQ(readWav(folder / "substituted.wav"), readWav(folder / "file.wav"));

    // A device that never ends is refused at its first bytes, not kept until the disk is full
    // (bounded here, so that a failure costs a gigabyte and a minute at most).
    const auto endless = orvane({"render", "OrvaneTwo", "/dev/zero", (folder / "z.wav").string()},
                                "ulimit -f 1000000; timeout 60 ");
    EXPECT_EQ(endless.exitCode, 1);
    EXPECT_NE(endless.err.find("Cannot read '/dev/zero' as audio"), std::string::npos)
        << endless.err;
}

// Starts orvane with the signals a terminal sends at their default action.
pid_t spawnOrvane(const std::vector<std::string>& words) {
    // posix_spawn needs non-const char*, so the words are copied into strings that outlive the
    // call, and argv ends with the null it requires.
    std::vector<std::string> all{ORVANE_EXECUTABLE};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& w : all) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGQUIT);
    // Ignored signal dispositions survive exec, and a shell can start background jobs with SIGINT
    // and SIGQUIT ignored; resetting them to default makes the kill below act as a terminal's
    // would.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Output and messages are discarded; only the exit status is examined.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // EXPECT rather than ASSERT, since this function returns a value; on failure the pid stays -1.
    EXPECT_EQ(posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// Whether the render has begun writing its output: a file it holds open in the folder, the
// input aside, that holds something. Unnamed until complete, it is found among the process's
// descriptors, not in the folder.
bool renderUnderWay(pid_t pid, const TempFolder& folder) {
    // Errors land in `gone` instead of throwing, because descriptors can close, or the process can
    // exit, between listing a descriptor and reading it.
    std::error_code gone;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
        struct stat s {};
        // rfind at position 0 is a starts-with test; stat on the /proc entry follows it to the
        // open file itself, so a file with no name in the folder still reports its size.
        if (!gone && target.rfind(folder.path.string() + "/", 0) == 0 &&
            target != (folder / "in.wav").string() && stat(entry.path().c_str(), &s) == 0 &&
            s.st_size > 0) {
            return true;
        }
    }
    return false;
}

TEST(CliRender, AnInterruptedRenderLeavesNothingBehind) {
    TempFolder folder;
    // Long enough, in blocks of one frame, to be interrupted half way on any machine.
    {
        // Ten one-minute mono writes at 44100 Hz; rendered one frame per block, this takes long
        // enough to catch the render midway.
        host::AudioWriter writer(folder / "in.wav",
                                 host::outputFormatFor("in.wav", std::string("pcm16")), 44100, 1);
        const Channels minute = music(1, 44100 * 60);
        for (int k = 0; k < 10; ++k) {
            writer.write(std::vector<std::span<const float>>(minute.begin(), minute.end()));
        }
        writer.commit();
    }
    // An existing output that must survive every interruption unchanged.
    std::ofstream(folder / "out.wav") << "precious";
    const rlimit noCore{0, 0}; // SIGQUIT's default action dumps core where orvane runs
    // The limit is set in this process and inherited by every child spawned below.
    setrlimit(RLIMIT_CORE, &noCore);
    // Ctrl-C, kill, Ctrl-\ and a kill no process can catch.
    for (int signal : {SIGINT, SIGTERM, SIGQUIT, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t pid = spawnOrvane({"render", "OrvaneOne", (folder / "in.wav").string(),
                                       (folder / "out.wav").string(), "--block", "1"});
        int status = 0;
        bool running = true;
        // The loop polls every 10 ms until the output has bytes; waitpid with WNOHANG returns 0
        // while the child runs and reaps it once it has exited, which also ends the loop.
        while (running && !renderUnderWay(pid, folder)) {
            running = waitpid(pid, &status, WNOHANG) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(running) << "the render ended before it could be interrupted";
        kill(pid, signal);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Even for the catchable signals, orvane must end by that signal rather than by exit code.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // Only in.wav and out.wav may remain; SIGKILL runs no handler, so nothing named may exist
        // while the render writes.
        EXPECT_EQ(folder.entries(), 2u) << "the temporary file is left behind";
        EXPECT_EQ(slurp(folder / "out.wav"), "precious");
    }
}

TEST(CliRender, AReplacedOutputKeepsItsModeAndALinkItsPlace) {
    TempFolder folder;
    writeWav(folder / "in.wav", music(2, 3000));
    std::filesystem::create_directory(folder / "real");
    std::ofstream(folder / "real" / "kept.wav") << "old";
    chmod((folder / "real" / "kept.wav").c_str(), 0600);
    std::filesystem::create_symlink("real/kept.wav", folder / "link.wav");
    std::filesystem::create_symlink(folder / "real" / "new.wav", folder / "dangling.wav");
    // Reading the umask means setting it, so it is restored at once.
    const mode_t mask = umask(0);
    umask(mask);
    const struct {
        const char* output;
        const char* written; // where the audio lands
        mode_t mode;
    } cases[] = {
        {"link.wav", "real/kept.wav", 0600},
        {"real/kept.wav", "real/kept.wav", 0600},
        {"dangling.wav", "real/new.wav", 0666 & ~mask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const auto result = orvane(
            {"render", "OrvaneOne", (folder / "in.wav").string(), (folder / c.output).string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        struct stat s {};
        ASSERT_EQ(stat((folder / c.written).c_str(), &s), 0);
        EXPECT_EQ(s.st_mode & 07777, c.mode);
        // 3000 input frames plus the 5292-frame tail.
        EXPECT_EQ(readWav(folder / c.written)[0].size(), 3000u + 5292u);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.wav"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.wav"));
    // Only kept.wav and new.wav: no temporary file remains beside the real outputs.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "real"), {}), 2);
}

TEST(CliBatch, EachFileRendersAsItsOwnRenderDoesAndAFailureSparesTheOthers) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "in");
    const std::vector<std::string> good{"a.wav", "b.flac", "c.aiff", "d.wav", "e.wav"};
    for (std::size_t k = 0; k < good.size(); ++k) {
        // Even k gives stereo and odd gives mono, with lengths from 20000 up to 32000 frames in
        // steps of 3000.
        writeWav(folder / "in" / good[k], music(k % 2 == 0 ? 2 : 1, 20000 + 3000 * k));
    }
    std::ofstream(folder / "in" / "broken.wav") << "not audio";
    std::vector<std::string> words{"render", "OrvaneThree"};
    // broken.wav sits third, so the files after it must still render once it has failed.
    for (const char* name : {"a.wav", "b.flac", "broken.wav", "c.aiff", "d.wav", "e.wav"}) {
        words.push_back((folder / "in" / name).string());
    }
    const std::vector<std::string> options{
        "--set", "Drive=30", "--out-dir", (folder / "out").string(), "--jobs", "3"};
    words.insert(words.end(), options.begin(), options.end());
    const auto result = orvane(words);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("broken.wav: Cannot read"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("1 of 6 files failed"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "broken.wav"));
    for (const std::string& name : good) {
        SCOPED_TRACE(name);
        // Each file rendered alone is the reference its batch output must equal.
        const auto one = orvane({"render", "OrvaneThree", (folder / "in" / name).string(),
                                 (folder / name).string(), "--set", "Drive=30"});
        ASSERT_EQ(one.exitCode, 0) << one.err;
        EXPECT_EQ(readWav(folder / "out" / name), readWav(folder / name));
        EXPECT_NE(result.out.find("Wrote " + (folder / "out" / name).string()), std::string::npos);
    }
}

TEST(CliBatch, PipesAmongTheInputsAreReadAndOneNobodyWritesToFailsAlone) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "in");
    writeWav(folder / "in" / "a.wav", music(2, 20000));
    writeWav(folder / "b-source.wav", music(1, 30000));
    const PipeWriter writer(folder / "in" / "b.wav", slurp(folder / "b-source.wav"));
    // A pipe with no writer: opening it for reading blocks, so orvane must give up on its own.
    ASSERT_EQ(mkfifo((folder / "in" / "c.wav").c_str(), 0600), 0);
    // Bounded from outside, so that a batch that would wait for ever fails here instead.
    const auto result =
        orvane({"render", "OrvaneThree", (folder / "in" / "a.wav").string(),
                (folder / "in" / "b.wav").string(), (folder / "in" / "c.wav").string(), "--out-dir",
                (folder / "out").string(), "--jobs", "2"},
               "timeout 60 ");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("c.wav' gave nothing for 10 seconds"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("1 of 3 files failed"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "c.wav"));
    // b.wav's pipe could be read only once, so its reference is rendered from the bytes that fed
    // it.
    for (const auto& [name, source] : {std::pair{"a.wav", "in/a.wav"}, {"b.wav", "b-source.wav"}}) {
        SCOPED_TRACE(name);
        const auto one =
            orvane({"render", "OrvaneThree", (folder / source).string(), (folder / name).string()});
        ASSERT_EQ(one.exitCode, 0) << one.err;
        EXPECT_EQ(readWav(folder / "out" / name), readWav(folder / name));
    }
}

TEST(CliBatch, AnOutputThatWouldReplaceAnInputIsRefused) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "other");
    writeWav(folder / "a.wav", music(1, 1000));
    writeWav(folder / "other" / "a.wav", music(1, 1000));
    const struct {
        std::vector<std::string> inputs;
        std::string outDir;
        const char* says;
    } cases[] = {
        {{"a.wav"}, ".", "would overwrite the input"},
        {{"other/a.wav"}, "other/../other", "would overwrite the input"},
        {{"a.wav", "other/a.wav"}, "out", "would both be written to"},
        {{"-"}, "out", "Standard input cannot be one of the inputs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outDir);
        std::vector<std::string> words{"render", "OrvaneOne"};
        for (const std::string& input : c.inputs) {
            // '-' is passed bare, since folder / "-" would name a file rather than standard input.
            words.push_back(input == "-" ? input : (folder / input).string());
        }
        words.push_back("--out-dir");
        words.push_back((folder / c.outDir).string());
        const auto before = slurp(folder / "a.wav");
        const auto result = orvane(words);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // Each refusal must come before any writing: the input is unchanged and out is never
        // created.
        EXPECT_EQ(slurp(folder / "a.wav"), before);
        EXPECT_FALSE(std::filesystem::exists(folder / "out"));
    }
}

} // namespace
} // namespace orvane::test
