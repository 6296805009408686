// orvane.vst3 loaded as a host loads it: its factory and classes, the buses it takes, every
// parameter's description and texts, its state, for every variant.
#include "Vst3Host.h"
#include "core/Parameters.h"
#include "core/ValueText.h"
#include "orvane/Product.h"
#include "variants/Variant.h"
#include "vst3/Utf16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace orvane::test {
namespace {

using vst3text::utf8FromUtf16;

TEST(Vst3Factory, ListsOneAudioEffectClassAVariant) {
    const Vst3Module module(Vst3Module::builtModule());
    vst3::PFactoryInfo factoryInfo{};
    ASSERT_EQ(module.factory().getFactoryInfo(&factoryInfo), vst3::resultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Velmor");
    EXPECT_STREQ(factoryInfo.url, "https://velmor.com/plugins/");
    EXPECT_EQ(factoryInfo.flags & vst3::factoryUnicode, vst3::factoryUnicode);
    ASSERT_EQ(module.factory().countClasses(), std::int32_t(variants.size()));
    std::set<std::string> ids;
    for (std::int32_t k = 0; k < module.factory().countClasses(); ++k) {
        const Variant& v = variants[std::size_t(k)];
        SCOPED_TRACE(std::string(v.name));
        vst3::PClassInfo2 info{};
        ASSERT_EQ(module.factory().getClassInfo2(k, &info), vst3::resultOk);
        EXPECT_EQ(std::string(info.name), v.name);
        EXPECT_STREQ(info.category, "Audio Module Class");
        EXPECT_STREQ(info.subCategories, "Fx|Dynamics|EQ");
        EXPECT_STREQ(info.vendor, "Velmor");
        EXPECT_STREQ(info.version, product::version);
        EXPECT_EQ(std::string(info.sdkVersion).rfind("VST 3", 0), 0u);
        vst3::PClassInfoW wide{};
        ASSERT_EQ(module.factory().getClassInfoUnicode(k, &wide), vst3::resultOk);
        EXPECT_EQ(utf8FromUtf16(wide.name), v.name);
        EXPECT_EQ(utf8FromUtf16(wide.vendor), "Velmor");
        EXPECT_EQ(std::memcmp(wide.cid, info.cid, 16), 0);
        ids.insert(std::string(info.cid, 16));
    }
    EXPECT_EQ(ids.size(), variants.size());
    vst3::PClassInfo2 past{};
    EXPECT_NE(module.factory().getClassInfo2(std::int32_t(variants.size()), &past), vst3::resultOk);
    void* object = nullptr;
    const char unknown[16] = {1, 2, 3};
    EXPECT_NE(module.factory().createInstance(unknown, vst3::iidIComponent.data(), &object),
              vst3::resultOk);
    EXPECT_EQ(object, nullptr);
}

// The class identifiers saved sessions name: they may never change.
TEST(Vst3Factory, ClassIdentifiersStayTheSame) {
    const Vst3Module module(Vst3Module::builtModule());
    const std::vector<std::pair<std::string, vst3::Uid>> expected{
        {"OrvaneOne", vst3::uid(0x56656C6D, 0x4F72766E, 0x56535433, 0x4F727631)},
        {"OrvaneTwo", vst3::uid(0x56656C6D, 0x4F72766E, 0x56535433, 0x4F727632)},
        {"OrvaneThree", vst3::uid(0x56656C6D, 0x4F72766E, 0x56535433, 0x4F727633)}};
    for (const auto& [name, id] : expected) {
        EXPECT_EQ(module.classId(name), id) << name;
    }
}

TEST(Vst3Component, TakesMonoAndStereoAloneAndNoSeparateController) {
    const Vst3Module module(Vst3Module::builtModule());
    Vst3Instance instance(module, "OrvaneOne");
    vst3::Tuid controller{};
    EXPECT_EQ(instance.component().getControllerClassId(controller), vst3::resultFalse);
    using A = vst3::SpeakerArrangement;
    constexpr A mono = vst3::arrangementMono, stereo = vst3::arrangementStereo, surround = 0x3F;
    struct Case {
        std::vector<A> in, out;
        bool taken;
        std::int32_t channels;
    };
    const std::vector<Case> cases{{{mono}, {mono}, true, 1},
                                  {{stereo}, {stereo}, true, 2},
                                  {{mono}, {stereo}, false, 2},
                                  {{stereo}, {mono}, false, 2},
                                  {{surround}, {surround}, false, 2},
                                  {{}, {stereo}, false, 2},
                                  {{stereo, stereo}, {stereo}, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.size()) + " in, " + std::to_string(c.out.size()) +
                     " out, first " + std::to_string(c.in.empty() ? 0 : c.in[0]));
        std::vector<A> in = c.in, out = c.out;
        // Back to stereo first, so that a refusal shows as stereo kept.
        A s = stereo, s2 = stereo;
        ASSERT_EQ(instance.processor().setBusArrangements(&s, 1, &s2, 1), vst3::resultTrue);
        EXPECT_EQ(instance.processor().setBusArrangements(in.data(), std::int32_t(in.size()),
                                                          out.data(), std::int32_t(out.size())),
                  c.taken ? vst3::resultTrue : vst3::resultFalse);
        vst3::BusInfo info{};
        ASSERT_EQ(instance.component().getBusInfo(vst3::mediaAudio, vst3::busOutput, 0, info),
                  vst3::resultOk);
        EXPECT_EQ(info.channelCount, c.channels);
        A got = 0;
        ASSERT_EQ(instance.processor().getBusArrangement(vst3::busInput, 0, got), vst3::resultOk);
        EXPECT_EQ(got, c.channels == 1 ? mono : stereo);
    }
    EXPECT_EQ(instance.component().getBusCount(vst3::mediaEvent, vst3::busInput), 0);
    EXPECT_EQ(instance.processor().canProcessSampleSize(vst3::sample32), vst3::resultTrue);
    EXPECT_EQ(instance.processor().canProcessSampleSize(vst3::sample64), vst3::resultFalse);
    EXPECT_EQ(instance.processor().getLatencySamples(), 0u);
}

TEST(Vst3Component, TailIsTheEnginesAtTheRate) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        Vst3Instance instance(module, "OrvaneTwo", 2, rate);
        EXPECT_EQ(instance.processor().getTailSamples(), std::uint32_t(std::ceil(0.12 * rate)));
    }
}

