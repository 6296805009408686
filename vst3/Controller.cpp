// The edit controller's calls: the parameters hosts list, show and automate, and the editor's
// edits passed on to the host.

#include "core/ValueText.h"
#include "vst3/Programs.h"
#include "vst3/Utf16.h"
#include "vst3/View.h"
#include "vst3/Vst3Plugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace orvane::vst3plugin {

// The exposed parameters in the variant's list order, then the bypass, then the program change.
std::int32_t Plugin::getParameterCount() {
    return std::int32_t(listedCount(variant())) + 1;
}

vst3::tresult Plugin::getParameterInfo(std::int32_t index, vst3::ParameterInfo& info) {
    if (index == std::int32_t(listedCount(variant()))) {
        programParameterInfo(info);
        return vst3::resultOk;
    }
    const std::optional<std::uint32_t> id =
        index < 0 ? std::nullopt : listedId(variant(), std::size_t(index));
    if (!id) {
        return vst3::invalidArgument;
    }
    const Definition& d = *listedDefinition(variant(), *id);
    info = {};
    info.id = *id;
    vst3text::copyUtf16(info.title, d.name);
    vst3text::copyUtf16(info.shortTitle, d.name);
    vst3text::copyUtf16(info.units, unitSymbol(d.unit));
    info.stepCount = d.isSwitch ? 1 : 0;
    info.defaultNormalizedValue = fractionOf(d, d.defaultValue);
    info.unitId = vst3::rootUnitId;
    info.flags = vst3::parameterCanAutomate | (*id == bypassId ? vst3::parameterIsBypass : 0);
    return vst3::resultOk;
}

vst3::tresult Plugin::getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                            vst3::String128 text) {
    if (id == programId && text != nullptr) {
        const std::optional<std::size_t> index = programAt(valueNormalized);
        if (!index) {
            return vst3::invalidArgument;
        }
        vst3text::copyUtf16(*reinterpret_cast<vst3::String128*>(text), presets[*index].name);
        return vst3::resultOk;
    }
    const Definition* d = listedDefinition(variant(), id);
    if (d == nullptr || text == nullptr || !std::isfinite(valueNormalized)) {
        return vst3::invalidArgument;
    }
    // String128 arrives as a pointer: its size is the type's.
    vst3::String128& out = *reinterpret_cast<vst3::String128*>(text);
    vst3text::copyUtf16(out, valueText(*d, valueAt(*d, valueNormalized)));
    return vst3::resultOk;
}

vst3::tresult Plugin::getParamValueByString(vst3::ParamID id, vst3::char16* text,
                                            vst3::ParamValue& valueNormalized) {
    if (id == programId && text != nullptr) {
        const Preset* p = presetNamed(vst3text::utf8FromUtf16(std::u16string_view(text)));
        if (p == nullptr) {
            return vst3::resultFalse;
        }
        valueNormalized = programFraction(std::size_t(p - presets.data()));
        return vst3::resultOk;
    }
    const Definition* d = listedDefinition(variant(), id);
    if (d == nullptr || text == nullptr) {
        return vst3::invalidArgument;
    }
    const std::optional<double> v =
        parseValue(*d, vst3text::utf8FromUtf16(std::u16string_view(text)));
    if (!v) {
        return vst3::resultFalse;
    }
    valueNormalized = fractionOf(*d, *v);
    return vst3::resultOk;
}

vst3::ParamValue Plugin::normalizedParamToPlain(vst3::ParamID id,
                                                vst3::ParamValue valueNormalized) {
    if (id == programId) {
        return double(programAt(valueNormalized).value_or(0));
    }
    const Definition* d = listedDefinition(variant(), id);
    return d == nullptr ? 0 : valueAt(*d, valueNormalized);
}

vst3::ParamValue Plugin::plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) {
    if (id == programId) {
        return programFraction(std::size_t(std::clamp(plainValue, 0.0, double(programCount - 1))));
    }
    const Definition* d = listedDefinition(variant(), id);
    return d == nullptr ? 0 : fractionOf(*d, plainValue);
}

vst3::ParamValue Plugin::getParamNormalized(vst3::ParamID id) {
    if (id == programId) {
        return programFraction(program);
    }
    const Definition* d = listedDefinition(variant(), id);
    return d == nullptr ? 0 : fractionOf(*d, *instance.listedValue(id));
}

// Between blocks: in force from the next.
vst3::tresult Plugin::setParamNormalized(vst3::ParamID id, vst3::ParamValue value) {
    if (id == programId) {
        return choose(value);
    }
    const std::optional<float> v = incomingFraction(variant(), id, value);
    if (!v) {
        return vst3::invalidArgument;
    }
    instance.setListed(id, *v);
    return vst3::resultOk;
}

vst3::tresult Plugin::setComponentHandler(vst3::IComponentHandler* h) {
    if (h != nullptr) {
        h->addRef();
    }
    if (handler != nullptr) {
        handler->release();
    }
    handler = h;
    return vst3::resultOk;
}

vst3::IPlugView* Plugin::createView(vst3::FIDString name) {
    if (name == nullptr || std::strcmp(name, vst3::editorViewName) != 0) {
        return nullptr;
    }
    return new (std::nothrow) View(*this);
}

void Plugin::edit(std::uint32_t id, float v) {
    const Definition* d = listedDefinition(variant(), id);
    if (d == nullptr || id == bypassId) {
        return;
    }
    instance.set(id, v);
    if (handler != nullptr) {
        handler->performEdit(id, fractionOf(*d, instance.store().get(id)));
    }
}

void Plugin::gesture(std::uint32_t id, bool begin) {
    if (handler != nullptr && listedDefinition(variant(), id) != nullptr) {
        begin ? handler->beginEdit(id) : handler->endEdit(id);
    }
}

} // namespace orvane::vst3plugin
