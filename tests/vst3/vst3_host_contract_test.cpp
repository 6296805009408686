// What the SDK's validator and hosts built on the SDK expect of orvane.vst3 beyond its
// parameters and state: the transport it asks for, bypass kept with the state, a flush in force
// at once, honest silence flags, the host's objects given back however the host ends, and view
// sizes at the edge of the integer range.
#include "Vst3Host.h"
#include "core/HostParameters.h"
#include "core/Parameters.h"
#include "variants/Variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvane::test {
namespace {

template <class Interface>
Interface* ask(vst3::FUnknown& object, const vst3::Uid& iid) {
    void* result = nullptr;
    return object.queryInterface(iid.data(), &result) == vst3::resultOk
               ? static_cast<Interface*>(result)
               : nullptr;
}

std::vector<float> tone(std::size_t frames, double cycles) {
    std::vector<float> v(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        v[n] = float(0.5 * std::sin(2 * M_PI * cycles * double(n) / double(frames)));
    }
    return v;
}

// The classes report SDK 3.7.8, for which the interface is mandatory.
TEST(Vst3Processor, SaysItNeedsNothingOfTheHostsTransport) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        Vst3Instance instance(module, std::string(v.name));
        auto* requirements = ask<vst3::IProcessContextRequirements>(
            instance.processor(), vst3::iidIProcessContextRequirements);
        ASSERT_NE(requirements, nullptr);
        EXPECT_EQ(requirements->getProcessContextRequirements(), 0u);
        requirements->release();
    }
}

// Bypass switched in a block, as the validator switches it, is saved with the values and comes
// back by either road a host loads a state by, over an instance bypassed the other way; a state
// saved before bypass was loads as not bypassed.
TEST(Vst3State, BypassIsSavedAndRestored) {
    const Vst3Module module(Vst3Module::builtModule());
    const std::vector<std::vector<float>> block(2, tone(64, 2));
    for (const Variant& v : variants) {
        const std::string name(v.name);
        for (const bool on : {false, true}) {
            for (const bool toController : {false, true}) {
                SCOPED_TRACE(name + (on ? " bypassed" : " not bypassed") +
                             (toController ? ", to the controller" : ", to the component"));
                Vst3Instance source(module, name);
                source.process(block, {{0, v.exposed[0], 0.3}, {10, bypassId, on ? 1.0 : 0.0}});
                const std::string state = source.save();
                EXPECT_NE(state.find(on ? "\nbypass 1\n" : "\nbypass 0\n"), std::string::npos);
                Vst3Instance target(module, name);
                ASSERT_EQ(target.controller().setParamNormalized(bypassId, on ? 0 : 1),
                          vst3::resultOk);
                MemoryStream stream(state);
                ASSERT_EQ(toController ? target.controller().setComponentState(&stream)
                                       : target.component().setState(&stream),
                          vst3::resultOk);
                EXPECT_EQ(target.controller().getParamNormalized(bypassId), on ? 1 : 0);
                EXPECT_EQ(target.save(), state);
            }
        }
        Vst3Instance source(module, name);
        ASSERT_EQ(source.controller().setParamNormalized(v.exposed[0], 0.3), vst3::resultOk);
        std::string earlier = source.save();
        earlier.replace(earlier.find(" state 2\n"), 9, " state 1\n");
        earlier.erase(earlier.rfind("bypass 0\n"));
        Vst3Instance target(module, name);
        ASSERT_EQ(target.controller().setParamNormalized(bypassId, 1), vst3::resultOk);
        ASSERT_TRUE(target.load(earlier)) << earlier;
        EXPECT_EQ(target.controller().getParamNormalized(bypassId), 0);
        EXPECT_EQ(target.save(), source.save());
    }
}

