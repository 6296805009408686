#pragma once

#include <string>

typedef struct _XDisplay Display;

namespace orvane::x11 {

// A tool tip: one line of text in a small window of its own above the host's windows, below and
// right of the pointer, or above it at the bottom of the screen, never under it; it goes with the
// object. The text is also the
// window's name, for whatever reads the screen. The UI thread only.
class ToolTipWindow {
public:
    // The pointer is at (rootX, rootY) of the screen.
    ToolTipWindow(Display* display, std::string text, int rootX, int rootY, double pixelScale);
    ~ToolTipWindow();
    ToolTipWindow(const ToolTipWindow&) = delete;
    ToolTipWindow& operator=(const ToolTipWindow&) = delete;

    const std::string& text() const { return text_; }

private:
    Display* display_;
    unsigned long window_ = 0;
    std::string text_;
};

} // namespace orvane::x11
