#pragma once

#include <string>

typedef struct _XDisplay Display;

namespace orvane::lv2 {

// A tool tip: one line of text in a small window of its own above the host's windows, its
// top-left corner near a point of the screen; it goes with the object. The text is also the
// window's name, for whatever reads the screen. The UI thread only.
class ToolTipWindow {
public:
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

} // namespace orvane::lv2
