#include "Scratch.h"
#include "support/CommaLocale.h"
#include "support/HostileLists.h"

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

using platformtest::Ref;
using platformtest::text;

namespace {

CFNumberRef integer(SInt64 v) {
    return CFNumberCreate(nullptr, kCFNumberSInt64Type, &v);
}
CFNumberRef real(double v) {
    return CFNumberCreate(nullptr, kCFNumberFloat64Type, &v);
}

CFMutableDictionaryRef newDictionary() {
    return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                     &kCFTypeDictionaryValueCallBacks);
}

} // namespace

TEST(PropertyValues, RetainAndReleaseCountReferences) {
    CFStringRef s = CFStringCreateWithCString(nullptr, "gain", kCFStringEncodingUTF8);
    EXPECT_EQ(CFGetRetainCount(s), 1);
    CFRetain(s);
    EXPECT_EQ(CFGetRetainCount(s), 2);
    CFRelease(s);
    EXPECT_EQ(CFGetRetainCount(s), 1);
    CFRelease(s);
}

TEST(PropertyValues, ContainersRetainWhatTheyHold) {
    Ref<CFStringRef> value(CFStringCreateWithCString(nullptr, "v", kCFStringEncodingUTF8));
    {
        Ref dict(newDictionary());
        CFDictionarySetValue(dict.get(), CFSTR("k"), value.get());
        EXPECT_EQ(CFGetRetainCount(value.get()), 2);
        Ref array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(array.get(), value.get());
        EXPECT_EQ(CFGetRetainCount(value.get()), 3);
        CFDictionaryRemoveValue(dict.get(), CFSTR("k"));
        EXPECT_EQ(CFGetRetainCount(value.get()), 2);
    }
    EXPECT_EQ(CFGetRetainCount(value.get()), 1);
}

TEST(PropertyValues, ArrayWithoutCallbacksHoldsPlainPointers) {
    static const int records[2] = {7, 9};
    Ref array(CFArrayCreateMutable(nullptr, 0, nullptr));
    CFArrayAppendValue(array.get(), &records[0]);
    CFArrayAppendValue(array.get(), &records[1]);
    ASSERT_EQ(CFArrayGetCount(array.get()), 2);
    EXPECT_EQ(CFArrayGetValueAtIndex(array.get(), 1), &records[1]);
    EXPECT_EQ(CFArrayGetValueAtIndex(array.get(), 2), nullptr);
    EXPECT_FALSE(CFPropertyListIsValid(array.get(), kCFPropertyListXMLFormat_v1_0));
}

TEST(PropertyValues, DictionaryKeysAreComparedByText) {
    Ref dict(newDictionary());
    Ref one(integer(1));
    Ref<CFStringRef> key(CFStringCreateWithCString(nullptr, "name", kCFStringEncodingUTF8));
    CFDictionarySetValue(dict.get(), key.get(), one.get());
    EXPECT_EQ(CFDictionaryGetValue(dict.get(), CFSTR("name")), one.get());
    EXPECT_TRUE(CFDictionaryContainsKey(dict.get(), CFSTR("name")));
    EXPECT_EQ(CFDictionaryGetValue(dict.get(), CFSTR("other")), nullptr);
    EXPECT_EQ(CFDictionaryGetValue(dict.get(), one.get()), nullptr); // not a string key

    Ref two(integer(2));
    CFDictionaryAddValue(dict.get(), CFSTR("name"), two.get()); // does not replace
    EXPECT_EQ(CFDictionaryGetValue(dict.get(), CFSTR("name")), one.get());
    CFDictionarySetValue(dict.get(), CFSTR("name"), two.get());
    EXPECT_EQ(CFDictionaryGetValue(dict.get(), CFSTR("name")), two.get());
    EXPECT_EQ(CFDictionaryGetCount(dict.get()), 1);
}

