// The parameters extension: the exposed parameters in the variant's list order, then the bypass.

#include "clap/ClapPlugin.h"
#include "clap/Extensions.h"
#include "clap/abi/Extensions.h"
#include "core/ValueText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace orvane::clap {

namespace {

// id is listed when the variant lists it: its definition, or null.
const Definition* definitionOf(const clap_plugin_t* plugin, clap_id id) {
    return listedDefinition(Plugin::of(plugin).variant(), id);
}

std::uint32_t count(const clap_plugin_t* plugin) {
    return static_cast<std::uint32_t>(listedCount(Plugin::of(plugin).variant()));
}

bool getInfo(const clap_plugin_t* plugin, std::uint32_t index, clap_param_info_t* info) {
    const std::optional<std::uint32_t> id = listedId(Plugin::of(plugin).variant(), index);
    if (info == nullptr || !id) {
        return false;
    }
    const Definition& d = *definitionOf(plugin, *id);
    *info = {};
    info->id = *id;
    info->flags = clapParamIsAutomatable | (d.isSwitch ? clapParamIsStepped : 0u) |
                  (*id == bypassId ? clapParamIsBypass : 0u);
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
    const Definition* d = definitionOf(plugin, id);
    if (d == nullptr || text == nullptr || capacity == 0 || !std::isfinite(value)) {
        return false;
    }
    const std::string written = valueText(*d, value);
    if (written.size() >= capacity) {
        return false;
    }
    std::memcpy(text, written.c_str(), written.size() + 1);
    return true;
}

bool textToValue(const clap_plugin_t* plugin, clap_id id, const char* text, double* value) {
    const Definition* d = definitionOf(plugin, id);
    if (d == nullptr || text == nullptr || value == nullptr) {
        return false;
    }
    const std::optional<double> v = parseValue(*d, text);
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
