/*
 * Gives each test its own uniquely named folder under the system temporary directory, made with
 * mkdtemp and deleted with its whole tree on destruction. Copying is disabled, so two objects
 * never remove the same folder.
 */
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace orvane::test {

// A fresh folder for one test, removed with everything in it afterwards.
struct TempFolder {
    std::filesystem::path path;

    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
        path = mkdtemp(name.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    // Counts only the folder's direct children, not what lies inside subfolders.
    std::size_t entries() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path)) {
            ++n;
        }
        return n;
    }
};

} // namespace orvane::test
