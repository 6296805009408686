#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Shadow.h"

#include <optional>
#include <vector>

typedef struct _cairo cairo_t;

namespace gfx {

// One drawing destination and its graphics state. Drawing calls (fills, strokes, clips, text,
// images, gradients) always go to the context that is current on the calling thread.
class Context {
public:
    // cairo's device space must be in pixels; user space starts scaled to points by pixelScale.
    Context(cairo_t* cairo, double pixelScale);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    cairo_t* cairo() const { return cairo_; }
    // Device pixels per point: 1 on an ordinary display, 2 on a dense one.
    double pixelScale() const { return pixelScale_; }

    // What cairo does not keep itself; saved and restored together with cairo's own state.
    struct State {
        Color fill{0, 0, 0, 1};
        Color stroke{0, 0, 0, 1};
        std::optional<Shadow> shadow;
    };
    State& state() { return state_; }

    void save();
    // A restore without a matching save is ignored.
    void restore();

private:
    cairo_t* cairo_;
    double pixelScale_;
    State state_;
    std::vector<State> saved_;
};

// The context drawing calls on this thread go to, or null: then they draw nothing.
Context* currentContext();

// Makes a context current for its own lifetime; the previous one is current again afterwards.
class CurrentContext {
public:
    explicit CurrentContext(Context& context);
    ~CurrentContext();
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    Context* previous_;
};

// Save and restore the clip, transform, colours and shadow of the current context.
void saveGraphicsState();
void restoreGraphicsState();

} // namespace gfx
