// Loading bundles: each keeps its own statics and exports only its factory; a missing, broken or
// mismatched bundle gives a status and a sentence, never a crash.

#include "Host.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

using namespace platformtest;

namespace {

UInt32 liveInstances(AudioUnit unit) {
    UInt32 count = 0;
    EXPECT_EQ(getProperty(unit, instanceCountProperty, kAudioUnitScope_Global, 0, count), noErr);
    return count;
}

std::string infoPlist(const std::string& executable, const std::string& subtype,
                      const std::string& factory) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>com.orvane.tests.)" +
           subtype + R"(</string>
<key>CFBundleExecutable</key><string>)" +
           executable + R"(</string>
<key>AudioComponents</key><array><dict>
<key>type</key><string>aufx</string>
<key>subtype</key><string>)" +
           subtype + R"(</string>
<key>manufacturer</key><string>Tstm</string>
<key>name</key><string>Test: )" +
           subtype + R"(</string>
<key>version</key><integer>1</integer>
<key>factoryFunction</key><string>)" +
           factory + R"(</string>
</dict></array></dict></plist>
)";
}

const std::string machine = ORVANE_MACHINE "-linux";
const std::string gainLibrary =
    TEST_BUNDLES "/TestGain.component/Contents/" ORVANE_MACHINE "-linux/TestGain.so";

// Registers the bundle, then tries to make an instance of its component.
OSStatus instantiate(const std::filesystem::path& bundle, OSType subtype, std::string& message) {
    const OSStatus added = OrvaneComponentRegistryAddBundle(bundle.c_str());
    if (added != noErr) {
        message = OrvaneComponentRegistryLastMessage();
        return added;
    }
    AudioComponent component = findComponent(subtype);
    if (component == nullptr) {
        message = "not registered";
        return kAudio_FileNotFoundError;
    }
    AudioUnit unit = nullptr;
    const OSStatus status = AudioComponentInstanceNew(component, &unit);
    message = OrvaneComponentRegistryLastMessage();
    EXPECT_EQ(status == noErr, unit != nullptr);
    if (unit != nullptr) {
        AudioComponentInstanceDispose(unit);
    }
    return status;
}

constexpr OSType code(const char (&c)[5]) {
    return (OSType(c[0]) << 24) | (OSType(c[1]) << 16) | (OSType(c[2]) << 8) | OSType(c[3]);
}

} // namespace

TEST(Bundles, TwoBundlesInOneProcessKeepSeparateStatics) {
    Instance gain1(gainSubtype), gain2(gainSubtype), invert(invertSubtype);
    ASSERT_EQ(gain1.status, noErr);
    ASSERT_EQ(gain2.status, noErr);
    ASSERT_EQ(invert.status, noErr);
    // Both count in a static of the same name, compiled from the same source.
    EXPECT_EQ(liveInstances(gain1.unit), 2u);
    EXPECT_EQ(liveInstances(invert.unit), 1u);
}

