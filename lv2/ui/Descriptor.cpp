// The LV2 UIs of every variant, one descriptor each: the variant's panel in a window of the
// host's X11 window, reading and writing its plug-in's control ports. The one symbol the UI's
// library exports is here; each variant's bundle carries a copy of the library.
#include "editor/Layout.h"
#include "editor/Panel.h"
#include "lv2/Ports.h"
#include "lv2/ui/PortConnection.h"
#include "x11/EmbeddedEditor.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace orvane::lv2 {

namespace {

struct Features {
    void* parent = nullptr;
    const LV2UI_Resize* resize = nullptr;
    const LV2UI_Touch* touch = nullptr;
    const LV2_URID_Map* map = nullptr;
    const LV2_Options_Option* options = nullptr;
};

Features featuresOf(const LV2_Feature* const* features) {
    Features found;
    for (const LV2_Feature* const* f = features; f != nullptr && *f != nullptr; ++f) {
        const std::string_view uri = (*f)->URI;
        void* data = (*f)->data;
        if (uri == LV2_UI__parent) {
            found.parent = data;
        } else if (uri == LV2_UI__resize) {
            found.resize = static_cast<const LV2UI_Resize*>(data);
        } else if (uri == LV2_UI__touch) {
            found.touch = static_cast<const LV2UI_Touch*>(data);
        } else if (uri == LV2_URID__map) {
            found.map = static_cast<const LV2_URID_Map*>(data);
        } else if (uri == LV2_OPTIONS__options) {
            found.options = static_cast<const LV2_Options_Option*>(data);
        }
    }
    return found;
}

// The host's ui:scaleFactor option, when it gives one; else 1. One the editor cannot draw at
// leaves it at 1 (EmbeddedEditor::setScale).
double pixelScale(const Features& f) {
    if (f.map == nullptr || f.options == nullptr) {
        return 1;
    }
    const LV2_URID key = f.map->map(f.map->handle, LV2_UI__scaleFactor);
    const LV2_URID floatType = f.map->map(f.map->handle, LV2_ATOM__Float);
    for (const LV2_Options_Option* o = f.options; o->key != 0 || o->value != nullptr; ++o) {
        if (o->key != key || o->type != floatType || o->size != sizeof(float) ||
            o->value == nullptr) {
            continue;
        }
        float scale;
        std::memcpy(&scale, o->value, sizeof scale);
        return scale;
    }
    return 1;
}

// The host drives the UI by idling it, as the editor's Host takes by default; declared first, it
// outlives the editor.
struct Ui {
    x11::EmbeddedEditor::Host idled;
    x11::EmbeddedEditor editor{idled, panelSize};
    PortConnection* ports = nullptr; // owned by the editor's panel
};

LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char* plugin,
                         const char* bundlePath, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features);
void cleanup(LV2UI_Handle handle);
void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format,
               const void* buffer);
const void* extensionData(const char* uri);

// One UI per variant, in the order of `variants`, each under its own URI.
struct Descriptors {
    std::array<std::string, variants.size()> uris;
    std::array<LV2UI_Descriptor, variants.size()> uis;

    Descriptors() {
        for (std::size_t i = 0; i < variants.size(); ++i) {
            uris[i] = uiUri(variants[i]);
            uis[i] = {uris[i].c_str(), instantiate, cleanup, portEvent, extensionData};
        }
    }
};

const Descriptors& descriptors() {
    static const Descriptors all;
    return all;
}

// Host thread that owns the UI, like every call below.
LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char* plugin,
                         const char* bundlePath, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) {
    const Features f = featuresOf(features);
    const auto& uis = descriptors().uis;
    if (descriptor < uis.data() || descriptor >= uis.data() + uis.size()) {
        return nullptr;
    }
    const Variant& variant = variants[std::size_t(descriptor - uis.data())];
    // The port indices are only the variant's own plug-ins'.
    if (plugin == nullptr || (plugin != pluginUri(variant) && plugin != monoPluginUri(variant)) ||
        f.parent == nullptr || bundlePath == nullptr || widget == nullptr) {
        return nullptr;
    }
    try {
        auto ui = std::make_unique<Ui>();
        auto connection = std::make_unique<PortConnection>(variant, write, controller, f.touch);
        ui->ports = connection.get();
        ui->editor.setScale(pixelScale(f));
        ui->editor.setVisible(true);
        // The finish images sit in the bundle beside the UI's library.
        if (!ui->editor.create(std::make_shared<editor::Panel>(
                variant, std::move(connection), std::filesystem::path(bundlePath))) ||
            !ui->editor.setParent(reinterpret_cast<std::uintptr_t>(f.parent))) {
            return nullptr;
        }
        *widget = reinterpret_cast<LV2UI_Widget>(std::uintptr_t(ui->editor.xid()));
        if (f.resize != nullptr && f.resize->ui_resize != nullptr) {
            f.resize->ui_resize(f.resize->handle, int(ui->editor.width()),
                                int(ui->editor.height()));
        }
        return ui.release();
    } catch (...) {
        return nullptr;
    }
}

void cleanup(LV2UI_Handle handle) {
    delete static_cast<Ui*>(handle);
}

void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format,
               const void* buffer) {
    static_cast<Ui*>(handle)->ports->portEvent(port, size, format, buffer);
}

// Where the panel's 30 Hz poll, its events and its drawing happen: the host calls it often.
int idle(LV2UI_Handle handle) {
    try {
        static_cast<Ui*>(handle)->editor.run();
        return 0;
    } catch (...) {
        return 1; // the UI cannot go on; the host may close it
    }
}

const void* extensionData(const char* uri) {
    static const LV2UI_Idle_Interface idleInterface{idle};
    return std::string_view(uri) == LV2_UI__idleInterface ? &idleInterface : nullptr;
}

} // namespace

} // namespace orvane::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    const auto& uis = orvane::lv2::descriptors().uis;
    return index < uis.size() ? &uis[index] : nullptr;
}
