// UTF-8 to and from the UTF-16 of VST 3's strings, well-formed and not, and into the fixed arrays
// the ABI's structs hold.

#include "vst3/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvane::vst3text::copyUtf16;
using orvane::vst3text::utf16FromUtf8;
using orvane::vst3text::utf8FromUtf16;

struct Both {
    const char* utf8;
    std::u16string utf16;
};

// Each way round gives the other.
const Both wellFormed[] = {
    {"", u""},
    {"Drive", u"Drive"},
    {"\xC3\xA9", u"\u00E9"},             // two bytes
    {"\xE2\x82\xAC 1", u"\u20AC 1"},     // three
    {"\xF0\x9D\x84\x9E", u"\U0001D11E"}, // four, a surrogate pair
    {"\xEF\xBF\xBF", u"\uFFFF"},         // the top of the basic plane
    {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"}, // the last code point
    {"dB \xC2\xB1\xE2\x88\x9E", u"dB \u00B1\u221E"},
};

TEST(Vst3Utf16, WellFormedTextGoesBothWays) {
    for (const auto& text : wellFormed) {
        EXPECT_EQ(utf16FromUtf8(text.utf8), text.utf16) << text.utf8;
        EXPECT_EQ(utf8FromUtf16(text.utf16), text.utf8) << text.utf8;
    }
}

struct Malformed {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

const Malformed malformedUtf8[] = {
    {"stray continuation", "a\x80z", u"a\uFFFDz"},
    {"cut off at the end", "a\xE2\x82", u"a\uFFFD"},
    {"cut off by an ASCII byte", "\xE2\x82z", u"\uFFFDz"},
    {"overlong", "\xC0\xAF", u"\uFFFD"},
    {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
    {"above the last code point", "\xF4\x90\x80\x80", u"\uFFFD"},
    {"invalid lead",
     "\xFF"
     "a",
     u"\uFFFDa"},
};

TEST(Vst3Utf16, MalformedUtf8BecomesReplacementCharacters) {
    for (const auto& text : malformedUtf8) {
        EXPECT_EQ(utf16FromUtf8(text.utf8), text.utf16) << text.what;
    }
}

TEST(Vst3Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    const std::u16string loneHigh{u'a', char16_t(0xD834), u'b'};
    const std::u16string loneLow{char16_t(0xDD1E), u'b'};
    const std::u16string highAtEnd{u'a', char16_t(0xD834)};
    EXPECT_EQ(utf8FromUtf16(loneHigh), "a\xEF\xBF\xBD"
                                       "b");
    EXPECT_EQ(utf8FromUtf16(loneLow), "\xEF\xBF\xBD"
                                      "b");
    EXPECT_EQ(utf8FromUtf16(highAtEnd), "a\xEF\xBF\xBD");
}

TEST(Vst3Utf16, FixedArraysAreCutToFitWithTheirNull) {
    char16_t four[4];
    copyUtf16(four, "Tilt");
    EXPECT_EQ(std::u16string(four), u"Til");
    copyUtf16(four, "ab");
    EXPECT_EQ(std::u16string(four), u"ab");
    // A pair that would not fit whole is left out rather than split.
    copyUtf16(four, "ab\xF0\x9D\x84\x9E");
    EXPECT_EQ(std::u16string(four), u"ab");
    copyUtf16(four, "a\xF0\x9D\x84\x9E");
    EXPECT_EQ(std::u16string(four), u"a\U0001D11E");
}

TEST(Vst3Utf16, FixedArraysAreReadToTheirNullOrTheirEnd) {
    const char16_t withNull[8] = u"Gain";
    EXPECT_EQ(utf8FromUtf16(withNull), "Gain");
    const char16_t full[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(utf8FromUtf16(full), "abc");
}

} // namespace
