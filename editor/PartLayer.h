#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Layer.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace orvane::editor {

// A moving part of the panel, drawn into a layer of its own and laid on the panel from there:
// its pixels are then the same in a redraw of the whole window and of any part of it. The last
// `kept` drawings are kept, each for what the part showed (its key); a part is drawn again only
// for a key none of them holds, or when the pixel scale or its place on the device changed.
template <class Key, std::size_t kept = 1>
class PartLayer {
public:
    // Lays the part on the current context as `paint` draws it for `key`, inside `area`, which
    // must hold all its ink and be the same whenever the key is.
    template <class Paint>
    void show(const Key& key, gfx::Rect area, const Paint& paint) {
        auto found = std::find_if(drawings_.begin(), drawings_.end(),
                                  [&](const Drawing& d) { return d.key == key; });
        if (found != drawings_.end() && !found->layer->fits(area)) {
            // Drawn for another scale or place, as every other drawing kept was.
            drawings_.clear();
            found = drawings_.end();
        }
        if (found == drawings_.end()) {
            if (drawings_.size() == kept) {
                drawings_.pop_back();
            }
            Drawing d{key, std::make_unique<gfx::Layer>(area)};
            d.layer->draw(paint);
            drawings_.insert(drawings_.begin(), std::move(d));
        } else {
            // The most recent first, the one to go when there is no room the oldest.
            std::rotate(drawings_.begin(), found, found + 1);
        }
        drawings_.front().layer->show();
    }

    std::size_t bytes() const {
        std::size_t total = 0;
        for (const Drawing& d : drawings_) {
            total += d.layer->bytes();
        }
        return total;
    }

private:
    struct Drawing {
        Key key;
        std::unique_ptr<gfx::Layer> layer;
    };
    std::vector<Drawing> drawings_;
};

} // namespace orvane::editor
