// The remote controls: one page holding the variant's controls in the panel's order, left to
// right, so that a host maps them to a controller's knobs as the panel lays them out; the slots
// the variant has no control for stay empty.

#include "clap/ClapPlugin.h"
#include "clap/Extensions.h"

#include <algorithm>
#include <cstdio>

namespace orvane::clap {

namespace {

std::uint32_t pageCount(const clap_plugin_t*) {
    return 1;
}

bool page(const clap_plugin_t* plugin, std::uint32_t index, clap_remote_controls_page_t* page) {
    if (index != 0 || page == nullptr) {
        return false;
    }
    const Variant& variant = Plugin::of(plugin).variant();
    *page = {};
    std::snprintf(page->section_name, sizeof page->section_name, "Strip");
    page->page_id = 0;
    std::snprintf(page->page_name, sizeof page->page_name, "Strip");
    std::fill(std::begin(page->param_ids), std::end(page->param_ids), clapInvalidId);
    std::copy_n(variant.exposed.begin(),
                std::min<std::size_t>(variant.exposed.size(), clapRemoteControlsCount),
                page->param_ids);
    page->is_for_preset = false;
    return true;
}

} // namespace

const clap_plugin_remote_controls_t remoteControlsExtension{pageCount, page};

} // namespace orvane::clap
