#pragma once

// Text between our UTF-8 and the UTF-16 of VST 3's strings. Malformed input (a stray
// continuation byte, an overlong or cut-off sequence, a lone surrogate) becomes U+FFFD rather
// than being passed on.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace orvane::vst3text {

inline constexpr char32_t replacement = 0xFFFD;

namespace detail {

// The code point starting at text[at], moving `at` past it.
inline char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    // The lead byte's marker bits, how many continuation bytes follow, and the least code point
    // that needs that many (anything less is an overlong form).
    struct Form {
        unsigned char mask, marker;
        std::size_t length;
        char32_t least;
    };
    static constexpr Form forms[] = {
        {0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};
    const Form* form = std::find_if(std::begin(forms), std::end(forms),
                                    [lead](const Form& f) { return (lead & f.mask) == f.marker; });
    if (form == std::end(forms)) {
        return replacement;
    }
    const std::size_t length = form->length;
    const char32_t least = form->least;
    char32_t point = lead & static_cast<unsigned char>(~form->mask);
    for (std::size_t i = 0; i < length; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return replacement; // the byte that ended the sequence starts the next one
        }
        point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < least || point > 0x10FFFF || surrogate ? replacement : point;
}

inline void appendUtf8(std::string& out, char32_t point) {
    const auto byte = [&out](char32_t bits) {
        out.push_back(static_cast<char>(bits));
    };
    if (point < 0x80) {
        byte(point);
    } else if (point < 0x800) {
        byte(0xC0 | (point >> 6));
        byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        byte(0xE0 | (point >> 12));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    } else {
        byte(0xF0 | (point >> 18));
        byte(0x80 | ((point >> 12) & 0x3F));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    }
}

} // namespace detail

inline std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t point = detail::nextCodePoint(text, at);
        if (point < 0x10000) {
            out.push_back(static_cast<char16_t>(point));
        } else {
            const char32_t above = point - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (above >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
        }
    }
    return out;
}

inline std::string utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t unit = text[at];
        char32_t point = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            point = 0x10000 + ((unit - 0xD800) << 10) + (text[++at] - 0xDC00u);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            point = replacement;
        }
        detail::appendUtf8(out, point);
    }
    return out;
}

// The text up to its first null, or the whole array when it has none, as a host may fill one.
template <std::size_t size>
std::string utf8FromUtf16(const char16_t (&text)[size]) {
    const char16_t* end = std::find(text, text + size, u'\0');
    return utf8FromUtf16(std::u16string_view(text, static_cast<std::size_t>(end - text)));
}

// Into a fixed array such as String128: cut to fit with its null, never between the two halves
// of a surrogate pair.
template <std::size_t size>
void copyUtf16(char16_t (&out)[size], std::string_view utf8) {
    static_assert(size > 0);
    const std::u16string text = utf16FromUtf8(utf8);
    std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    if (length > 0 && length < text.size() && text[length - 1] >= 0xD800 &&
        text[length - 1] <= 0xDBFF) {
        --length;
    }
    text.copy(out, length);
    out[length] = u'\0';
}

} // namespace orvane::vst3text
