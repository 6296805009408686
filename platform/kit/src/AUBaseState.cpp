// Presets and the class-info dictionary: the unit's identity, its parameters as one big-endian
// blob, the preset name, the render quality and any element names.

#include <AudioUnitSDK/AUBase.h>

#include <cstring>
#include <string>
#include <vector>

namespace ausdk {
namespace {

void appendBigEndian(std::vector<UInt8>& out, UInt32 word) {
    out.push_back(static_cast<UInt8>(word >> 24));
    out.push_back(static_cast<UInt8>(word >> 16));
    out.push_back(static_cast<UInt8>(word >> 8));
    out.push_back(static_cast<UInt8>(word));
}

UInt32 readBigEndian(const UInt8* p) {
    return (UInt32{p[0]} << 24) | (UInt32{p[1]} << 16) | (UInt32{p[2]} << 8) | UInt32{p[3]};
}

// Owns one reference.
struct Owned {
    CFTypeRef ref;
    ~Owned() {
        if (ref != nullptr) {
            CFRelease(ref);
        }
    }
};

void setNumber(CFMutableDictionaryRef dict, CFStringRef key, SInt32 value) {
    Owned number{CFNumberCreate(nullptr, kCFNumberSInt32Type, &value)};
    CFDictionarySetValue(dict, key, number.ref);
}

// The key's value as a 32-bit integer, if it is a number holding exactly one.
bool getNumber(CFDictionaryRef dict, CFStringRef key, SInt32& out) {
    auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(dict, key));
    return number != nullptr && CFGetTypeID(number) == CFNumberGetTypeID() &&
           CFNumberGetValue(number, kCFNumberSInt32Type, &out);
}

CFStringRef decimal(UInt32 n) {
    return CFStringCreateWithCString(nullptr, std::to_string(n).c_str(), kCFStringEncodingUTF8);
}

bool parseDecimal(CFTypeRef key, UInt32& out) {
    const char* text =
        CFGetTypeID(key) == CFStringGetTypeID()
            ? CFStringGetCStringPtr(static_cast<CFStringRef>(key), kCFStringEncodingUTF8)
            : nullptr;
    if (text == nullptr || *text == '\0') {
        return false;
    }
    unsigned long long n = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || n > 0xFFFFFFFFull) {
            return false;
        }
        n = n * 10 + static_cast<unsigned>(*c - '0');
    }
    out = static_cast<UInt32>(n);
    return n <= 0xFFFFFFFFull;
}

constexpr AudioUnitScope savedScopes[] = {kAudioUnitScope_Global, kAudioUnitScope_Input,
                                          kAudioUnitScope_Output};
constexpr AudioUnitScope namedScopes[] = {kAudioUnitScope_Global, kAudioUnitScope_Input,
                                          kAudioUnitScope_Output, kAudioUnitScope_Group};

} // namespace

// Presets