TEST(PropertyValues, StringLengthCountsUtf16Units) {
    // "é" is one unit, U+1D11E (musical G clef) two.
    Ref<CFStringRef> s(
        CFStringCreateWithCString(nullptr, "a\xC3\xA9\xF0\x9D\x84\x9E", kCFStringEncodingUTF8));
    ASSERT_TRUE(s);
    EXPECT_EQ(CFStringGetLength(s.get()), 4);
    char buffer[8];
    EXPECT_TRUE(CFStringGetCString(s.get(), buffer, sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, "a\xC3\xA9\xF0\x9D\x84\x9E");
    EXPECT_FALSE(CFStringGetCString(s.get(), buffer, 7, kCFStringEncodingUTF8));
    EXPECT_FALSE(CFStringGetCString(s.get(), buffer, sizeof buffer, kCFStringEncodingASCII));
}

TEST(PropertyValues, InvalidUtf8MakesNoString) {
    EXPECT_EQ(CFStringCreateWithCString(nullptr, "\xC3", kCFStringEncodingUTF8), nullptr);
    EXPECT_EQ(CFStringCreateWithCString(nullptr, "\xC0\x80", kCFStringEncodingUTF8), nullptr);
    EXPECT_EQ(CFStringCreateWithCString(nullptr, "\xC3\xA9", kCFStringEncodingASCII), nullptr);
}

TEST(PropertyValues, ConstantStringsAreShared) {
    EXPECT_EQ(CFSTR("subtype"), CFSTR("subtype"));
    EXPECT_TRUE(CFEqual(
        CFSTR("subtype"),
        Ref<CFStringRef>(CFStringCreateWithCString(nullptr, "subtype", kCFStringEncodingUTF8))
            .get()));
    CFRelease(CFSTR("subtype")); // constants ignore release
    EXPECT_EQ(CFStringGetLength(CFSTR("subtype")), 7);
}

TEST(PropertyValues, NumbersSayWhetherTheyReadAsDoubleWithoutLoss) {
    double d = 0;
    Ref small(integer(1635083896));
    EXPECT_TRUE(CFNumberGetValue(small.get(), kCFNumberDoubleType, &d));
    EXPECT_EQ(d, 1635083896.0);
    EXPECT_FALSE(CFNumberIsFloatType(small.get()));

    Ref huge(integer((SInt64{1} << 53) + 1));
    EXPECT_FALSE(CFNumberGetValue(huge.get(), kCFNumberDoubleType, &d));
    Ref top(integer(std::numeric_limits<SInt64>::max()));
    EXPECT_FALSE(CFNumberGetValue(top.get(), kCFNumberDoubleType, &d));

    Ref half(real(0.5));
    EXPECT_TRUE(CFNumberIsFloatType(half.get()));
    EXPECT_TRUE(CFNumberGetValue(half.get(), kCFNumberDoubleType, &d));
    SInt32 i = 0;
    EXPECT_FALSE(CFNumberGetValue(half.get(), kCFNumberSInt32Type, &i));
    Ref whole(real(64.0));
    EXPECT_TRUE(CFNumberGetValue(whole.get(), kCFNumberSInt32Type, &i));
    EXPECT_EQ(i, 64);
    Ref nan(real(std::nan("")));
    EXPECT_TRUE(CFNumberGetValue(nan.get(), kCFNumberDoubleType, &d));
    EXPECT_TRUE(std::isnan(d));
    EXPECT_FALSE(CFNumberGetValue(nan.get(), kCFNumberSInt32Type, &i));

    float f = 0;
    Ref tenth(real(0.1));
    EXPECT_FALSE(CFNumberGetValue(tenth.get(), kCFNumberFloat32Type, &f));
    EXPECT_EQ(f, 0.1f);
    const float exact = 0.25f;
    Ref single(CFNumberCreate(nullptr, kCFNumberFloat32Type, &exact));
    EXPECT_TRUE(CFNumberGetValue(single.get(), kCFNumberFloat32Type, &f));
    EXPECT_EQ(f, 0.25f);
    SInt64 big = SInt64{1} << 40;
    Ref wide(integer(big));
    EXPECT_FALSE(CFNumberGetValue(wide.get(), kCFNumberSInt32Type, &i));
}

TEST(PropertyValues, BooleansAndData) {
    EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
    EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
    EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
    const UInt8 bytes[] = {0, 1, 2, 255};
    Ref<CFDataRef> data(CFDataCreate(nullptr, bytes, 4));
    EXPECT_EQ(CFDataGetLength(data.get()), 4);
    EXPECT_EQ(std::memcmp(CFDataGetBytePtr(data.get()), bytes, 4), 0);
}

TEST(PropertyValues, FileURLs) {
    Ref url(CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp/a b"), kCFURLPOSIXPathStyle, true));
    EXPECT_EQ(text(CFURLGetString(url.get())), "file:///tmp/a%20b/");
    Ref<CFStringRef> path(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
    EXPECT_EQ(text(path.get()), "/tmp/a b");
    Ref child(CFURLCreateCopyAppendingPathComponent(nullptr, url.get(), CFSTR("x.png"), false));
    UInt8 buffer[64];
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(child.get(), true, buffer, sizeof buffer));
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "/tmp/a b/x.png");
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(child.get(), true, buffer, 5));
}

