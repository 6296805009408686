// The parameters extension: the exposed parameters in the variant's list order, then the bypass.

#include "clap/Extensions.h"
#include "clap/Plugin.h"
#include "clap/abi/Extensions.h"
#include "editor/Readout.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace orvane::clap {

namespace {

bool isSwitch(std::uint32_t id) {
    return id == bypassId || (id < parameterCount && definitions[id].isSwitch);
}

bool listed(const Plugin& plugin, clap_id id) {
    return plugin.value(id).has_value();
}

std::uint32_t count(const clap_plugin_t*) {
    return static_cast<std::uint32_t>(variant.exposed.size()) + 1;
}

bool getInfo(const clap_plugin_t*, std::uint32_t index, clap_param_info_t* info) {
    if (info == nullptr || index > variant.exposed.size()) {
        return false;
    }
    *info = {};
    if (index == variant.exposed.size()) {
        info->id = bypassId;
        info->flags = clapParamIsBypass | clapParamIsStepped | clapParamIsAutomatable;
        std::snprintf(info->name, sizeof info->name, "Bypass");
        info->min_value = 0;
        info->max_value = 1;
        info->default_value = 0;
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
    const std::string written = valueText(id, value);
    if (written.size() >= capacity) {
        return false;
    }
    std::memcpy(text, written.c_str(), written.size() + 1);
    return true;
}

bool textToValue(const clap_plugin_t* plugin, clap_id id, const char* text, double* value) {
    if (!listed(Plugin::of(plugin), id) || value == nullptr) {
        return false;
    }
    const std::optional<double> v = textValue(id, text);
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

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string valueText(std::uint32_t id, double value) {
    if (isSwitch(id)) {
        return value >= 0.5 ? "On" : "Off";
    }
    return editor::readout(id, static_cast<float>(value));
}

std::optional<double> textValue(std::uint32_t id, const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string_view t = text;
    const auto space = [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    };
    while (!t.empty() && space(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && space(t.back())) {
        t.remove_suffix(1);
    }
    if (isSwitch(id) && (sameWord(t, "on") || sameWord(t, "off"))) {
        return sameWord(t, "on") ? 1.0 : 0.0;
    }
    if (id == parameter::tone && sameWord(t, "flat")) {
        return 0.0;
    }
    const std::string number(t);
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    if (end == number.c_str() || !std::isfinite(v)) {
        return std::nullopt;
    }
    std::string_view unit = std::string_view(number).substr(std::size_t(end - number.c_str()));
    while (!unit.empty() && space(unit.front())) {
        unit.remove_prefix(1);
    }
    const char* expected = id < parameterCount ? definitions[id].unit : "";
    if (id == parameter::midFrequency && sameWord(unit, "khz")) {
        return v * 1000;
    }
    if (unit.empty() || sameWord(unit, expected)) {
        return v;
    }
    return std::nullopt;
}

const clap_plugin_params_t parametersExtension{count,       getInfo,     getValue,
                                               valueToText, textToValue, flush};

} // namespace orvane::clap
