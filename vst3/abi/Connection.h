#pragma once

// The link a host makes between an effect's component and its controller, each handed the
// other's connection point, from the VST 3 ABI's public facts (see Base.h).

#include "vst3/abi/Base.h"

namespace vst3 {

// A message between the two; not read here.
class IMessage;

// Main thread. A host connects the two after initializing both and disconnects them before
// terminating either.
class IConnectionPoint : public FUnknown {
public:
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;
};
inline constexpr Uid iidIConnectionPoint = uid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

} // namespace vst3
