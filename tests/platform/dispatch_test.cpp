// The C API against a hand-written plug-in record, registered in process: each call reaches the
// method its selector names, with its arguments, and listeners hear what they asked for.

#include <AudioToolbox/AudioToolbox.h>
#include <OrvanePlatform/ComponentRegistry.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A plug-in without the kit: one block, the record first, as a bundle's factory makes it.
struct Fake {
    AudioComponentPlugInInterface record;
    AudioComponentInstance instance = nullptr;
    std::vector<int> calls;
    float parameter = 0;
    AudioUnitPropertyListenerProc listener = nullptr;
    void* listenerData = nullptr;
    bool failOpen = false;

    static Fake& of(void* self) { return *static_cast<Fake*>(self); }
};

bool openShouldFail = false;
int closes = 0;
Fake* lastFake = nullptr;

OSStatus fakeOpen(void* self, AudioComponentInstance instance) {
    Fake::of(self).instance = instance;
    return openShouldFail ? OSStatus{kAudioUnitErr_FailedInitialization} : OSStatus{noErr};
}

OSStatus fakeClose(void* self) {
    ++closes;
    delete &Fake::of(self);
    return noErr;
}

OSStatus fakeInitialize(void* self) {
    Fake::of(self).calls.push_back(kAudioUnitInitializeSelect);
    return noErr;
}

OSStatus fakeGetProperty(void* self, AudioUnitPropertyID id, AudioUnitScope scope,
                         AudioUnitElement element, void* data, UInt32* size) {
    Fake::of(self).calls.push_back(kAudioUnitGetPropertySelect);
    if (id != 64001 || scope != 2 || element != 3 || *size != 4) {
        return kAudioUnitErr_InvalidProperty;
    }
    *static_cast<UInt32*>(data) = 77;
    return noErr;
}

OSStatus fakeGetParameter(void* self, AudioUnitParameterID, AudioUnitScope, AudioUnitElement,
                          AudioUnitParameterValue* value) {
    *value = Fake::of(self).parameter;
    return noErr;
}

OSStatus fakeSetParameter(void* self, AudioUnitParameterID id, AudioUnitScope, AudioUnitElement,
                          AudioUnitParameterValue value, UInt32) {
    if (id != 5) {
        return kAudioUnitErr_InvalidParameter;
    }
    Fake::of(self).parameter = value > 10 ? 10 : value; // clamps, as units do
    return noErr;
}

OSStatus fakeRender(void* self, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*,
                    UInt32 bus, UInt32 frames, AudioBufferList*) {
    Fake::of(self).calls.push_back(kAudioUnitRenderSelect);
    *flags |= kAudioUnitRenderAction_OutputIsSilence;
    return static_cast<OSStatus>(bus * 1000 + frames);
}

OSStatus fakeAddListener(void* self, AudioUnitPropertyID, AudioUnitPropertyListenerProc proc,
                         void* data) {
    Fake::of(self).listener = proc;
    Fake::of(self).listenerData = data;
    return noErr;
}

OSStatus fakeRemoveListener(void* self, AudioUnitPropertyID, AudioUnitPropertyListenerProc,
                            void* data) {
    if (Fake::of(self).listenerData == data) {
        Fake::of(self).listener = nullptr;
    }
    return noErr;
}

AudioComponentMethod fakeLookup(SInt16 selector) {
    switch (selector) {
    case kAudioUnitInitializeSelect:
        return reinterpret_cast<AudioComponentMethod>(fakeInitialize);
    case kAudioUnitGetPropertySelect:
        return reinterpret_cast<AudioComponentMethod>(fakeGetProperty);
    case kAudioUnitGetParameterSelect:
        return reinterpret_cast<AudioComponentMethod>(fakeGetParameter);
    case kAudioUnitSetParameterSelect:
        return reinterpret_cast<AudioComponentMethod>(fakeSetParameter);
    case kAudioUnitRenderSelect:
        return reinterpret_cast<AudioComponentMethod>(fakeRender);
    case kAudioUnitAddPropertyListenerSelect:
        return reinterpret_cast<AudioComponentMethod>(fakeAddListener);
    case kAudioUnitRemovePropertyListenerWithUserDataSelect:
        return reinterpret_cast<AudioComponentMethod>(fakeRemoveListener);
    default:
        return nullptr;
    }
}