// The changes of a process call of no samples read back and save at once, as the same values
// set through the controller do, and the next block renders as it renders after those.
TEST(Vst3Processor, AFlushIsInForceAtOnce) {
    const Vst3Module module(Vst3Module::builtModule());
    const std::vector<std::vector<float>> block(2, tone(256, 3));
    for (const Variant& v : variants) {
        for (const bool withBypass : {false, true}) {
            SCOPED_TRACE(std::string(v.name) + (withBypass ? " with bypass" : ""));
            Vst3Instance flushed(module, std::string(v.name));
            Vst3Instance set(module, std::string(v.name));
            std::vector<Point> points;
            std::vector<vst3::ParamID> ids(v.exposed.begin(), v.exposed.end());
            for (const vst3::ParamID id : ids) {
                // Two points at the one frame: the later one counts.
                points.push_back({0, id, 0.9});
                points.push_back({0, id, 0.3});
                ASSERT_EQ(set.controller().setParamNormalized(id, 0.3), vst3::resultOk);
            }
            if (withBypass) {
                points.push_back({0, bypassId, 1});
                ASSERT_EQ(set.controller().setParamNormalized(bypassId, 1), vst3::resultOk);
                ids.push_back(bypassId);
            }
            flushed.process(std::vector<std::vector<float>>(2), points);
            for (const vst3::ParamID id : ids) {
                EXPECT_EQ(flushed.controller().getParamNormalized(id),
                          set.controller().getParamNormalized(id))
                    << id;
            }
            EXPECT_EQ(flushed.save(), set.save());
            EXPECT_EQ(flushed.process(block), set.process(block));
        }
    }
}

// A bit for each output channel whose samples are all zero in the block and none for another,
// whatever stale flags the host left: silence in, a signal on one side, the filters ringing on
// after the signal stops, the input passed through bypassed.
TEST(Vst3Processor, OutputSilenceFlagsMarkExactlyTheSilentChannels) {
    const Vst3Module module(Vst3Module::builtModule());
    const std::vector<float> quiet(128, 0.0f), signal = tone(128, 4);
    struct Case {
        const char* name;
        std::uint32_t channels;
        std::vector<std::vector<std::vector<float>>> blocks; // the last one's flags are checked
        bool bypassed;
        std::uint64_t silent;
    };
    const Case cases[] = {
        {"silence in, stereo", 2, {{quiet, quiet}}, false, 0b11},
        {"silence in, mono", 1, {{quiet}}, false, 0b1},
        {"a signal on the left", 2, {{signal, quiet}}, false, 0b10},
        {"a signal on the right", 2, {{quiet, signal}}, false, 0b01},
        {"a signal in both", 2, {{signal, signal}}, false, 0b00},
        {"a mono signal", 1, {{signal}}, false, 0b0},
        {"ringing on after the left's signal", 2, {{signal, quiet}, {quiet, quiet}}, false, 0b10},
        {"bypassed, a signal on the right", 2, {{quiet, signal}}, true, 0b01},
    };
    for (const Variant& v : variants) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ", " + c.name);
            Vst3Instance instance(module, std::string(v.name), c.channels);
            if (c.bypassed) {
                ASSERT_EQ(instance.controller().setParamNormalized(bypassId, 1), vst3::resultOk);
            }
            std::vector<std::vector<float>> out;
            for (const auto& block : c.blocks) {
                out = instance.process(block);
            }
            std::uint64_t zero = 0;
            for (std::size_t ch = 0; ch < out.size(); ++ch) {
                if (std::all_of(out[ch].begin(), out[ch].end(), [](float x) { return x == 0; })) {
                    zero |= std::uint64_t(1) << ch;
                }
            }
            EXPECT_EQ(zero, c.silent);
            EXPECT_EQ(instance.outputSilence(), zero);
        }
    }
}

