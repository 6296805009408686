#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

// The decimal-comma locale the build makes for the tests (tests/support/CMakeLists.txt), as a
// German user's host sets it for the whole process.
namespace orvane::test {

inline constexpr const char* commaLocaleName = "de_DE.UTF-8";

// Shell text that runs a command under the comma locale.
inline std::string commaLocaleShell() {
    return std::string("LOCPATH='") + ORVANE_COMMA_LOCALE_DIR + "' LC_ALL=" + commaLocaleName + " ";
}

// The process in the comma locale while it lives, as a Qt or GTK host puts it; the C locale
// again after.
class CommaLocale {
public:
    CommaLocale() {
        setenv("LOCPATH", ORVANE_COMMA_LOCALE_DIR, 1);
        active_ = std::setlocale(LC_ALL, commaLocaleName) != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the process writes numbers with a decimal comma now.
    bool active() const { return active_; }

private:
    bool active_ = false;
};

} // namespace orvane::test