// The exposed parameters in list order with the table's identifiers, then the bypass, then the
// program change (vst3_program_test.cpp).
TEST(Vst3Parameters, DescribeTheVariantsParametersAndTheBypass) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        Vst3Instance instance(module, std::string(v.name));
        vst3::IEditController& c = instance.controller();
        ASSERT_EQ(c.getParameterCount(), std::int32_t(v.exposed.size() + 2));
        for (std::size_t k = 0; k <= v.exposed.size(); ++k) {
            vst3::ParameterInfo info{};
            ASSERT_EQ(c.getParameterInfo(std::int32_t(k), info), vst3::resultOk);
            if (k == v.exposed.size()) {
                EXPECT_EQ(info.id, 1000u);
                EXPECT_EQ(utf8FromUtf16(info.title), "Bypass");
                EXPECT_EQ(info.stepCount, 1);
                EXPECT_EQ(info.flags, vst3::parameterIsBypass | vst3::parameterCanAutomate);
                EXPECT_EQ(info.defaultNormalizedValue, 0);
                continue;
            }
            const Definition& d = definitions[v.exposed[k]];
            EXPECT_EQ(info.id, v.exposed[k]);
            EXPECT_EQ(utf8FromUtf16(info.title), d.name);
            EXPECT_EQ(utf8FromUtf16(info.units), unitSymbol(d.unit));
            EXPECT_EQ(info.stepCount, d.isSwitch ? 1 : 0);
            EXPECT_EQ(info.flags, vst3::parameterCanAutomate);
            EXPECT_EQ(c.normalizedParamToPlain(info.id, info.defaultNormalizedValue),
                      d.defaultValue);
            EXPECT_EQ(c.getParamNormalized(info.id), info.defaultNormalizedValue);
        }
        vst3::ParameterInfo past{};
        EXPECT_NE(c.getParameterInfo(std::int32_t(v.exposed.size() + 2), past), vst3::resultOk);
    }
}

// The plain values at the ends, the default and a third of the way map to normalised values and
// back to themselves; Mid Frequency on equal ratios, its default (the range's geometric middle)
// half way.
TEST(Vst3Parameters, NormalisedAndPlainValuesAreInverses) {
    const Vst3Module module(Vst3Module::builtModule());
    Vst3Instance instance(module, "OrvaneThree");
    vst3::IEditController& c = instance.controller();
    for (const std::uint32_t id : variants[2].exposed) {
        const Definition& d = definitions[id];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(c.plainParamToNormalized(id, d.minimum), 0);
        EXPECT_EQ(c.plainParamToNormalized(id, d.maximum), 1);
        for (const float plain :
             {d.minimum, d.maximum, d.defaultValue, d.minimum + (d.maximum - d.minimum) / 3}) {
            const double n = c.plainParamToNormalized(id, plain);
            EXPECT_EQ(float(c.normalizedParamToPlain(id, n)),
                      d.isSwitch ? std::round(plain) : plain);
        }
    }
    EXPECT_NEAR(c.plainParamToNormalized(parameter::midFrequency, 1000), 0.5, 1e-15);
    EXPECT_NEAR(c.normalizedParamToPlain(parameter::midFrequency, 0.25), 200 * std::sqrt(5.0),
                1e-9);
    EXPECT_EQ(c.normalizedParamToPlain(parameter::drive, 0.25), 25);
}