AudioComponentPlugInInterface* fakeFactory(const AudioComponentDescription*) {
    auto* fake = new Fake;
    lastFake = fake;
    fake->record = {fakeOpen, fakeClose, fakeLookup, nullptr};
    return &fake->record;
}

AudioComponentPlugInInterface* nullFactory(const AudioComponentDescription*) {
    return nullptr;
}

const AudioComponentDescription fakeDescription{kAudioUnitType_Effect, 0x46616B65 /* Fake */,
                                                0x54657374 /* Test */, 0, 0};

AudioComponent fakeComponent() {
    static AudioComponent c =
        AudioComponentRegister(&fakeDescription, CFSTR("Test: Fake"), 0x10203, fakeFactory);
    return c;
}

class Dispatch : public testing::Test {
protected:
    void SetUp() override {
        openShouldFail = false;
        ASSERT_EQ(AudioComponentInstanceNew(fakeComponent(), &unit), noErr);
    }
    void TearDown() override {
        if (unit != nullptr) {
            AudioComponentInstanceDispose(unit);
        }
    }
    AudioUnit unit = nullptr;
};

} // namespace

TEST(Components, RegisteredComponentIsFoundByDescription) {
    AudioComponent c = fakeComponent();
    AudioComponentDescription wanted{0, 0x46616B65, 0, 0, 0};
    EXPECT_EQ(AudioComponentFindNext(nullptr, &wanted), c);
    EXPECT_EQ(AudioComponentFindNext(c, &wanted), nullptr);
    AudioComponentDescription other{kAudioUnitType_Generator, 0x46616B65, 0, 0, 0};
    EXPECT_EQ(AudioComponentFindNext(nullptr, &other), nullptr);
    EXPECT_EQ(AudioComponentCount(&wanted), 1u);

    CFStringRef name = nullptr;
    ASSERT_EQ(AudioComponentCopyName(c, &name), noErr);
    EXPECT_STREQ(CFStringGetCStringPtr(name, kCFStringEncodingUTF8), "Test: Fake");
    CFRelease(name);
    AudioComponentDescription d{};
    EXPECT_EQ(AudioComponentGetDescription(c, &d), noErr);
    EXPECT_EQ(d.componentManufacturer, 0x54657374u);
    UInt32 version = 0;
    EXPECT_EQ(AudioComponentGetVersion(c, &version), noErr);
    EXPECT_EQ(version, 0x10203u);
}

TEST(Components, FailedOpenOrFactoryGivesAStatusAndNoInstance) {
    openShouldFail = true;
    const int closed = closes;
    AudioUnit unit = reinterpret_cast<AudioUnit>(1);
    EXPECT_EQ(AudioComponentInstanceNew(fakeComponent(), &unit),
              kAudioUnitErr_FailedInitialization);
    EXPECT_EQ(unit, nullptr);
    EXPECT_EQ(closes, closed + 1); // the record is closed, so its block is freed
    EXPECT_NE(std::string(OrvaneComponentRegistryLastMessage()).find("failed to open"),
              std::string::npos);
    openShouldFail = false;

    AudioComponentDescription d{kAudioUnitType_Effect, 0x4E756C6C, 0x54657374, 0, 0};
    AudioComponent broken = AudioComponentRegister(&d, CFSTR("Test: Null"), 1, nullFactory);
    EXPECT_EQ(AudioComponentInstanceNew(broken, &unit), kAudioUnitErr_FailedInitialization);
    EXPECT_EQ(unit, nullptr);
}

