// The module's entry points and its factory: one audio effect class a variant.

#include "vst3/Factory.h"
#include "vst3/Interfaces.h"

#include "orvane/Product.h"
#include "vst3/Utf16.h"
#include "vst3/Vst3Plugin.h"
#include "vst3/abi/Factory.h"

#include <cstdio>
#include <new>
#include <string>

namespace orvane::vst3plugin {

namespace {

template <std::size_t size>
void copyText(char (&out)[size], std::string_view text) {
    std::snprintf(out, size, "%.*s", int(text.size()), text.data());
}

const Variant* variantAt(std::int32_t index) {
    return index >= 0 && std::size_t(index) < variants.size() ? &variants[std::size_t(index)]
                                                              : nullptr;
}

// Every class's fields in PClassInfo2's shape; PClassInfoW takes the same in UTF-16.
template <class Info>
void describe(const Variant& v, Info& info) {
    info = {};
    const vst3::Uid id = classIdOf(v);
    std::copy(id.begin(), id.end(), info.cid);
    info.cardinality = vst3::manyInstances;
    copyText(info.category, vst3::audioEffectClass);
    info.classFlags = 0;
    copyText(info.subCategories, subCategories);
}

// The factory lives as long as the module: its references are counted for the form only.
class Factory final : public vst3::IPluginFactory3 {
public:
    vst3::tresult queryInterface(const vst3::Tuid iid, void** object) override {
        return handOut(*this, iid, object,
                       {{vst3::iidFUnknown, this},
                        {vst3::iidIPluginFactory, this},
                        {vst3::iidIPluginFactory2, this},
                        {vst3::iidIPluginFactory3, this}});
    }
    std::uint32_t addRef() override { return 1; }
    std::uint32_t release() override { return 1; }

    vst3::tresult getFactoryInfo(vst3::PFactoryInfo* info) override {
        if (info == nullptr) {
            return vst3::invalidArgument;
        }
        *info = {};
        copyText(info->vendor, vendor);
        copyText(info->url, urlRoot());
        info->flags = vst3::factoryUnicode;
        return vst3::resultOk;
    }

    std::int32_t countClasses() override { return std::int32_t(variants.size()); }

    vst3::tresult getClassInfo(std::int32_t index, vst3::PClassInfo* info) override {
        const Variant* v = variantAt(index);
        if (v == nullptr || info == nullptr) {
            return vst3::invalidArgument;
        }
        *info = {};
        const vst3::Uid id = classIdOf(*v);
        std::copy(id.begin(), id.end(), info->cid);
        info->cardinality = vst3::manyInstances;
        copyText(info->category, vst3::audioEffectClass);
        copyText(info->name, v->name);
        return vst3::resultOk;
    }

    vst3::tresult getClassInfo2(std::int32_t index, vst3::PClassInfo2* info) override {
        const Variant* v = variantAt(index);
        if (v == nullptr || info == nullptr) {
            return vst3::invalidArgument;
        }
        describe(*v, *info);
        copyText(info->name, v->name);
        copyText(info->vendor, vendor);
        copyText(info->version, product::version);
        copyText(info->sdkVersion, vst3::vstVersionString);
        return vst3::resultOk;
    }

    vst3::tresult getClassInfoUnicode(std::int32_t index, vst3::PClassInfoW* info) override {
        const Variant* v = variantAt(index);
        if (v == nullptr || info == nullptr) {
            return vst3::invalidArgument;
        }
        describe(*v, *info);
        vst3text::copyUtf16(info->name, v->name);
        vst3text::copyUtf16(info->vendor, vendor);
        vst3text::copyUtf16(info->version, product::version);
        vst3text::copyUtf16(info->sdkVersion, vst3::vstVersionString);
        return vst3::resultOk;
    }

    vst3::tresult createInstance(vst3::FIDString cid, vst3::FIDString iid, void** object) override {
        if (object == nullptr) {
            return vst3::invalidArgument;
        }
        *object = nullptr;
        if (cid == nullptr || iid == nullptr) {
            return vst3::invalidArgument;
        }
        for (const Variant& v : variants) {
            if (vst3::sameUid(cid, classIdOf(v))) {
                Plugin* plugin = new (std::nothrow) Plugin(v);
                if (plugin == nullptr) {
                    return vst3::outOfMemory;
                }
                const vst3::tresult result = plugin->queryInterface(iid, object);
                plugin->release();
                return result;
            }
        }
        return vst3::resultFalse;
    }

    vst3::tresult setHostContext(vst3::FUnknown*) override { return vst3::resultOk; }
};

Factory factory;

} // namespace

} // namespace orvane::vst3plugin

extern "C" {

__attribute__((visibility("default"))) vst3::IPluginFactory* GetPluginFactory() {
    return &orvane::vst3plugin::factory;
}

__attribute__((visibility("default"))) bool ModuleEntry(void*) {
    return true;
}

__attribute__((visibility("default"))) bool ModuleExit() {
    return true;
}
}
