#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Layer.h"

#include <cstddef>
#include <memory>

namespace orvane::editor {

// A moving part of the panel, drawn into a layer of its own and laid on the panel from there:
// its pixels are then the same in a redraw of the whole window and of any part of it. The last
// drawing is kept for the next frame, and drawn again only when what the part shows (its key),
// the pixel scale or its place on the device changes.
template <class Key>
class PartLayer {
public:
    // Lays the part on the current context as `paint` draws it for `key`, inside `area`, which
    // must hold all its ink and be the same whenever the key is.
    template <class Paint>
    void show(const Key& key, gfx::Rect area, const Paint& paint) {
        if (!layer_ || !(key == key_) || !layer_->fits(area)) {
            layer_ = std::make_unique<gfx::Layer>(area);
            layer_->draw(paint);
            key_ = key;
        }
        layer_->show();
    }

    std::size_t bytes() const { return layer_ ? layer_->bytes() : 0; }

private:
    std::unique_ptr<gfx::Layer> layer_;
    Key key_{};
};

} // namespace orvane::editor
