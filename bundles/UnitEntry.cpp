// A component bundle's entry: the factory function its Info.plist names, making the unit of the
// variant the bundle is built for. The build names both.

#include "unit/Orvane.h"

#include <AudioUnitSDK/AUPlugInDispatch.h>

namespace {

class BundleUnit final : public orvane::Orvane {
public:
    explicit BundleUnit(AudioComponentInstance component)
        : Orvane(component, orvane::variants[ORVANE_VARIANT - 1]) {}
};

} // namespace

extern "C" __attribute__((visibility("default"))) AudioComponentPlugInInterface*
ORVANE_FACTORY(const AudioComponentDescription* description) {
    return ausdk::APFactory<ausdk::AUBaseLookup, BundleUnit>::Factory(description);
}
