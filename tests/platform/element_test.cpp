// The kit's parameter store read and written directly, whatever identifiers a unit chooses.
#include <AudioUnitSDK/AUEffectBase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Only the element's owner; nothing here renders or initialises.
struct Owner : ausdk::AUEffectBase {
    Owner() : AUEffectBase(nullptr) {}
};

struct Numbering {
    const char* name;
    std::vector<AudioUnitParameterID> ids;
};

const Numbering numberings[] = {
    {"from 0 without a gap", {0, 1, 2, 3}},
    {"from 0 with gaps", {0, 2, 5}},
    {"from 3", {3, 4}},
    {"one far off", {7}},
    {"set in descending order", {6, 2, 0}},
};

TEST(Element, ReadsEachParameterByIdentifierWhateverTheNumbering) {
    for (const Numbering& n : numberings) {
        SCOPED_TRACE(n.name);
        Owner owner;
        ausdk::AUElement element(owner);
        for (const AudioUnitParameterID id : n.ids) {
            element.SetParameter(id, 10.0f + float(id));
        }
        EXPECT_EQ(element.GetNumberOfParameters(), n.ids.size());
        for (AudioUnitParameterID id = 0; id < 9; ++id) {
            const bool known = std::find(n.ids.begin(), n.ids.end(), id) != n.ids.end();
            const auto value = element.GetParameterOrError(id);
            ASSERT_EQ(value.has_value(), known) << "identifier " << id;
            if (known) {
                EXPECT_EQ(*value, 10.0f + float(id));
                EXPECT_EQ(element.GetParameter(id), 10.0f + float(id));
            } else {
                EXPECT_EQ(value.error(), kAudioUnitErr_InvalidParameter);
                EXPECT_THROW((void)element.GetParameter(id), ausdk::AUException);
            }
        }
    }
}

} // namespace
