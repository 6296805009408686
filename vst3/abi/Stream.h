#pragma once

// The byte stream a host hands over for a state to be saved into or loaded from, from the VST 3
// ABI's public facts (see Base.h).

#include "vst3/abi/Base.h"

namespace vst3 {

enum : std::int32_t {
    seekSet = 0, // from the start
    seekCurrent = 1,
    seekEnd = 2,
};

// read and write may move fewer bytes than asked, saying how many through the last argument
// when it is not null; resultOk with 0 bytes read is the end of the stream.
class IBStream : public FUnknown {
public:
    virtual tresult read(void* buffer, std::int32_t bytes, std::int32_t* bytesRead) = 0;
    virtual tresult write(void* buffer, std::int32_t bytes, std::int32_t* bytesWritten) = 0;
    virtual tresult seek(std::int64_t position, std::int32_t mode, std::int64_t* result) = 0;
    virtual tresult tell(std::int64_t* position) = 0;
};
inline constexpr Uid iidIBStream = uid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

} // namespace vst3