TEST(Bundles, ABundleExportsOnlyItsFactory) {
    Instance gain(gainSubtype); // loaded now
    ASSERT_EQ(gain.status, noErr);
    void* library = dlopen(gainLibrary.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(dlsym(library, "TestGainFactory"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN5ausdk13ComponentBase7AP_OpenEPvP23ComponentInstanceRecord"),
              nullptr);
    EXPECT_EQ(dlsym(library, "_ZN10testbundle13liveInstancesEv"), nullptr);
    dlclose(library);
}

TEST(Bundles, MissingExecutable) {
    Scratch scratch;
    scratch.write("Gone.component/Contents/Info.plist",
                  infoPlist("Gone", "TMis", "TestGainFactory"));
    std::string message;
    EXPECT_EQ(instantiate(scratch.path("Gone.component"), code("TMis"), message),
              kAudio_FileNotFoundError);
    EXPECT_NE(message.find("no executable"), std::string::npos) << message;
}

TEST(Bundles, ExecutableThatIsNotALibrary) {
    Scratch scratch;
    scratch.write("Junk.component/Contents/Info.plist",
                  infoPlist("Junk", "TJnk", "TestGainFactory"));
    scratch.write("Junk.component/Contents/" + machine + "/Junk.so", "not an ELF file");
    std::string message;
    EXPECT_EQ(instantiate(scratch.path("Junk.component"), code("TJnk"), message),
              kAudioUnitErr_InvalidFile);
    EXPECT_NE(message.find("cannot load"), std::string::npos) << message;
}

TEST(Bundles, FactoryNameThatTheLibraryDoesNotExport) {
    Scratch scratch;
    scratch.write("Odd.component/Contents/Info.plist", infoPlist("Odd", "TOdd", "NoSuchFactory"));
    std::filesystem::create_directories(scratch.path("Odd.component/Contents/" + machine));
    std::filesystem::copy_file(gainLibrary,
                               scratch.path("Odd.component/Contents/" + machine + "/Odd.so"));
    std::string message;
    EXPECT_EQ(instantiate(scratch.path("Odd.component"), code("TOdd"), message),
              kAudioUnitErr_InvalidFile);
    EXPECT_NE(message.find("does not export NoSuchFactory"), std::string::npos) << message;
}

TEST(Bundles, DamagedOrIncompleteInfoPlist) {
    Scratch scratch;
    scratch.write("Bad.component/Contents/Info.plist", "<plist><dict><key>x");
    EXPECT_EQ(OrvaneComponentRegistryAddBundle(scratch.path("Bad.component").c_str()),
              kAudioUnitErr_InvalidFile);
    EXPECT_NE(std::string(OrvaneComponentRegistryLastMessage()).find("not a property-list"),
              std::string::npos);

    scratch.write("Bare.component/Contents/Info.plist",
                  "<plist><dict><key>CFBundleExecutable</key><string>Bare</string></dict></plist>");
    EXPECT_EQ(OrvaneComponentRegistryAddBundle(scratch.path("Bare.component").c_str()),
              kAudioUnitErr_MissingKey);
    EXPECT_NE(std::string(OrvaneComponentRegistryLastMessage()).find("AudioComponents"),
              std::string::npos);

    std::string noFactory = infoPlist("Half", "THlf", "");
    scratch.write("Half.component/Contents/Info.plist", noFactory);
    EXPECT_EQ(OrvaneComponentRegistryAddBundle(scratch.path("Half.component").c_str()),
              kAudioUnitErr_MissingKey);
    EXPECT_EQ(findComponent(code("THlf")), nullptr);

    EXPECT_EQ(OrvaneComponentRegistryAddBundle(scratch.path("None.component").c_str()),
              kAudio_FileNotFoundError);

    Ref<CFArrayRef> problems(OrvaneComponentRegistryCopyProblems());
    EXPECT_GE(CFArrayGetCount(problems.get()), 4);
}

TEST(Bundles, AnInfoPlistThatIsEndlessOrHugeIsRefusedByName) {
    Scratch scratch;
    const struct {
        const char* bundle;
        const char* says;
    } cases[] = {
        {"Zero.component", "is not a regular file"}, // a link to /dev/zero
        {"Pipe.component", "is not a regular file"}, // a named pipe nobody writes to
        {"Huge.component", "is larger than 16 MB"},  // a gigabyte, sparse
    };
    std::filesystem::create_directories(scratch.path("Zero.component/Contents"));
    std::filesystem::create_symlink("/dev/zero",
                                    scratch.path("Zero.component/Contents/Info.plist"));
    std::filesystem::create_directories(scratch.path("Pipe.component/Contents"));
    ASSERT_EQ(mkfifo(scratch.path("Pipe.component/Contents/Info.plist").c_str(), 0600), 0);
    std::filesystem::resize_file(scratch.write("Huge.component/Contents/Info.plist", ""),
                                 std::uintmax_t(1) << 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        const std::filesystem::path bundle = scratch.path(c.bundle);
        EXPECT_EQ(OrvaneComponentRegistryAddBundle(bundle.c_str()), kAudioUnitErr_InvalidFile);
        const std::string message = OrvaneComponentRegistryLastMessage();
        EXPECT_NE(message.find((bundle / "Contents/Info.plist").string() + " " + c.says),
                  std::string::npos)
            << message;
    }
}

TEST(Bundles, SearchPathOrderAndRescan) {
    // A second copy of the gain's component in a later folder is shadowed by the first.
    // An older copy of the gain's bundle, as an install beside a build tree leaves it, in a folder
    // that sorts just before the gain's own ('-' before '/').
    Scratch extra(std::string(TEST_BUNDLES) + "-extra");
    std::string copy = infoPlist("Copy", "TGai", "TestGainFactory");
    copy.replace(copy.find("com.orvane.tests.TGai"), 21, "com.orvane.tests.gain");
    extra.write("Copy.component/Contents/Info.plist", copy);
    std::filesystem::create_directories(extra.path("Copy.component/Contents/" + machine));
    std::filesystem::copy_file(gainLibrary,
                               extra.path("Copy.component/Contents/" + machine + "/Copy.so"));
    extra.write("New.component/Contents/Info.plist", infoPlist("New", "TNew", "TestGainFactory"));
    std::filesystem::create_directories(extra.path("New.component/Contents/" + machine));
    std::filesystem::copy_file(gainLibrary,
                               extra.path("New.component/Contents/" + machine + "/New.so"));
    const std::string path = std::string(TEST_BUNDLES) + ":" + extra.root.string();
    setenv("AUDIO_COMPONENT_PATH", path.c_str(), 1);
    OrvaneComponentRegistryRescan();

    AudioComponent gain = findComponent(gainSubtype);
    ASSERT_NE(gain, nullptr);
    const AudioComponentDescription gains{kAudioUnitType_Effect, gainSubtype, testManufacturer, 0,
                                          0};
    EXPECT_EQ(AudioComponentCount(&gains), 1u);
    Ref<CFStringRef> where(OrvaneComponentCopyBundlePath(gain));
    EXPECT_EQ(text(where.get()), TEST_BUNDLES "/TestGain.component");

    // The shadowed copy shares the identifier and sorts first; lookup answers with the bundle
    // whose code runs.
    ASSERT_LT(extra.path("Copy.component").string(), TEST_BUNDLES "/TestGain.component");
    AudioUnit running = nullptr;
    ASSERT_EQ(AudioComponentInstanceNew(gain, &running), noErr);
    CFBundleRef own = CFBundleGetBundleWithIdentifier(CFSTR("com.orvane.tests.gain"));
    ASSERT_NE(own, nullptr);
    Ref<CFURLRef> ownURL(CFBundleCopyBundleURL(own));
    Ref<CFStringRef> ownPath(CFURLCopyFileSystemPath(ownURL.get(), kCFURLPOSIXPathStyle));
    EXPECT_EQ(text(ownPath.get()), TEST_BUNDLES "/TestGain.component");
    AudioComponentInstanceDispose(running);

    // The copy is out of every search, yet one handle away for a host that names its bundle.
    AudioComponent shadowed = OrvaneComponentFindNextShadowed(nullptr);
    ASSERT_NE(shadowed, nullptr);
    EXPECT_EQ(OrvaneComponentFindNextShadowed(shadowed), nullptr);
    Ref<CFStringRef> copyPath(OrvaneComponentCopyBundlePath(shadowed));
    EXPECT_EQ(text(copyPath.get()), extra.path("Copy.component").string());
    AudioUnit copyUnit = nullptr;
    EXPECT_EQ(AudioComponentInstanceNew(shadowed, &copyUnit), noErr);
    AudioComponentInstanceDispose(copyUnit);

    AudioComponent added = findComponent(code("TNew"));
    ASSERT_NE(added, nullptr);
    AudioUnit unit = nullptr;
    EXPECT_EQ(AudioComponentInstanceNew(added, &unit), noErr);
    AudioComponentInstanceDispose(unit);
}
