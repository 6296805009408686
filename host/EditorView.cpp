/*
 * Asks the Audio Unit for its Cocoa view description, takes the first view class name and releases
 * the Core Foundation references the property returned. It then builds the view through
 * ui::makeViewFactory under that name, throwing a Failure that names the plug-in at each step that
 * can fail.
 */
#include "EditorView.h"

#include "Failure.h"
#include "Utf8.h"

#include "platform/ui/ViewFactory.h"

namespace orvane::host {

std::shared_ptr<ui::View> openEditor(AudioUnit unit, const std::string& plugin) {
    AudioUnitCocoaViewInfo info{};
    UInt32 size = sizeof info;
    // A reply shorter than the struct counts the same as a failed call: the plug-in has no editor.
    if (AudioUnitGetProperty(unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info,
                             &size) != noErr ||
        size < sizeof info) {
        throw Failure(plugin + " has no editor.");
    }
    // The name is copied before release, because the caller owns the returned references.
    const std::string name = utf8(info.mCocoaAUViewClass[0]);
    if (info.mCocoaAUViewBundleLocation != nullptr) {
        CFRelease(info.mCocoaAUViewBundleLocation);
    }
    if (info.mCocoaAUViewClass[0] != nullptr) {
        CFRelease(info.mCocoaAUViewClass[0]);
    }
    const std::unique_ptr<ui::ViewFactory> factory = ui::makeViewFactory(name);
    if (!factory) {
        throw Failure(plugin + " names the editor '" + name +
                      "', which its bundle does not offer.");
    }
    std::shared_ptr<ui::View> view = factory->uiViewForAudioUnit(unit, {});
    if (!view) {
        throw Failure(plugin + "'s editor could not be made.");
    }
    return view;
}

} // namespace orvane::host
