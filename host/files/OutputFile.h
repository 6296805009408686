#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::host {

// Every output of the command line, written whole or not at all. A file is written into an
// unnamed temporary file in its folder and only on commit linked in beside it and renamed over
// it: until then it has no name, so however the process ends nothing is left behind. A
// replaced file keeps its mode, and an output that is a symbolic link has its target replaced.
// Standard output ("-"), a pipe or a device is written into as a stream: the whole file is kept
// in a temporary file and sent on commit, so a reader never gets part of one.
class OutputFile {
public:
    // Throws Failure, naming the output, when it is a folder or cannot be written there.
    explicit OutputFile(const std::filesystem::path& destination);
    ~OutputFile(); // without commit nothing is written
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The temporary file, open for reading and writing; it seeks.
    int descriptor() const { return fd; }
    // "standard output" or the quoted path, for messages.
    std::string name() const;

    // Appends to the temporary file; Failure, naming the output, when it cannot take them.
    void write(std::string_view bytes);
    // Puts the whole file in place or sends it to the stream; Failure, naming the output, when
    // that fails, and then nothing is left of the file.
    void commit();

private:
    [[noreturn]] void fail(const std::string& reason);
    void discard();
    std::filesystem::path linkedBeside() const;

    std::filesystem::path given;
    std::filesystem::path destination; // the file replaced: a link's target
    int fd = -1;
    int stream = -1;                 // where a stream's bytes go
    std::filesystem::path temporary; // a named temporary, where the folder takes no unnamed one
    int slot = -1;                   // in the list the signal handler removes
};

} // namespace orvane::host
