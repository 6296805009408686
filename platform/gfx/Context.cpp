/*
 * Keeps a per-thread pointer to the current Context, and routes colour, shadow and save/restore
 * calls through it, so each call does nothing when no context is current. A Context takes its own
 * reference on the cairo context and scales user space by the pixel scale. Its save and restore
 * move its own State in step with cairo's stack. CurrentContext installs a context for its scope
 * and puts back the one before, so scopes must end in reverse order.
 */
#include "platform/gfx/Context.h"

#include <cairo.h>

namespace gfx {

namespace {
// One per thread, so a context made current on one thread is never seen by another.
thread_local Context* current = nullptr;
} // namespace

Context::Context(cairo_t* cairo, double pixelScale)
    : cairo_(cairo_reference(cairo)), pixelScale_(pixelScale) {
    cairo_scale(cairo_, pixelScale, pixelScale);
}

Context::~Context() {
    // Unwinds saves left unmatched, so both stacks are balanced before the reference is dropped.
    while (!saved_.empty()) {
        restore();
    }
    cairo_destroy(cairo_);
}

void Context::save() {
    cairo_save(cairo_);
    // Both stacks grow by one on each save, which keeps restore's depth check valid for cairo too.
    saved_.push_back(state_);
}

void Context::restore() {
    // Without this, cairo_restore would run with nothing saved.
    if (saved_.empty()) {
        return;
    }
    cairo_restore(cairo_);
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

Context* currentContext() {
    return current;
}

CurrentContext::CurrentContext(Context& context) : previous_(current) {
    current = &context;
}

CurrentContext::~CurrentContext() {
    current = previous_;
}

void saveGraphicsState() {
    if (Context* c = currentContext()) {
        c->save();
    }
}

void restoreGraphicsState() {
    if (Context* c = currentContext()) {
        c->restore();
    }
}

void Color::setFill() const {
    if (Context* c = currentContext()) {
        // Only recorded in the state; no cairo source is set here.
        c->state().fill = *this;
    }
}

void Color::setStroke() const {
    if (Context* c = currentContext()) {
        c->state().stroke = *this;
    }
}

void Shadow::set() const {
    if (Context* c = currentContext()) {
        c->state().shadow = *this;
    }
}

} // namespace gfx