// A host object that counts its references, as a host's own do: it may serve as the host's
// application context and as the component handler.
class Counted final : public vst3::IComponentHandler {
public:
    vst3::tresult queryInterface(const vst3::Tuid iid, void** object) override {
        if (vst3::sameUid(iid, vst3::iidFUnknown) ||
            vst3::sameUid(iid, vst3::iidIComponentHandler)) {
            *object = this;
            addRef();
            return vst3::resultOk;
        }
        *object = nullptr;
        return vst3::noInterface;
    }
    std::uint32_t addRef() override { return ++references; }
    std::uint32_t release() override { return --references; }
    vst3::tresult beginEdit(vst3::ParamID) override { return vst3::resultOk; }
    vst3::tresult performEdit(vst3::ParamID, vst3::ParamValue) override { return vst3::resultOk; }
    vst3::tresult endEdit(vst3::ParamID) override { return vst3::resultOk; }
    vst3::tresult restartComponent(std::int32_t) override { return vst3::resultOk; }
    std::uint32_t references = 1;
};

// Whether the host calls terminate or only releases the plug-in, everything it gave the plug-in
// has its references back once the plug-in is gone.
TEST(Vst3Component, TheHostsObjectsAreGivenBackWithOrWithoutTerminate) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const bool terminates : {true, false}) {
        SCOPED_TRACE(terminates ? "terminated" : "released only");
        Counted context, handler;
        void* object = nullptr;
        ASSERT_EQ(module.factory().createInstance(module.classId("OrvaneTwo")->data(),
                                                  vst3::iidIComponent.data(), &object),
                  vst3::resultOk);
        auto* component = static_cast<vst3::IComponent*>(object);
        ASSERT_EQ(component->initialize(&context), vst3::resultOk);
        auto* controller = ask<vst3::IEditController>(*component, vst3::iidIEditController);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->initialize(&context), vst3::resultOk);
        ASSERT_EQ(controller->setComponentHandler(&handler), vst3::resultOk);
        if (terminates) {
            controller->terminate();
            component->terminate();
        }
        controller->release();
        component->release();
        EXPECT_EQ(handler.references, 1u);
        EXPECT_EQ(context.references, 1u);
    }
}

// The view is of one size: a host's rectangle anywhere in the integer range is moved to fit it,
// and one of another size refused, with no side subtracted from another in 32 bits (which
// UBSan in the sanitizer build would also report).
TEST(Vst3View, RectanglesAtTheEdgeOfTheIntegerRange) {
    const Vst3Module module(Vst3Module::builtModule());
    Vst3Instance instance(module, "OrvaneOne");
    vst3::IPlugView* view = instance.controller().createView(vst3::editorViewName);
    ASSERT_NE(view, nullptr);
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::resultOk);
    const std::int32_t w = size.right, h = size.bottom;
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    const auto span = [](std::int32_t from, std::int32_t to) {
        return std::int64_t(to) - std::int64_t(from);
    };
    const std::pair<const char*, vst3::ViewRect> proposed[] = {
        {"the whole range", {lo, lo, hi, hi}},
        {"a point at the far end", {hi, hi, hi, hi}},
        {"just short of the far end", {hi - 10, hi - 10, hi, hi}},
        {"a point at the near end", {lo, lo, lo, lo}},
        {"backwards across the range", {hi, hi, lo, lo}},
    };
    for (const auto& [name, rect] : proposed) {
        SCOPED_TRACE(name);
        vst3::ViewRect r = rect;
        ASSERT_EQ(view->checkSizeConstraint(&r), vst3::resultOk);
        EXPECT_EQ(span(r.left, r.right), w);
        EXPECT_EQ(span(r.top, r.bottom), h);
        EXPECT_EQ(view->onSize(&r), vst3::resultOk);
    }
    // Sides that are the view's size apart only when subtracted in 32 bits.
    vst3::ViewRect wrapped{hi, hi, lo + (w - 1), lo + (h - 1)};
    EXPECT_EQ(view->onSize(&wrapped), vst3::resultFalse);
    vst3::ViewRect whole{lo, lo, hi, hi};
    EXPECT_EQ(view->onSize(&whole), vst3::resultFalse);
    view->release();
}

} // namespace
} // namespace orvane::test