namespace {

CFDictionaryRef sampleTree() {
    CFMutableDictionaryRef root = newDictionary();
    Ref version(integer(0));
    Ref negative(integer(-7));
    Ref quality(real(64.5));
    Ref<CFStringRef> name(
        CFStringCreateWithCString(nullptr, "Clean \xC3\xA9 <&>", kCFStringEncodingUTF8));
    const UInt8 blob[] = {0, 0, 0, 0, 0x3F, 0x80, 0, 0};
    Ref<CFDataRef> data(CFDataCreate(nullptr, blob, sizeof blob));
    Ref list(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(list.get(), kCFBooleanTrue);
    CFArrayAppendValue(list.get(), name.get());
    Ref inner(newDictionary());
    CFDictionarySetValue(inner.get(), CFSTR("0"), name.get());
    CFDictionarySetValue(root, CFSTR("version"), version.get());
    CFDictionarySetValue(root, CFSTR("negative"), negative.get());
    CFDictionarySetValue(root, CFSTR("quality"), quality.get());
    CFDictionarySetValue(root, CFSTR("name"), name.get());
    CFDictionarySetValue(root, CFSTR("data"), data.get());
    CFDictionarySetValue(root, CFSTR("list"), list.get());
    CFDictionarySetValue(root, CFSTR("inner"), inner.get());
    CFDictionarySetValue(root, CFSTR("off"), kCFBooleanFalse);
    return root;
}

} // namespace

class PropertyListFormats : public testing::TestWithParam<CFPropertyListFormat> {};

TEST_P(PropertyListFormats, RoundTripKeepsEveryValue) {
    Ref<CFDictionaryRef> tree(sampleTree());
    Ref<CFErrorRef> error;
    Ref<CFDataRef> bytes(CFPropertyListCreateData(nullptr, tree.get(), GetParam(), 0, error.out()));
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(error);
    CFPropertyListFormat format = 0;
    Ref back(CFPropertyListCreateWithData(nullptr, bytes.get(), 0, &format, error.out()));
    ASSERT_TRUE(back);
    EXPECT_EQ(format, GetParam());
    EXPECT_TRUE(CFEqual(back.get(), tree.get()));
    auto* dict = static_cast<CFDictionaryRef>(back.get());
    EXPECT_TRUE(CFNumberIsFloatType(
        static_cast<CFNumberRef>(CFDictionaryGetValue(dict, CFSTR("quality")))));
    EXPECT_FALSE(CFNumberIsFloatType(
        static_cast<CFNumberRef>(CFDictionaryGetValue(dict, CFSTR("version")))));
}

INSTANTIATE_TEST_SUITE_P(XmlAndBinary, PropertyListFormats,
                         testing::Values(kCFPropertyListXMLFormat_v1_0,
                                         kCFPropertyListBinaryFormat_v1_0));

TEST(PropertyLists, XmlIsTheUsualPlistDocument) {
    Ref<CFDictionaryRef> tree(sampleTree());
    Ref<CFDataRef> bytes(
        CFPropertyListCreateData(nullptr, tree.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    const std::string xml(reinterpret_cast<const char*>(CFDataGetBytePtr(bytes.get())),
                          static_cast<std::size_t>(CFDataGetLength(bytes.get())));
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(xml.find("<integer>-7</integer>"), std::string::npos);
    EXPECT_NE(xml.find("&lt;&amp;&gt;"), std::string::npos);
}

// libplist writes and reads a <real> with the process's locale; a host's decimal comma must
// neither change the document nor what it reads back, and stays the host's after the call.
TEST(PropertyLists, XmlRealsAreTheSameUnderACommaLocale) {
    const orvane::test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << "no comma locale to test under";
    Ref<CFDictionaryRef> tree(sampleTree());
    Ref<CFDataRef> bytes(
        CFPropertyListCreateData(nullptr, tree.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    ASSERT_TRUE(bytes);
    const std::string xml(reinterpret_cast<const char*>(CFDataGetBytePtr(bytes.get())),
                          static_cast<std::size_t>(CFDataGetLength(bytes.get())));
    EXPECT_NE(xml.find("<real>64.5</real>"), std::string::npos) << xml;
    Ref back(CFPropertyListCreateWithData(nullptr, bytes.get(), 0, nullptr, nullptr));
    ASSERT_TRUE(back);
    EXPECT_TRUE(CFEqual(back.get(), tree.get()));
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST(PropertyLists, DamagedInputGivesAnError) {
    const char* samples[] = {"<plist><dict><key>x</key>", "garbage", "bplist00\x01\x02"};
    for (const char* sample : samples) {
        Ref<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(sample),
                                         static_cast<CFIndex>(std::strlen(sample))));
        Ref<CFErrorRef> error;
        EXPECT_EQ(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, error.out()),
                  nullptr)
            << sample;
        ASSERT_TRUE(error);
        EXPECT_EQ(CFErrorGetCode(error.get()), kCFPropertyListReadCorruptError);
        Ref<CFStringRef> why(CFErrorCopyDescription(error.get()));
        EXPECT_FALSE(text(why.get()).empty());
    }
}

std::vector<UInt8> read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A binary property list of the given objects (one-byte references and offsets), whose offset
// table lists them in `order`; the top object is the first listed.
std::vector<UInt8> binaryList(const std::vector<std::vector<UInt8>>& objects,
                              const std::vector<std::size_t>& order) {
    std::vector<UInt8> bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<UInt8> offsets;
    for (const auto& object : objects) {
        offsets.push_back(UInt8(bytes.size()));
        bytes.insert(bytes.end(), object.begin(), object.end());
    }
    const auto table = UInt8(bytes.size());
    for (std::size_t k : order) {
        bytes.push_back(offsets[k]);
    }
    const UInt8 trailer[32] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, UInt8(order.size()),
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, table};
    bytes.insert(bytes.end(), trailer, trailer + 32);
    return bytes;
}

TEST(PropertyLists, BinaryKeysWithANulOrOverlappingObjectsAreRefused) {
    const std::vector<UInt8> dictionary{0xD1, 1, 2}; // key object 1, value object 2
    const std::vector<UInt8> five{0x10, 5};
    std::vector<UInt8> manyKeys{0xDF, 0x10, 40};
    manyKeys.insert(manyKeys.end(), 80, 1);
    const struct {
        const char* what;
        std::vector<UInt8> bytes;
        const char* says; // null when the list reads
    } cases[] = {
        {"plain key", binaryList({dictionary, {0x52, 'a', 'b'}, five}, {0, 1, 2}), nullptr},
        {"NUL inside a UTF-16 key", read(FUZZ_CORPUS "/preset/utf16-key-with-nul.aupreset"), "NUL"},
        {"NUL in a key", binaryList({dictionary, {0x53, 'a', 0, 'b'}, five}, {0, 1, 2}), "NUL"},
        {"one dictionary listed again and again",
         binaryList({manyKeys, {0x51, 'k'}}, std::vector<std::size_t>(20, 0)), "overlap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CFDataRef> data(CFDataCreate(nullptr, c.bytes.data(), CFIndex(c.bytes.size())));
        Ref<CFErrorRef> error;
        Ref list(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, error.out()));
        if (c.says == nullptr) {
            ASSERT_TRUE(list);
            const auto value =
                CFDictionaryGetValue(static_cast<CFDictionaryRef>(list.get()), CFSTR("ab"));
            EXPECT_TRUE(value != nullptr && CFEqual(value, Ref(integer(5)).get()));
            continue;
        }
        EXPECT_FALSE(list);
        ASSERT_TRUE(error);
        Ref<CFStringRef> why(CFErrorCopyDescription(error.get()));
        EXPECT_NE(text(why.get()).find(c.says), std::string::npos) << text(why.get());
    }
}

TEST(PropertyLists, NestingSharingAndSelfReferenceAreRefusedBeforeParsing) {
    using namespace orvane::test::hostile;
    std::string comment = "<!-- ";
    for (int k = 0; k < 600; ++k) {
        comment += "<array>";
    }
    comment += " -->";
    std::string flat = nested(0);
    std::string empties;
    for (int k = 0; k < 2000; ++k) {
        empties += k % 2 ? "<array/>" : "<dict />";
    }
    const struct {
        const char* what;
        std::string bytes;
        const char* says; // null when the list reads
    } cases[] = {
        {"XML, 512 deep", nested(512), nullptr},
        {"XML, 513 deep", nested(513), "the XML property list nests deeper than 512 levels"},
        {"XML, 200,000 deep", nested(200000), "nests deeper than 512"},
        {"XML, thousands of empty arrays side by side",
         flat.insert(flat.find("</plist>"), "<array>" + empties + "</array>"), nullptr},
        {"XML, tags inside a comment", nested(1).insert(nested(1).find("<array>"), comment),
         nullptr},
        {"binary, 512 deep", chain(511, 1), nullptr},
        {"binary, 513 deep", chain(512, 1),
         "the binary property list nests deeper than 512 levels"},
        {"binary, 100,000 deep", chain(100000, 1), "nests deeper than 512"},
        {"binary, an array shared 2^40 times", chain(41, 2), "would expand past"},
        {"binary, an array shared 2^16 times", chain(16, 2), nullptr},
        {"binary, an array holding itself", chain(1, 1, 0), "contains itself"},
        {"binary, a loop of three", chain(3, 1, 0), "contains itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(c.bytes.data()),
                                         CFIndex(c.bytes.size())));
        Ref<CFErrorRef> error;
        Ref list(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, error.out()));
        if (c.says == nullptr) {
            EXPECT_TRUE(list);
            EXPECT_FALSE(error);
            continue;
        }
        EXPECT_FALSE(list);
        ASSERT_TRUE(error);
        Ref<CFStringRef> why(CFErrorCopyDescription(error.get()));
        EXPECT_NE(text(why.get()).find(c.says), std::string::npos) << text(why.get());
    }
}

