#include "GtkEditorWindow.h"

#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvane::host {

namespace {

// The longest the run loop waits unlooked at: a timer made meanwhile fires no later than this.
constexpr double longestWait = 0.05;

double seconds() {
    return double(g_get_monotonic_time()) / 1e6;
}

std::uint32_t modifiers(unsigned state) {
    return ((state & GDK_SHIFT_MASK) != 0 ? ui::modifierShift : 0) |
           ((state & GDK_CONTROL_MASK) != 0 ? ui::modifierControl : 0) |
           ((state & GDK_MOD1_MASK) != 0 ? ui::modifierOption : 0);
}

} // namespace

struct GtkEditorWindow::Signals {
    static gboolean draw(GtkWidget* widget, cairo_t* cr, gpointer self) {
        auto& w = *static_cast<GtkEditorWindow*>(self);
        const int scale = gtk_widget_get_scale_factor(widget);
        w.updatePicture(scale);
        const gfx::Bitmap* picture = w.picture();
        if (picture == nullptr) {
            return TRUE;
        }
        // GTK's context is in points with the screen's scale in its device, and clipped to what
        // GTK redraws: the parts the view asked for and those the screen lost. The picture is in
        // pixels.
        cairo_save(cr);
        cairo_scale(cr, 1.0 / scale, 1.0 / scale);
        cairo_set_source_surface(cr, picture->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        return TRUE;
    }

    static gboolean press(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto& w = *static_cast<GtkEditorWindow*>(data);
        // GTK reports double presses twice over; the count is kept here instead.
        if (e->type != GDK_BUTTON_PRESS || e->button != 1) {
            return TRUE;
        }
        if (!w.clicks) {
            int interval = 400, distance = 5;
            g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &interval,
                         "gtk-double-click-distance", &distance, nullptr);
            w.clicks.emplace(interval / 1000.0, distance);
        }
        const int count = w.clicks->press(seconds(), {e->x, e->y});
        w.tracking = true;
        w.deliverMouseDown({e->x, e->y}, count, modifiers(e->state));
        return TRUE;
    }

    static gboolean release(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto& w = *static_cast<GtkEditorWindow*>(data);
        if (e->button == 1 && w.tracking) {
            w.tracking = false;
            w.deliverMouseUp({e->x, e->y}, modifiers(e->state));
        }
        return TRUE;
    }

    static gboolean motion(GtkWidget*, GdkEventMotion* e, gpointer data) {
        auto& w = *static_cast<GtkEditorWindow*>(data);
        if (w.tracking) {
            w.deliverMouseDragged({e->x, e->y}, modifiers(e->state));
        }
        return TRUE;
    }

    static gboolean toolTip(GtkWidget*, gint x, gint y, gboolean, GtkTooltip* tip, gpointer data) {
        auto& w = *static_cast<GtkEditorWindow*>(data);
        const auto& view = w.contentView();
        if (!view) {
            return FALSE;
        }
        const auto text =
            view->toolTipAt(view->convertPointFromWindow(w.windowPoint({double(x), double(y)})));
        if (!text || text->empty()) {
            return FALSE;
        }
        gtk_tooltip_set_text(tip, text->c_str());
        return TRUE;
    }

    static void destroyed(GtkWidget*, gpointer data) {
        auto& w = *static_cast<GtkEditorWindow*>(data);
        w.window = nullptr;
        w.area = nullptr;
        gtk_main_quit();
    }

    static gboolean tick(gpointer data) {
        auto& w = *static_cast<GtkEditorWindow*>(data);
        ui::RunLoop::main().runUntil(seconds(), w.mode());
        w.scheduleTick();
        return G_SOURCE_REMOVE; // the next is scheduled
    }
};

GtkEditorWindow::GtkEditorWindow(std::shared_ptr<ui::View> view, const std::string& title) {
    // The run loop's clock follows the monotonic clock from here on.
    ui::RunLoop::main().runUntil(seconds(), ui::RunLoopMode::defaultMode);
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    area = gtk_drawing_area_new();
    const gfx::Rect frame = view->frame();
    gtk_widget_set_size_request(area, int(std::ceil(frame.width)), int(std::ceil(frame.height)));
    gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_POINTER_MOTION_MASK);
    gtk_widget_set_has_tooltip(area, TRUE);
    g_signal_connect(area, "draw", G_CALLBACK(Signals::draw), this);
    g_signal_connect(area, "button-press-event", G_CALLBACK(Signals::press), this);
    g_signal_connect(area, "button-release-event", G_CALLBACK(Signals::release), this);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(Signals::motion), this);
    g_signal_connect(area, "query-tooltip", G_CALLBACK(Signals::toolTip), this);
    g_signal_connect(window, "destroy", G_CALLBACK(Signals::destroyed), this);
    gtk_container_add(GTK_CONTAINER(window), area);
    setContentView(std::move(view));
    scheduleTick();
}

ui::RunLoopMode GtkEditorWindow::mode() const {
    return tracking ? ui::RunLoopMode::eventTracking : ui::RunLoopMode::defaultMode;
}

void GtkEditorWindow::scheduleTick() {
    // GTK wakes when the run loop's next timer is due, not every few milliseconds: each wakeup
    // costs a round of GTK's main loop, which at rest was most of what the window cost.
    double wait = longestWait;
    if (const std::optional<double> next = ui::RunLoop::main().nextFireDate(mode())) {
        wait = std::clamp(*next - seconds(), 0.001, longestWait);
    }
    tick = g_timeout_add(unsigned(std::ceil(wait * 1000)), Signals::tick, this);
}

GtkEditorWindow::~GtkEditorWindow() {
    g_source_remove(tick);
    setContentView(nullptr);
    if (window != nullptr) {
        g_signal_handlers_disconnect_by_data(window, this);
        gtk_widget_destroy(window);
    }
}

void GtkEditorWindow::run() {
    // Ctrl-C or a polite kill closes the editor as its window's close button does.
    const auto quit = [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_CONTINUE; // removed below
    };
    const unsigned interrupt = g_unix_signal_add(SIGINT, quit, nullptr);
    const unsigned terminate = g_unix_signal_add(SIGTERM, quit, nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    g_source_remove(interrupt);
    g_source_remove(terminate);
}

void GtkEditorWindow::displayNeeded(gfx::Rect topDown) {
    if (area != nullptr) {
        const int x = int(std::floor(topDown.x)), y = int(std::floor(topDown.y));
        gtk_widget_queue_draw_area(area, x, y, int(std::ceil(topDown.maxX())) - x,
                                   int(std::ceil(topDown.maxY())) - y);
    }
}

} // namespace orvane::host
