#pragma once

#include <charconv>
#include <cmath>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Numbers as text, written and read the same whatever locale the process is in: hosts (and the
// GTK window of `orvane editor`) set the user's locale for the whole process, and a state, a
// value text, an automation file or a picture written under a decimal comma must still read
// back everywhere. Every number the product writes or reads as text goes through here; the
// standard library's to_chars and from_chars never look at the locale.
namespace numbertext {

// printf's "%.*f" (with "+" when `plus`) as the C locale writes it.
inline std::string fixed(double v, int decimals, bool plus = false) {
    char text[352];
    char* first = text;
    if (plus && !std::signbit(v)) {
        *first++ = '+';
    }
    const auto end =
        std::to_chars(first, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

// printf's "%.*g" as the C locale writes it: `digits` 9 reads back to the same float, 17 to
// the same double.
inline std::string general(double v, int digits) {
    char text[40];
    const auto end =
        std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits).ptr;
    return std::string(text, end);
}

// The shortest text that reads back as the same float.
inline std::string shortest(float v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// The number at the start of [first, last): an optional sign, then a decimal number as strtod
// reads one in the C locale (no hexadecimal). Where it ends, or nullptr if none starts there.
inline const char* readPrefix(const char* first, const char* last, double& value) {
    const char* digits = first;
    if (digits != last && (*digits == '+' || *digits == '-')) {
        ++digits;
    }
    if (digits != last && (*digits == '+' || *digits == '-')) {
        return nullptr;
    }
    const auto [end, error] = std::from_chars(digits, last, value);
    if (error != std::errc()) {
        return nullptr;
    }
    if (first != digits && *first == '-') {
        value = -value;
    }
    return end;
}

// The number a whole text is, and nothing else.
inline std::optional<double> read(std::string_view text) {
    double value = 0;
    const char* end = readPrefix(text.data(), text.data() + text.size(), value);
    if (end == nullptr || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The C locale on this thread for as long as it lives, for a library that writes or reads
// numbers with the process's locale and cannot be told otherwise.
class CLocale {
public:
    CLocale() : previous_(c() != locale_t(0) ? uselocale(c()) : locale_t(0)) {}
    ~CLocale() {
        if (previous_ != locale_t(0)) {
            uselocale(previous_);
        }
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t c() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return locale;
    }
    locale_t previous_;
};

} // namespace numbertext
