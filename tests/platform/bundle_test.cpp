#include "Scratch.h"

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

using platformtest::Ref;
using platformtest::Scratch;
using platformtest::text;

namespace {

const char* info = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key><string>com.example.bundletest</string>
  <key>CFBundleExecutable</key><string>Thing</string>
</dict>
</plist>
)";

std::string path(CFURLRef url) {
    Ref<CFStringRef> p(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return text(p.get());
}

} // namespace

TEST(Bundles, ReadInfoPlistAndResources) {
    Scratch scratch;
    scratch.write("Thing.component/Contents/Info.plist", info);
    scratch.write("Thing.component/Contents/Resources/Panel.png", "png");
    Ref url(platformtest::fileURL(scratch.path("Thing.component"), true));
    Ref bundle(CFBundleCreate(nullptr, url.get()));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(text(CFBundleGetIdentifier(bundle.get())), "com.example.bundletest");

    Ref resource(CFBundleCopyResourceURL(bundle.get(), CFSTR("Panel"), CFSTR("png"), nullptr));
    ASSERT_TRUE(resource);
    EXPECT_EQ(path(resource.get()),
              scratch.path("Thing.component/Contents/Resources/Panel.png").string());
    EXPECT_FALSE(
        Ref(CFBundleCopyResourceURL(bundle.get(), CFSTR("Missing"), CFSTR("png"), nullptr)));

    Ref executable(CFBundleCopyExecutableURL(bundle.get()));
    EXPECT_EQ(path(executable.get()),
              scratch.path("Thing.component/Contents/" ORVANE_MACHINE "-linux/Thing.so").string());

    Ref again(CFBundleCreate(nullptr, url.get()));
    EXPECT_EQ(again.get(), bundle.get());
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("com.example.bundletest")), bundle.get());
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("com.example.none")), nullptr);
}

TEST(Bundles, MissingDirectoryOrInfoPlist) {
    Scratch scratch;
    Ref missing(platformtest::fileURL(scratch.path("None.component"), true));
    EXPECT_FALSE(Ref(CFBundleCreate(nullptr, missing.get())));

    scratch.write("Bare.component/Contents/Info.plist", "not a plist");
    Ref url(platformtest::fileURL(scratch.path("Bare.component"), true));
    Ref bundle(CFBundleCreate(nullptr, url.get()));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(CFBundleGetIdentifier(bundle.get()), nullptr);
    EXPECT_EQ(CFDictionaryGetCount(CFBundleGetInfoDictionary(bundle.get())), 0);
}
