#pragma once

#include "platform/ui/ClickCounter.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace orvane::host {

// A GTK 3 window showing one view: drawn at the screen's scale, fed the mouse with click counts
// and modifiers, showing the view's tool tips, and driving the main run loop's timers from a
// GTK timeout. Main thread; gtk_init first.
class GtkEditorWindow : public ui::Window {
public:
    GtkEditorWindow(std::shared_ptr<ui::View> view, const std::string& title);
    ~GtkEditorWindow() override;

    // Shows the window and runs GTK's main loop until it is closed or the process is sent
    // SIGINT or SIGTERM.
    void run();

private:
    void displayNeeded(gfx::Rect topDown) override;
    // The run loop's mode: event tracking while the button is held.
    ui::RunLoopMode mode() const;
    // Has GTK run the run loop when its next timer is due.
    void scheduleTick();

    struct Signals;
    friend struct Signals;

    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    unsigned tick = 0;
    bool tracking = false;
    // Made at the first press, from GTK's double-click settings.
    std::optional<ui::ClickCounter> clicks;
};

} // namespace orvane::host
