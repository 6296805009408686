#pragma once

// The audio processor: its buses' speaker arrangements, the per-block data and the parameter
// changes that come with it, from the VST 3 ABI's public facts (see Base.h).

#include "vst3/abi/Base.h"

namespace vst3 {

using ParamID = std::uint32_t;
using ParamValue = double; // normalised, 0 to 1

// A bus's channels, one bit per speaker.
using SpeakerArrangement = std::uint64_t;
inline constexpr SpeakerArrangement speakerL = 1u << 0;
inline constexpr SpeakerArrangement speakerR = 1u << 1;
inline constexpr SpeakerArrangement speakerM = 1u << 19;
inline constexpr SpeakerArrangement arrangementEmpty = 0;
inline constexpr SpeakerArrangement arrangementMono = speakerM;
inline constexpr SpeakerArrangement arrangementStereo = speakerL | speakerR;

// Process modes.
enum : std::int32_t {
    processRealtime = 0,
    processPrefetch = 1,
    processOffline = 2,
};
// Symbolic sample sizes.
enum : std::int32_t {
    sample32 = 0,
    sample64 = 1,
};

struct ProcessSetup {
    std::int32_t processMode;
    std::int32_t symbolicSampleSize;
    std::int32_t maxSamplesPerBlock;
    double sampleRate;
};

// One bus's buffers: as many as its arrangement has channels, of the block's sample size.
struct AudioBusBuffers {
    std::int32_t numChannels;
    std::uint64_t silenceFlags; // bit n: channel n is silent
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

// The points of one parameter in a block, in order of their offset in it.
class IParamValueQueue : public FUnknown {
public:
    virtual ParamID getParameterId() = 0;
    virtual std::int32_t getPointCount() = 0;
    virtual tresult getPoint(std::int32_t index, std::int32_t& sampleOffset, ParamValue& value) = 0;
    virtual tresult addPoint(std::int32_t sampleOffset, ParamValue value, std::int32_t& index) = 0;
};
inline constexpr Uid iidIParamValueQueue = uid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

// The block's parameter changes, one queue per parameter that changed.
class IParameterChanges : public FUnknown {
public:
    virtual std::int32_t getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(std::int32_t index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, std::int32_t& index) = 0;
};
inline constexpr Uid iidIParameterChanges = uid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

// Reached only through ProcessData's pointers, which an effect without event buses or a
// transport of its own does not follow.
class IEventList;
struct ProcessContext;

// Everything one process call gets. The host prepares buffers for every audio bus, active or
// not, in the order of the component's buses; a call with numSamples 0 only brings parameter
// changes.
struct ProcessData {
    std::int32_t processMode;
    std::int32_t symbolicSampleSize;
    std::int32_t numSamples;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges; // may be null
    IEventList* inputEvents;                   // may be null
    IEventList* outputEvents;                  // may be null
    ProcessContext* processContext;            // may be null
};

// process on the audio thread between setProcessing(true) and setProcessing(false); the rest on
// the main thread while the component is inactive, apart from the latency and tail.
class IAudioProcessor : public FUnknown {
public:
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, std::int32_t inputCount,
                                       SpeakerArrangement* outputs, std::int32_t outputCount) = 0;
    virtual tresult getBusArrangement(std::int32_t direction, std::int32_t index,
                                      SpeakerArrangement& arrangement) = 0;
    virtual tresult canProcessSampleSize(std::int32_t symbolicSampleSize) = 0;
    virtual std::uint32_t getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    virtual std::uint32_t getTailSamples() = 0;
};
inline constexpr Uid iidIAudioProcessor = uid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

// Which parts of ProcessData::processContext (the host's transport, tempo, time signature and
// clocks) the processor reads, as a set of flags a host may leave out when they are clear. Asked
// of the processor; mandatory for processors of SDK 3.7 and later.
class IProcessContextRequirements : public FUnknown {
public:
    virtual std::uint32_t getProcessContextRequirements() = 0;
};
inline constexpr Uid iidIProcessContextRequirements =
    uid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

} // namespace vst3

#include <cstddef>
static_assert(offsetof(vst3::ProcessSetup, sampleRate) == 16 && sizeof(vst3::ProcessSetup) == 24);
static_assert(offsetof(vst3::AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(vst3::AudioBusBuffers, channelBuffers32) == 16 &&
              offsetof(vst3::AudioBusBuffers, channelBuffers64) == 16 &&
              sizeof(vst3::AudioBusBuffers) == 24);
static_assert(offsetof(vst3::ProcessData, numOutputs) == 16 &&
              offsetof(vst3::ProcessData, inputs) == 24 &&
              offsetof(vst3::ProcessData, outputs) == 32 &&
              offsetof(vst3::ProcessData, inputParameterChanges) == 40 &&
              offsetof(vst3::ProcessData, outputParameterChanges) == 48 &&
              offsetof(vst3::ProcessData, inputEvents) == 56 &&
              offsetof(vst3::ProcessData, outputEvents) == 64 &&
              offsetof(vst3::ProcessData, processContext) == 72 && sizeof(vst3::ProcessData) == 80);
static_assert(vst3::arrangementStereo == 3 && vst3::arrangementMono == 0x80000);