TEST_F(Dispatch, CallsReachTheMethodOfTheirSelectorWithTheirArguments) {
    Fake& fake = *lastFake;
    EXPECT_EQ(fake.instance, unit); // Open got the host's handle
    EXPECT_EQ(AudioComponentInstanceGetComponent(unit), fakeComponent());

    EXPECT_EQ(AudioUnitInitialize(unit), noErr);
    UInt32 value = 0;
    UInt32 size = 4;
    EXPECT_EQ(AudioUnitGetProperty(unit, 64001, 2, 3, &value, &size), noErr);
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(AudioUnitGetProperty(unit, 64002, 2, 3, &value, &size),
              kAudioUnitErr_InvalidProperty);
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp ts{};
    EXPECT_EQ(AudioUnitRender(unit, &flags, &ts, 2, 64, nullptr), 2064);
    EXPECT_EQ(flags, kAudioUnitRenderAction_OutputIsSilence);
    EXPECT_EQ(fake.calls, (std::vector<int>{kAudioUnitInitializeSelect, kAudioUnitGetPropertySelect,
                                            kAudioUnitGetPropertySelect, kAudioUnitRenderSelect}));
}

TEST_F(Dispatch, MissingMethodsAndMissingUnits) {
    EXPECT_EQ(AudioUnitUninitialize(unit), kAudio_UnimplementedError);
    EXPECT_EQ(AudioUnitReset(unit, 0, 0), kAudio_UnimplementedError);
    EXPECT_EQ(AudioUnitInitialize(nullptr), kAudio_ParamError);
    EXPECT_EQ(AudioUnitRender(nullptr, nullptr, nullptr, 0, 0, nullptr), kAudio_ParamError);
    EXPECT_EQ(AudioComponentInstanceDispose(nullptr), kAudio_ParamError);
}

namespace {

struct Heard {
    std::vector<AudioUnitEvent> events;
    std::vector<float> values;
    std::vector<void*> objects;
};

void hear(void* refCon, void* object, const AudioUnitEvent* event, UInt64,
          AudioUnitParameterValue value) {
    auto& heard = *static_cast<Heard*>(refCon);
    heard.events.push_back(*event);
    heard.values.push_back(value);
    heard.objects.push_back(object);
}

AudioUnitEvent parameterEvent(AudioUnitEventType type, AudioUnit unit, AudioUnitParameterID id) {
    AudioUnitEvent e{};
    e.mEventType = type;
    e.mArgument.mParameter = {unit, id, kAudioUnitScope_Global, 0};
    return e;
}

} // namespace

TEST_F(Dispatch, ParameterSetReachesTheUnitAndEveryListenerButTheSender) {
    Heard host, editor;
    AUEventListenerRef hostListener = nullptr, editorListener = nullptr;
    ASSERT_EQ(AUEventListenerCreate(hear, &host, nullptr, nullptr, 0.03f, 0, &hostListener), noErr);
    ASSERT_EQ(AUEventListenerCreate(hear, &editor, nullptr, nullptr, 0, 0, &editorListener), noErr);
    int hostObject = 0, editorObject = 0;
    const AudioUnitEvent change = parameterEvent(kAudioUnitEvent_ParameterValueChange, unit, 5);
    ASSERT_EQ(AUEventListenerAddEventType(hostListener, &hostObject, &change), noErr);
    ASSERT_EQ(AUEventListenerAddEventType(editorListener, &editorObject, &change), noErr);

    const AudioUnitParameter p{unit, 5, kAudioUnitScope_Global, 0};
    ASSERT_EQ(AUParameterSet(editorListener, &editorObject, &p, 42, 0), noErr);
    EXPECT_EQ(lastFake->parameter, 10); // the unit clamped it
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.values[0], 10); // and listeners hear what it kept
    EXPECT_EQ(host.objects[0], &hostObject);
    EXPECT_TRUE(editor.events.empty());

    const AudioUnitParameter unknown{unit, 6, kAudioUnitScope_Global, 0};
    EXPECT_EQ(AUParameterSet(nullptr, nullptr, &unknown, 1, 0), kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(host.events.size(), 1u);

    EXPECT_EQ(AUListenerDispose(hostListener), noErr);
    EXPECT_EQ(AUParameterSet(nullptr, nullptr, &p, 3, 0), noErr);
    EXPECT_EQ(host.events.size(), 1u);
    EXPECT_EQ(editor.events.size(), 1u);
    EXPECT_EQ(AUListenerDispose(editorListener), noErr);
    EXPECT_EQ(AUListenerDispose(editorListener), kAudio_ParamError);
}

