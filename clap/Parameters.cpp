// The parameters extension: the exposed parameters in the variant's list order, then the bypass.

#include "clap/Extensions.h"
#include "clap/Plugin.h"
#include "clap/abi/Extensions.h"
#include "core/ValueText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace orvane::clap {

namespace {

// The bypass as the parameters are defined: a switch, written On or Off.
constexpr Definition bypass{
    "Bypass", "", Unit::none, 0, 1, 0, true, false, false, Taper::linear, ValueText::onOff};

// id is listed.
const Definition& definitionOf(std::uint32_t id) {
    return id == bypassId ? bypass : definitions[id];
}

bool listed(const Plugin& plugin, clap_id id) {
    return plugin.value(id).has_value();
}

std::uint32_t count(const clap_plugin_t* plugin) {
    return static_cast<std::uint32_t>(Plugin::of(plugin).variant().exposed.size()) + 1;
}

bool getInfo(const clap_plugin_t* plugin, std::uint32_t index, clap_param_info_t* info) {
    const Variant& variant = Plugin::of(plugin).variant();
    if (info == nullptr || index > variant.exposed.size()) {
        return false;
    }
    *info = {};
    if (index == variant.exposed.size()) {
        info->id = bypassId;
        info->flags = clapParamIsBypass | clapParamIsStepped | clapParamIsAutomatable;
        std::snprintf(info->name, sizeof info->name, "%s", bypass.name);
        info->min_value = bypass.minimum;
        info->max_value = bypass.maximum;
        info->default_value = bypass.defaultValue;
        return true;
    }
    const std::uint32_t id = variant.exposed[index];
    const Definition& d = definitions[id];
    info->id = id;
    info->flags = clapParamIsAutomatable | (d.isSwitch ? clapParamIsStepped : 0u);
    std::snprintf(info->name, sizeof info->name, "%s", d.name);
    info->min_value = d.minimum;
    info->max_value = d.maximum;
    info->default_value = d.defaultValue;
    return true;
}

bool getValue(const clap_plugin_t* plugin, clap_id id, double* value) {
    const std::optional<double> v = Plugin::of(plugin).value(id);
    if (!v || value == nullptr) {
        return false;
    }
    *value = *v;
    return true;
}

bool valueToText(const clap_plugin_t* plugin, clap_id id, double value, char* text,
                 std::uint32_t capacity) {
    if (!listed(Plugin::of(plugin), id) || text == nullptr || capacity == 0 ||
        !std::isfinite(value)) {
        return false;
    }
    const std::string written = valueText(definitionOf(id), value);
    if (written.size() >= capacity) {
        return false;
    }
    std::memcpy(text, written.c_str(), written.size() + 1);
    return true;
}

bool textToValue(const clap_plugin_t* plugin, clap_id id, const char* text, double* value) {
    if (!listed(Plugin::of(plugin), id) || text == nullptr || value == nullptr) {
        return false;
    }
    const std::optional<double> v = parseValue(definitionOf(id), text);
    if (!v) {
        return false;
    }
    *value = *v;
    return true;
}

void flush(const clap_plugin_t* plugin, const clap_input_events_t* in,
           const clap_output_events_t* out) {
    Plugin::of(plugin).flush(in, out);
}

} // namespace

const clap_plugin_params_t parametersExtension{count,       getInfo,     getValue,
                                               valueToText, textToValue, flush};

} // namespace orvane::clap