TEST(PropertyLists, UrlsAreNotPropertyListValues) {
    Ref dict(newDictionary());
    Ref url(CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp"), kCFURLPOSIXPathStyle, true));
    CFDictionarySetValue(dict.get(), CFSTR("where"), url.get());
    Ref<CFErrorRef> error;
    EXPECT_EQ(CFPropertyListCreateData(nullptr, dict.get(), kCFPropertyListXMLFormat_v1_0, 0,
                                       error.out()),
              nullptr);
    Ref<CFStringRef> why(CFErrorCopyDescription(error.get()));
    EXPECT_NE(text(why.get()).find("URL"), std::string::npos);
}

TEST(PropertyLists, FilesAreWrittenWholeAndReadBack) {
    platformtest::Scratch scratch;
    Ref url(platformtest::fileURL(scratch.path("state.aupreset")));
    Ref<CFDictionaryRef> tree(sampleTree());
    Ref<CFDataRef> bytes(
        CFPropertyListCreateData(nullptr, tree.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    SInt32 code = -1;
    ASSERT_TRUE(CFURLWriteDataAndPropertiesToResource(url.get(), bytes.get(), nullptr, &code));
    EXPECT_EQ(code, 0);
    Ref<CFDataRef> read;
    ASSERT_TRUE(CFURLCreateDataAndPropertiesFromResource(nullptr, url.get(), read.out(), nullptr,
                                                         nullptr, &code));
    EXPECT_TRUE(CFEqual(read.get(), bytes.get()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.root),
                            std::filesystem::directory_iterator()),
              1); // no temporary left beside it

    Ref missing(platformtest::fileURL(scratch.path("none/state.aupreset")));
    EXPECT_FALSE(CFURLWriteDataAndPropertiesToResource(missing.get(), bytes.get(), nullptr, &code));
    EXPECT_NE(code, 0);
    Ref<CFDataRef> none;
    EXPECT_FALSE(CFURLCreateDataAndPropertiesFromResource(nullptr, missing.get(), none.out(),
                                                          nullptr, nullptr, &code));
    EXPECT_EQ(code, ENOENT);
}
