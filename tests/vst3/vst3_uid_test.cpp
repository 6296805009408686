// Every interface identifier against the hex form the ABI's facts give it in: on Linux the
// 16 bytes are those digits in the order written.

#include "vst3/abi/Component.h"
#include "vst3/abi/Connection.h"
#include "vst3/abi/Controller.h"
#include "vst3/abi/Factory.h"
#include "vst3/abi/Processor.h"
#include "vst3/abi/Stream.h"
#include "vst3/abi/Units.h"
#include "vst3/abi/View.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Identifier {
    const char* interface;
    vst3::Uid uid;
    const char* hex;
};

const Identifier identifiers[] = {
    {"FUnknown", vst3::iidFUnknown, "0000000000000000C000000000000046"},
    {"IPluginBase", vst3::iidIPluginBase, "22888DDB156E45AE8358B34808190625"},
    {"IPluginFactory", vst3::iidIPluginFactory, "7A4D811C52114A1FAED9D2EE0B43BF9F"},
    {"IPluginFactory2", vst3::iidIPluginFactory2, "0007B650F24B4C0BA464EDB9F00B2ABB"},
    {"IPluginFactory3", vst3::iidIPluginFactory3, "4555A2ABC1234E579B12291036878931"},
    {"IBStream", vst3::iidIBStream, "C3BF6EA2309947529B6BF9901EE33E9B"},
    {"IComponent", vst3::iidIComponent, "E831FF31F2D54301928EBBEE25697802"},
    {"IAudioProcessor", vst3::iidIAudioProcessor, "42043F99B7DA453CA569E79D9AAEC33D"},
    {"IProcessContextRequirements", vst3::iidIProcessContextRequirements,
     "2A654303EF764E3D95B5FE83730EF6D0"},
    {"IParamValueQueue", vst3::iidIParamValueQueue, "01263A18ED074F6F98C9D3564686F9BA"},
    {"IParameterChanges", vst3::iidIParameterChanges, "A47796630BB64A56B44384A8466FEB9D"},
    {"IComponentHandler", vst3::iidIComponentHandler, "93A0BEA30BD045DB8E890B0CC1E46AC6"},
    {"IEditController", vst3::iidIEditController, "DCD7BBE37742448DA874AACC979C759E"},
    {"IUnitInfo", vst3::iidIUnitInfo, "3D4BD6B5913A4FD2A886E768A5EB92C1"},
    {"IConnectionPoint", vst3::iidIConnectionPoint, "70A4156F6E6E4026989148BFAA60D8D1"},
    {"IPlugView", vst3::iidIPlugView, "5BC32507D06049EAA6151B522B755B29"},
    {"IPlugFrame", vst3::iidIPlugFrame, "367FAF01AFA946938D4DA2A0ED0882A3"},
    {"IPlugViewContentScaleSupport", vst3::iidIPlugViewContentScaleSupport,
     "65ED96908AC445258AADEF7A72EA703F"},
    {"IEventHandler", vst3::iidIEventHandler, "561E65C913A0496F813A2C35654D7983"},
    {"ITimerHandler", vst3::iidITimerHandler, "10BDD94F41424774821FAD8FECA72CA9"},
    {"IRunLoop", vst3::iidIRunLoop, "18C3536697764F1A9C5B83857A871389"},
};

std::string hexOf(const vst3::Uid& uid) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : uid) {
        const auto value = static_cast<unsigned char>(byte);
        hex += digits[value >> 4];
        hex += digits[value & 0xF];
    }
    return hex;
}

TEST(Vst3Uid, BytesAreTheHexDigitsInTheOrderWritten) {
    for (const auto& identifier : identifiers) {
        EXPECT_EQ(hexOf(identifier.uid), identifier.hex) << identifier.interface;
    }
}

TEST(Vst3Uid, EveryInterfaceHasItsOwn) {
    for (const auto& one : identifiers) {
        for (const auto& other : identifiers) {
            EXPECT_EQ(vst3::sameUid(one.uid.data(), other.uid), &one == &other)
                << one.interface << " against " << other.interface;
        }
    }
}

} // namespace