TEST_F(Dispatch, GesturesReachListenersOfThatParameterOrOfAny) {
    Heard one, any;
    AUEventListenerRef l1 = nullptr, l2 = nullptr;
    ASSERT_EQ(AUEventListenerCreate(hear, &one, nullptr, nullptr, 0, 0, &l1), noErr);
    ASSERT_EQ(AUEventListenerCreate(hear, &any, nullptr, nullptr, 0, 0, &l2), noErr);
    for (AudioUnitEventType type :
         {kAudioUnitEvent_BeginParameterChangeGesture, kAudioUnitEvent_EndParameterChangeGesture}) {
        AudioUnitEvent e = parameterEvent(type, unit, 5);
        ASSERT_EQ(AUEventListenerAddEventType(l1, nullptr, &e), noErr);
        e.mArgument.mParameter.mParameterID = kAUParameterListener_AnyParameter;
        ASSERT_EQ(AUEventListenerAddEventType(l2, nullptr, &e), noErr);
    }
    const AudioUnitEvent begin =
        parameterEvent(kAudioUnitEvent_BeginParameterChangeGesture, unit, 5);
    const AudioUnitEvent end = parameterEvent(kAudioUnitEvent_EndParameterChangeGesture, unit, 7);
    EXPECT_EQ(AUEventListenerNotify(nullptr, nullptr, &begin), noErr);
    EXPECT_EQ(AUEventListenerNotify(nullptr, nullptr, &end), noErr);
    ASSERT_EQ(one.events.size(), 1u);
    EXPECT_EQ(one.events[0].mEventType, kAudioUnitEvent_BeginParameterChangeGesture);
    ASSERT_EQ(any.events.size(), 2u);
    EXPECT_EQ(any.events[1].mEventType, kAudioUnitEvent_EndParameterChangeGesture);
    EXPECT_EQ(any.events[1].mArgument.mParameter.mParameterID, 7u);

    AudioUnitEvent e = parameterEvent(kAudioUnitEvent_BeginParameterChangeGesture, unit, 5);
    EXPECT_EQ(AUEventListenerRemoveEventType(l1, nullptr, &e), noErr);
    EXPECT_EQ(AUEventListenerNotify(nullptr, nullptr, &begin), noErr);
    EXPECT_EQ(one.events.size(), 1u);
    EXPECT_EQ(any.events.size(), 3u);
    AUListenerDispose(l1);
    AUListenerDispose(l2);
}

TEST_F(Dispatch, PropertyChangesComeFromTheUnit) {
    Heard heard;
    AUEventListenerRef l = nullptr;
    ASSERT_EQ(AUEventListenerCreate(hear, &heard, nullptr, nullptr, 0, 0, &l), noErr);
    AudioUnitEvent e{};
    e.mEventType = kAudioUnitEvent_PropertyChange;
    e.mArgument.mProperty = {unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0};
    ASSERT_EQ(AUEventListenerAddEventType(l, nullptr, &e), noErr);
    ASSERT_NE(lastFake->listener, nullptr);
    lastFake->listener(lastFake->listenerData, unit, kAudioUnitProperty_PresentPreset,
                       kAudioUnitScope_Global, 0);
    lastFake->listener(lastFake->listenerData, unit, kAudioUnitProperty_PresentPreset,
                       kAudioUnitScope_Input, 0); // another scope: not registered
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].mArgument.mProperty.mPropertyID,
              static_cast<UInt32>(kAudioUnitProperty_PresentPreset));
    EXPECT_EQ(AUListenerDispose(l), noErr);
    EXPECT_EQ(lastFake->listener, nullptr); // removed from the unit too
}
