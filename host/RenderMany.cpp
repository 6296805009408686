/*
 * Renders many inputs into one folder at once, sharing out the files among worker threads. All
 * output names are checked before anything is written, and the folder and the plug-in are checked
 * once before any render starts. Each worker takes the next free index from an atomic counter and
 * renders that file into its own string streams. It stores the result in the outcome slot for that
 * index and reports its progress into one SharedProgress. After all threads are joined, the
 * outcomes are printed in the order the inputs were given, whatever order they finished in.
 */
#include "RenderMany.h"

#include "Failure.h"
#include "Plugin.h"
#include "Progress.h"
#include "Words.h"
#include "files/AudioFile.h"
#include "numbers/NumberText.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace orvane::host {

namespace {

// A pipe or a device among the inputs is read by its own job as it comes. Nobody is at hand to
// feed it while the others render, so one that gives nothing for this long (a named pipe
// nobody writes to, a writer that hangs) fails alone instead of holding the batch for ever.
constexpr std::chrono::seconds streamPatience{10};

// One progress bar for every file: each counts the same, by the part of it rendered.
class SharedProgress {
public:
    // The bar's total is files × steps, and each worker has a running part of 0 to steps.
    SharedProgress(std::size_t files, unsigned workers)
        : bar(stderr, files * steps, true), parts(workers, 0) {}

    // Only the mutex guards the parts, so workers may report at any time. For example, 440,000
    // done of 880,000 expected gives 500 of 1000 steps, and an expected total of zero counts as
    // finished.
    void report(unsigned worker, std::uint64_t done, std::uint64_t expected) {
        std::lock_guard lock(mutex);
        parts[worker] = expected == 0 ? steps : done * steps / expected;
        show();
    }
    // The file's steps move from the worker's part into `completed`, so the file is not counted
    // twice when the worker takes its next file.
    void finished(unsigned worker) {
        std::lock_guard lock(mutex);
        parts[worker] = 0;
        completed += steps;
        show();
    }

private:
    static constexpr std::uint64_t steps = 1000;

    // For example, with 3 files, one done and two workers at 500 and 250, the sum is 1000 + 500 +
    // 250, giving 1750 of 3000.
    void show() {
        std::uint64_t sum = completed;
        for (const std::uint64_t part : parts) {
            sum += part;
        }
        bar.advance(sum);
    }

    std::mutex mutex;
    Progress bar;
    std::vector<std::uint64_t> parts;
    std::uint64_t completed = 0;
};

// The results of one file, filled only by the thread that took its index and read only after all
// threads have joined.
struct Outcome {
    std::string report;
    std::string notes;
    std::string failure;
};

} // namespace

// An output of "-" is named as standard output, not written as its path.
void reportRender(const std::filesystem::path& output, const RenderResult& result,
                  std::ostream& out) {
    out << "Wrote " << (isStandardStream(output) ? "standard output" : output.string()) << ": "
        << result.frames << " frames.\n";
    if (result.meters) {
        out << "Meters: level " << numbertext::fixed((*result.meters)[0], 1)
            << " VU, gain reduction " << numbertext::fixed((*result.meters)[1], 1) << " dB.\n";
    }
}

void renderMany(const RenderRequest& request, const std::vector<std::filesystem::path>& inputs,
                const std::filesystem::path& folder, unsigned jobs, std::ostream& out,
                std::ostream& notes) {
    // Every check runs before the folder is made, so a refused batch writes nothing.
    std::vector<std::filesystem::path> outputs;
    std::map<std::string, std::filesystem::path> taken;
    std::error_code error;
    for (const std::filesystem::path& input : inputs) {
        if (isStandardStream(input)) {
            throw Failure("Standard input cannot be one of the inputs of --out-dir.");
        }
        const std::filesystem::path output = folder / input.filename();
        // If the output does not yet exist, equivalent returns false and leaves `error` set, so
        // only an existing file that is the input itself is refused.
        if (std::filesystem::equivalent(input, output, error)) {
            throw Failure("--out-dir " + quoted(folder) + " would overwrite the input " +
                          quoted(input) + ": write into another folder.");
        }
        // Keyed by the bare file name, so a/x.wav and b/x.wav clash, because both would become
        // folder/x.wav.
        if (const auto [at, fresh] = taken.emplace(input.filename().string(), input); !fresh) {
            throw Failure(quoted(at->second) + " and " + quoted(input) +
                          " would both be written to " + quoted(output) + ".");
        }
        outputs.push_back(output);
    }
    if (!std::filesystem::is_directory(folder, error) &&
        !std::filesystem::create_directories(folder, error)) {
        throw Failure("Cannot make the folder " + quoted(folder) + ": " + error.message() + ".");
    }
    findComponent(request.plugin); // a plug-in that is not there fails once, not once a file

    // For example, jobs 0 gives 1 worker, and jobs 8 with 3 inputs gives 3.
    const unsigned workers = unsigned(std::clamp<std::size_t>(jobs, 1, inputs.size()));
    std::vector<Outcome> outcomes(inputs.size());
    {
        SharedProgress progress(inputs.size(), workers);
        std::atomic<std::size_t> next = 0;
        const auto work = [&](unsigned worker) {
            // next++ is atomic, so each index goes to exactly one worker, and a worker stops as
            // soon as the index passes the end.
            for (std::size_t k; (k = next++) < inputs.size();) {
                RenderRequest one = request;
                one.input = inputs[k];
                // Every batch file gets the stream time limit, because no one can feed a stream
                // while the others render.
                one.patience = streamPatience;
                one.output = outputs[k];
                std::ostringstream fileNotes;
                std::ostringstream fileReport;
                try {
                    const RenderResult result =
                        render(one, fileNotes, [&](std::uint64_t done, std::uint64_t expected) {
                            progress.report(worker, done, expected);
                        });
                    reportRender(one.output, result, fileReport);
                } catch (const std::exception& failure) {
                    outcomes[k].failure = failure.what();
                }
                outcomes[k].report = fileReport.str();
                outcomes[k].notes = fileNotes.str();
                progress.finished(worker);
            }
        };
        // Declared after `progress`, so the jthreads are destroyed, and therefore joined, before
        // the bar is.
        std::vector<std::jthread> threads;
        for (unsigned w = 1; w < workers; ++w) {
            threads.emplace_back(work, w);
        }
        // The calling thread does the work of worker 0.
        work(0);
    } // the threads are joined, then the bar is cleared
    std::size_t failed = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        out << outcomes[k].report;
        std::istringstream lines(outcomes[k].notes);
        for (std::string line; std::getline(lines, line);) {
            // Each line of a file's notes is prefixed with its input path, so notes from different
            // files can be told apart.
            notes << inputs[k].string() << ": " << line << "\n";
        }
        if (!outcomes[k].failure.empty()) {
            ++failed;
            notes << "orvane: " << inputs[k].string() << ": " << outcomes[k].failure << "\n";
        }
    }
    if (failed > 0) {
        throw Failure(std::to_string(failed) + " of " + std::to_string(inputs.size()) +
                      " files failed; the others were written.");
    }
}

} // namespace orvane::host