OSStatus AUBase::GetPresets(CFArrayRef*) const {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::NewFactoryPresetSet(const AUPreset&) {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::NewCustomPresetSet(const AUPreset& inNewCustomPreset) {
    CFRetain(inNewCustomPreset.presetName);
    if (mCurrentPreset.presetName != nullptr) {
        CFRelease(mCurrentPreset.presetName);
    }
    mCurrentPreset = inNewCustomPreset;
    return noErr;
}

bool AUBase::SetAFactoryPresetAsCurrent(const AUPreset& inPreset) {
    if (inPreset.presetNumber < 0 || inPreset.presetName == nullptr) {
        return false;
    }
    CFRetain(inPreset.presetName);
    if (mCurrentPreset.presetName != nullptr) {
        CFRelease(mCurrentPreset.presetName);
    }
    mCurrentPreset = inPreset;
    return true;
}

// Saved state

OSStatus AUBase::SaveState(CFPropertyListRef* outData) {
    const AudioComponentDescription description = GetComponentDescription();
    Owned dict{CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                         &kCFTypeDictionaryValueCallBacks)};
    auto* state = static_cast<CFMutableDictionaryRef>(const_cast<void*>(dict.ref));
    setNumber(state, CFSTR(kAUPresetVersionKey), 0);
    setNumber(state, CFSTR(kAUPresetTypeKey), static_cast<SInt32>(description.componentType));
    setNumber(state, CFSTR(kAUPresetSubtypeKey), static_cast<SInt32>(description.componentSubType));
    setNumber(state, CFSTR(kAUPresetManufacturerKey),
              static_cast<SInt32>(description.componentManufacturer));

    // Per element with parameters: scope, element, count, then (identifier, value bits) pairs;
    // parameters marked for omission from presets, and meters, are left out.
    std::vector<UInt8> blob;
    std::vector<AudioUnitParameterID> ids;
    for (AudioUnitScope scopeID : savedScopes) {
        const AUScope& scope = GetScope(scopeID);
        for (UInt32 e = 0; e < scope.GetNumberOfElements(); ++e) {
            const AUElement* element = scope.GetElement(e);
            if (element->GetNumberOfParameters() == 0) {
                continue;
            }
            ids.resize(element->GetNumberOfParameters());
            element->GetParameterList(ids.data());
            appendBigEndian(blob, scopeID);
            appendBigEndian(blob, e);
            const std::size_t countAt = blob.size();
            appendBigEndian(blob, 0);
            UInt32 count = 0;
            for (AudioUnitParameterID id : ids) {
                AudioUnitParameterInfo info{};
                if (GetParameterInfo(scopeID, id, info) == noErr) {
                    if (info.flags & kAudioUnitParameterFlag_CFNameRelease) {
                        if (info.cfNameString != nullptr) {
                            CFRelease(info.cfNameString);
                        }
                        if (info.unitName != nullptr) {
                            CFRelease(info.unitName);
                        }
                    }
                    if (info.flags & (kAudioUnitParameterFlag_OmitFromPresets |
                                      kAudioUnitParameterFlag_MeterReadOnly)) {
                        continue;
                    }
                }
                const Float32 value = *element->GetParameterOrError(id);
                UInt32 bits;
                std::memcpy(&bits, &value, sizeof bits);
                appendBigEndian(blob, id);
                appendBigEndian(blob, bits);
                ++count;
            }
            blob[countAt] = static_cast<UInt8>(count >> 24);
            blob[countAt + 1] = static_cast<UInt8>(count >> 16);
            blob[countAt + 2] = static_cast<UInt8>(count >> 8);
            blob[countAt + 3] = static_cast<UInt8>(count);
        }
    }
    Owned data{CFDataCreate(nullptr, blob.data(), static_cast<CFIndex>(blob.size()))};
    CFDictionarySetValue(state, CFSTR(kAUPresetDataKey), data.ref);

    CFDictionarySetValue(state, CFSTR(kAUPresetNameKey),
                         mCurrentPreset.presetName != nullptr ? mCurrentPreset.presetName
                                                              : CFSTR("Untitled"));

    UInt32 quality = 0;
    if (DispatchGetProperty(kAudioUnitProperty_RenderQuality, kAudioUnitScope_Global, 0,
                            &quality) == noErr) {
        setNumber(state, CFSTR(kAUPresetRenderQualityKey), static_cast<SInt32>(quality));
    }

    Owned names{CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                          &kCFTypeDictionaryValueCallBacks)};
    auto* byScope = static_cast<CFMutableDictionaryRef>(const_cast<void*>(names.ref));
    for (AudioUnitScope scopeID : namedScopes) {
        const AUScope& scope = GetScope(scopeID);
        Owned inScope{nullptr};
        for (UInt32 e = 0; e < scope.GetNumberOfElements(); ++e) {
            const AUElement* element = scope.GetElement(e);
            if (!element->HasName()) {
                continue;
            }
            if (inScope.ref == nullptr) {
                inScope.ref = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                        &kCFTypeDictionaryValueCallBacks);
            }
            Owned key{decimal(e)};
            CFDictionarySetValue(
                static_cast<CFMutableDictionaryRef>(const_cast<void*>(inScope.ref)), key.ref,
                element->GetName());
        }
        if (inScope.ref != nullptr) {
            Owned key{decimal(scopeID)};
            CFDictionarySetValue(byScope, key.ref, inScope.ref);
        }
    }
    if (CFDictionaryGetCount(byScope) > 0) {
        CFDictionarySetValue(state, CFSTR(kAUPresetElementNameKey), byScope);
    }

    *outData = CFRetain(state);
    return noErr;
}