// Every value's text reads back as the same text, for each parameter of each variant.
TEST(Vst3Parameters, EveryTextReadsBackToItsValue) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const Variant& v : variants) {
        Vst3Instance instance(module, std::string(v.name));
        vst3::IEditController& c = instance.controller();
        std::vector<std::uint32_t> ids(v.exposed.begin(), v.exposed.end());
        ids.push_back(1000);
        for (const std::uint32_t id : ids) {
            for (int step = 0; step <= 20; ++step) {
                const double n = step / 20.0;
                SCOPED_TRACE(std::string(v.name) + " " + std::to_string(id) + " at " +
                             std::to_string(n));
                vst3::String128 text{};
                ASSERT_EQ(c.getParamStringByValue(id, n, text), vst3::resultOk);
                const std::string written = utf8FromUtf16(text);
                if (id < parameterCount) {
                    EXPECT_EQ(written, valueText(definitions[id], c.normalizedParamToPlain(id, n)));
                }
                double back = -1;
                ASSERT_EQ(c.getParamValueByString(id, text, back), vst3::resultOk) << written;
                vst3::String128 again{};
                ASSERT_EQ(c.getParamStringByValue(id, back, again), vst3::resultOk);
                EXPECT_EQ(utf8FromUtf16(again), written);
            }
        }
        std::u16string nonsense = u"loud";
        double untouched = 0.25;
        EXPECT_EQ(c.getParamValueByString(v.exposed[0], nonsense.data(), untouched),
                  vst3::resultFalse);
        EXPECT_EQ(untouched, 0.25);
        vst3::String128 text{};
        EXPECT_NE(c.getParamStringByValue(
                      v.name == "OrvaneOne" ? std::uint32_t(parameter::bass) : 99u, 0.5, text),
                  vst3::resultOk);
    }
}

TEST(Vst3Parameters, SetNormalisedValuesAreHeldAndSaved) {
    const Vst3Module module(Vst3Module::builtModule());
    Vst3Instance instance(module, "OrvaneTwo");
    vst3::IEditController& c = instance.controller();
    ASSERT_EQ(c.setParamNormalized(parameter::level, 0.6), vst3::resultOk);
    ASSERT_EQ(c.setParamNormalized(1000, 1), vst3::resultOk);
    EXPECT_EQ(c.getParamNormalized(parameter::level), 0.6);
    EXPECT_EQ(c.getParamNormalized(1000), 1);
    EXPECT_NE(instance.save().find("\n6 60\n"), std::string::npos);
    EXPECT_NE(c.setParamNormalized(parameter::tone, 0.5), vst3::resultOk); // not OrvaneTwo's
}

// A state saved loads back into another instance, through any size of read; a damaged one,
// another variant's or one with a value a restore refuses changes nothing.
TEST(Vst3State, SavedStatesLoadAndBadOnesAreRefusedWhole) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        const std::string name(v.name);
        Vst3Instance first(module, name);
        for (const std::uint32_t id : v.exposed) {
            ASSERT_EQ(first.controller().setParamNormalized(id, 0.3), vst3::resultOk);
        }
        const std::string state = first.save();
        EXPECT_EQ(state.rfind(name + " state 2\n", 0), 0u);
        for (const std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(1 << 16)}) {
            Vst3Instance second(module, name);
            ASSERT_TRUE(second.load(state, chunk));
            EXPECT_EQ(second.save(), state);
            for (const std::uint32_t id : v.exposed) {
                EXPECT_FLOAT_EQ(float(second.controller().getParamNormalized(id)),
                                float(first.controller().getParamNormalized(id)));
            }
        }
        const std::string other = v.name == "OrvaneOne" ? "OrvaneTwo" : "OrvaneOne";
        std::string replaced = state;
        const std::vector<std::string> bad{
            "",
            state.substr(0, state.size() - 1),
            other + state.substr(name.size()),
            state + "9 0\n",
            replaced.replace(replaced.find("\n8 "), 5, "\n8 0.5"),
            std::string(state).replace(state.find("\n0 "), 3, "\n0 1e9"),
            std::string(state).replace(state.find("\n0 "), 3, "\n0 nan"),
            std::string(state).replace(state.find("\n1 "), 3, "\n0 "),
            state.substr(0, state.rfind("bypass")),
            std::string(state).replace(state.rfind("bypass 0"), 8, "bypass 2"),
            std::string(state).replace(state.find(" state 2"), 8, " state 1"),
            std::string(state).replace(state.find(" state 2"), 8, " state 3"),
            std::string(2000, 'x')};
        for (const std::string& b : bad) {
            SCOPED_TRACE(b.substr(0, 60));
            Vst3Instance third(module, name);
            const std::string before = third.save();
            EXPECT_FALSE(third.load(b));
            MemoryStream stream(b);
            EXPECT_NE(third.controller().setComponentState(&stream), vst3::resultOk);
            EXPECT_EQ(third.save(), before);
        }
    }
}

} // namespace
} // namespace orvane::test
