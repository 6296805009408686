#pragma once
// Scopes, property identifiers and the values they carry, parameter units and flags, and the
// keys of a unit's saved state.

#include <AudioToolbox/AUComponent.h>
#include <CoreFoundation/CFURL.h>

CF_EXTERN_C_BEGIN

enum {
    kAudioUnitScope_Global = 0,
    kAudioUnitScope_Input = 1,
    kAudioUnitScope_Output = 2,
    kAudioUnitScope_Group = 3,
};

enum {
    kAudioUnitProperty_ClassInfo = 0,
    kAudioUnitProperty_MakeConnection = 1,
    kAudioUnitProperty_SampleRate = 2,
    kAudioUnitProperty_ParameterList = 3,
    kAudioUnitProperty_ParameterInfo = 4,
    kAudioUnitProperty_StreamFormat = 8,
    kAudioUnitProperty_ElementCount = 11,
    kAudioUnitProperty_Latency = 12,
    kAudioUnitProperty_SupportedNumChannels = 13,
    kAudioUnitProperty_MaximumFramesPerSlice = 14,
    kAudioUnitProperty_ParameterValueStrings = 16,
    kAudioUnitProperty_TailTime = 20,
    kAudioUnitProperty_BypassEffect = 21,
    kAudioUnitProperty_LastRenderError = 22,
    kAudioUnitProperty_SetRenderCallback = 23,
    kAudioUnitProperty_FactoryPresets = 24,
    kAudioUnitProperty_RenderQuality = 26,
    kAudioUnitProperty_InPlaceProcessing = 29,
    kAudioUnitProperty_ElementName = 30,
    kAudioUnitProperty_CocoaUI = 31,
    kAudioUnitProperty_PresentPreset = 36,
};

// Identifiers below this are the platform's; a unit's own properties use this and above.
enum { kAudioUnitProperty_FirstCustomProperty = 64000 };

enum {
    kRenderQuality_Max = 127,
    kRenderQuality_High = 96,
};

typedef struct AURenderCallbackStruct {
    AURenderCallback inputProc;
    void* inputProcRefCon;
} AURenderCallbackStruct;

typedef struct AudioUnitConnection {
    AudioUnit sourceAudioUnit; // NULL disconnects
    UInt32 sourceOutputNumber;
    UInt32 destInputNumber;
} AudioUnitConnection;

// -1 on a side: any count there; {-1, -1}: any equal counts; {-1, -2} or {-2, -1}: any counts.
typedef struct AUChannelInfo {
    SInt16 inChannels;
    SInt16 outChannels;
} AUChannelInfo;

typedef struct AUPreset {
    SInt32 presetNumber; // below 0: a user preset; 0 and above: a factory preset's index
    CFStringRef presetName;
} AUPreset;

typedef UInt32 AudioUnitParameterUnit;
enum {
    kAudioUnitParameterUnit_Generic = 0,
    kAudioUnitParameterUnit_Boolean = 2,
    kAudioUnitParameterUnit_Percent = 3,
    kAudioUnitParameterUnit_Seconds = 4,
    kAudioUnitParameterUnit_Hertz = 8,
    kAudioUnitParameterUnit_Decibels = 13,
    kAudioUnitParameterUnit_LinearGain = 14,
    kAudioUnitParameterUnit_Milliseconds = 24,
    kAudioUnitParameterUnit_CustomUnit = 26,
};

typedef UInt32 AudioUnitParameterOptions;
enum {
    kAudioUnitParameterFlag_CFNameRelease = 1u << 4,
    kAudioUnitParameterFlag_OmitFromPresets = 1u << 13,
    kAudioUnitParameterFlag_MeterReadOnly = 1u << 15,
    kAudioUnitParameterFlag_DisplayLogarithmic = 1u << 22,
    kAudioUnitParameterFlag_CanRamp = 1u << 25,
    kAudioUnitParameterFlag_HasCFNameString = 1u << 27,
    kAudioUnitParameterFlag_IsReadable = 1u << 30,
    kAudioUnitParameterFlag_IsWritable = 1u << 31,
};

typedef struct AudioUnitParameterInfo {
    char name[52];        // legacy; left zero
    CFStringRef unitName; // for kAudioUnitParameterUnit_CustomUnit only
    UInt32 clumpID;
    CFStringRef cfNameString; // valid with kAudioUnitParameterFlag_HasCFNameString
    AudioUnitParameterUnit unit;
    AudioUnitParameterValue minValue;
    AudioUnitParameterValue maxValue;
    AudioUnitParameterValue defaultValue;
    AudioUnitParameterOptions flags;
} AudioUnitParameterInfo;

// Variable length: (size - sizeof(CFURLRef)) / sizeof(CFStringRef) class names.
typedef struct AudioUnitCocoaViewInfo {
    CFURLRef mCocoaAUViewBundleLocation;
    CFStringRef mCocoaAUViewClass[1];
} AudioUnitCocoaViewInfo;

// Keys of the class-info dictionary (a unit's saved state, also an .aupreset file's contents).
#define kAUPresetVersionKey "version"
#define kAUPresetTypeKey "type"
#define kAUPresetSubtypeKey "subtype"
#define kAUPresetManufacturerKey "manufacturer"
#define kAUPresetDataKey "data"
#define kAUPresetNameKey "name"
#define kAUPresetRenderQualityKey "render-quality"
#define kAUPresetElementNameKey "element-name"
#define kAUPresetPartKey "part"

#ifdef __cplusplus
static_assert(sizeof(AudioUnitParameterInfo) == 104 &&
                  offsetof(AudioUnitParameterInfo, unitName) == 56 &&
                  offsetof(AudioUnitParameterInfo, cfNameString) == 72 &&
                  offsetof(AudioUnitParameterInfo, flags) == 96,
              "parameter info layout");
static_assert(sizeof(AUPreset) == 16 && sizeof(AURenderCallbackStruct) == 16 &&
                  sizeof(AudioUnitConnection) == 16 && sizeof(AUChannelInfo) == 4,
              "property value layouts");
static_assert(sizeof(AudioUnitCocoaViewInfo) == 16, "view info layout");
#endif

CF_EXTERN_C_END