OSStatus AUBase::RestoreState(CFPropertyListRef inData) {
    if (inData == nullptr || CFGetTypeID(inData) != CFDictionaryGetTypeID()) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    auto state = static_cast<CFDictionaryRef>(inData);
    if (CFDictionaryContainsKey(state, CFSTR(kAUPresetPartKey))) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    // The type is not compared: a state may move between unit types of one maker.
    const AudioComponentDescription description = GetComponentDescription();
    SInt32 version = -1, subtype = 0, manufacturer = 0;
    if (!getNumber(state, CFSTR(kAUPresetVersionKey), version) || version != 0 ||
        !getNumber(state, CFSTR(kAUPresetSubtypeKey), subtype) ||
        static_cast<UInt32>(subtype) != description.componentSubType ||
        !getNumber(state, CFSTR(kAUPresetManufacturerKey), manufacturer) ||
        static_cast<UInt32>(manufacturer) != description.componentManufacturer) {
        return kAudioUnitErr_InvalidPropertyValue;
    }

    auto data = static_cast<CFDataRef>(CFDictionaryGetValue(state, CFSTR(kAUPresetDataKey)));
    if (data != nullptr && CFGetTypeID(data) == CFDataGetTypeID()) {
        const UInt8* p = CFDataGetBytePtr(data);
        const UInt8* end = p + CFDataGetLength(data);
        while (end - p >= 12) {
            const UInt32 scopeID = readBigEndian(p);
            const UInt32 elementID = readBigEndian(p + 4);
            const UInt32 count = readBigEndian(p + 8);
            p += 12;
            if (static_cast<std::size_t>(end - p) / 8 < count) {
                break; // a truncated blob: what is whole has been applied
            }
            AUElement* element =
                scopeID <= kAudioUnitScope_Group ? GetElement(scopeID, elementID) : nullptr;
            for (UInt32 i = 0; element != nullptr && i < count; ++i) {
                const UInt32 bits = readBigEndian(p + 8 * i + 4);
                Float32 value;
                std::memcpy(&value, &bits, sizeof value);
                // An identifier the unit does not know is skipped once it is initialised.
                (void)element->SetParameterOrError(readBigEndian(p + 8 * i), value);
            }
            p += 8 * static_cast<std::size_t>(count);
        }
    }

    auto name = static_cast<CFStringRef>(CFDictionaryGetValue(state, CFSTR(kAUPresetNameKey)));
    const AUPreset preset{
        -1, name != nullptr && CFGetTypeID(name) == CFStringGetTypeID() ? name : CFSTR("Untitled")};
    NewCustomPresetSet(preset);
    PropertyChanged(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0);

    SInt32 quality = 0;
    if (getNumber(state, CFSTR(kAUPresetRenderQualityKey), quality)) {
        const UInt32 value = static_cast<UInt32>(quality);
        DispatchSetProperty(kAudioUnitProperty_RenderQuality, kAudioUnitScope_Global, 0, &value,
                            sizeof value);
    }

    auto names =
        static_cast<CFDictionaryRef>(CFDictionaryGetValue(state, CFSTR(kAUPresetElementNameKey)));
    if (names != nullptr && CFGetTypeID(names) == CFDictionaryGetTypeID()) {
        const CFIndex scopes = CFDictionaryGetCount(names);
        std::vector<const void*> scopeKeys(static_cast<std::size_t>(scopes));
        std::vector<const void*> scopeValues(static_cast<std::size_t>(scopes));
        CFDictionaryGetKeysAndValues(names, scopeKeys.data(), scopeValues.data());
        for (CFIndex s = 0; s < scopes; ++s) {
            UInt32 scopeID = 0;
            if (!parseDecimal(scopeKeys[s], scopeID) || scopeID > kAudioUnitScope_Group ||
                CFGetTypeID(scopeValues[s]) != CFDictionaryGetTypeID()) {
                continue;
            }
            auto inScope = static_cast<CFDictionaryRef>(scopeValues[s]);
            const CFIndex count = CFDictionaryGetCount(inScope);
            std::vector<const void*> keys(static_cast<std::size_t>(count));
            std::vector<const void*> values(static_cast<std::size_t>(count));
            CFDictionaryGetKeysAndValues(inScope, keys.data(), values.data());
            for (CFIndex i = 0; i < count; ++i) {
                UInt32 elementID = 0;
                AUElement* element =
                    parseDecimal(keys[i], elementID) ? GetElement(scopeID, elementID) : nullptr;
                if (element != nullptr && CFGetTypeID(values[i]) == CFStringGetTypeID()) {
                    element->SetName(static_cast<CFStringRef>(values[i]));
                }
            }
        }
    }
    return noErr;
}

} // namespace ausdk
