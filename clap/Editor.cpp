// The editor and the extensions through which the host shows it and drives it.
#include "clap/Editor.h"

#include "clap/Plugin.h"
#include "clap/Ticker.h"
#include "editor/Finish.h"
#include "editor/Layout.h"
#include "editor/Panel.h"
#include "editor/PluginConnection.h"
#include "x11/FinishImages.h"
#include "x11/X11Window.h"

#include <cmath>
#include <cstring>

namespace orvane::clap {

namespace {

// The host's timer, or the editor's own descriptor: often enough that a drag follows the pointer
// where the host does not watch the X connection; the panel polls the plug-in at its own 30 Hz on
// top.
constexpr std::uint32_t timerMilliseconds = 16;

template <class Extension>
const Extension* hostExtension(const clap_host_t* host, const char* id) {
    return host->get_extension != nullptr
               ? static_cast<const Extension*>(host->get_extension(host, id))
               : nullptr;
}

const clap_host_timer_support_t* hostTimers(const clap_host_t* host) {
    const auto* timers = hostExtension<clap_host_timer_support_t>(host, clapExtTimerSupport);
    return timers != nullptr && timers->register_timer != nullptr &&
                   timers->unregister_timer != nullptr
               ? timers
               : nullptr;
}

const clap_host_posix_fd_support_t* hostFds(const clap_host_t* host) {
    const auto* fds = hostExtension<clap_host_posix_fd_support_t>(host, clapExtPosixFdSupport);
    return fds != nullptr && fds->register_fd != nullptr && fds->unregister_fd != nullptr ? fds
                                                                                          : nullptr;
}

} // namespace

struct Editor::Shown {
    // The window lets go of the panel before the panel goes.
    std::shared_ptr<editor::Panel> panel;
    std::unique_ptr<x11::X11Window> window;
};

Editor::Editor(Plugin& plugin, const Variant& variant) : plugin_(plugin), variant_(variant) {}

Editor::~Editor() {
    destroy();
}

bool Editor::hostCanDrive() const {
    return hostTimers(plugin_.host()) != nullptr || hostFds(plugin_.host()) != nullptr;
}

bool Editor::create() {
    if (shown_ || !hostCanDrive()) {
        return false;
    }
    const clap_host_t* host = plugin_.host();
    hostTimers_ = hostTimers(host);
    hostFds_ = hostFds(host);
    hostGui_ = hostExtension<clap_host_gui_t>(host, clapExtGui);
    if (hostTimers_ != nullptr) {
        clap_id id = 0;
        if (!hostTimers_->register_timer(host, timerMilliseconds, &id)) {
            return false;
        }
        timer_ = id;
    } else {
        auto ticker = Ticker::start(timerMilliseconds);
        if (!ticker || !hostFds_->register_fd(host, ticker->fd(), clapPosixFdRead)) {
            return false;
        }
        ticker_ = std::move(ticker);
    }
    // Once per process: every panel draws from the same pair.
    editor::finishImages(hardwarePng(), chassisPng());
    shown_ = std::make_unique<Shown>();
    shown_->panel = std::make_shared<editor::Panel>(
        variant_, std::make_unique<editor::PluginConnection<Plugin>>(plugin_), "");
    return true;
}

void Editor::destroy() {
    closeWindow();
    if (timer_) {
        hostTimers_->unregister_timer(plugin_.host(), *timer_);
        timer_.reset();
    }
    if (ticker_) {
        hostFds_->unregister_fd(plugin_.host(), ticker_->fd());
        ticker_.reset();
    }
    shown_.reset();
    parent_ = 0;
    visible_ = false;
}

bool Editor::setScale(double scale) {
    if (!std::isfinite(scale) || scale < x11::smallestScale || scale > x11::largestScale) {
        return false;
    }
    if (scale != scale_) {
        scale_ = scale;
        if (shown_ && shown_->window) {
            // Drawn afresh at the new scale, in a window of the new size.
            openWindow();
            if (hostGui_ != nullptr && hostGui_->request_resize != nullptr) {
                hostGui_->request_resize(plugin_.host(), width(), height());
            }
        }
    }
    return true;
}

std::uint32_t Editor::width() const {
    return std::uint32_t(std::ceil(panelSize.width * scale_));
}

std::uint32_t Editor::height() const {
    return std::uint32_t(std::ceil(panelSize.height * scale_));
}

bool Editor::setParent(unsigned long parent) {
    if (!shown_ || parent == 0) {
        return false;
    }
    parent_ = parent;
    openWindow();
    return shown_->window != nullptr;
}

void Editor::setVisible(bool visible) {
    visible_ = visible;
    if (shown_ && shown_->window) {
        shown_->window->setVisible(visible);
    }
}

void Editor::run() {
    if (shown_ && shown_->window) {
        shown_->window->idle();
    }
}

void Editor::onFd(int fd) {
    if (ticker_ && fd == ticker_->fd()) {
        ticker_->take();
        run();
    } else if (fd >= 0 && fd == fd_) {
        run();
    }
}

void Editor::openWindow() {
    closeWindow();
    shown_->window = x11::X11Window::open(parent_, shown_->panel, scale_);
    if (!shown_->window) {
        return;
    }
    shown_->window->setVisible(visible_);
    if (hostFds_ != nullptr &&
        hostFds_->register_fd(plugin_.host(), shown_->window->connection(), clapPosixFdRead)) {
        fd_ = shown_->window->connection();
    }
}

void Editor::closeWindow() {
    if (fd_ >= 0) {
        hostFds_->unregister_fd(plugin_.host(), fd_);
        fd_ = -1;
    }
    if (shown_) {
        shown_->window.reset();
    }
}

namespace {

Editor& editorOf(const clap_plugin_t* plugin) {
    return Plugin::of(plugin).editor();
}

bool isX11(const char* api) {
    return api != nullptr && std::strcmp(api, clapWindowApiX11) == 0;
}

// Every call below keeps exceptions from crossing into the host: a failure is a refusal.
template <class F>
bool refusing(F&& f) {
    try {
        return f();
    } catch (...) {
        return false;
    }
}

// Whether the window can be shown this way; whether the host can drive it shows at create.
bool isApiSupported(const clap_plugin_t*, const char* api, bool floating) {
    return isX11(api) && !floating;
}

bool preferredApi(const clap_plugin_t*, const char** api, bool* floating) {
    if (api == nullptr || floating == nullptr) {
        return false;
    }
    *api = clapWindowApiX11;
    *floating = false;
    return true;
}

bool create(const clap_plugin_t* plugin, const char* api, bool floating) {
    return isX11(api) && !floating && refusing([&] { return editorOf(plugin).create(); });
}

void destroy(const clap_plugin_t* plugin) {
    editorOf(plugin).destroy();
}

bool setScale(const clap_plugin_t* plugin, double scale) {
    return refusing([&] { return editorOf(plugin).setScale(scale); });
}

bool getSize(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height) {
    if (width == nullptr || height == nullptr) {
        return false;
    }
    *width = editorOf(plugin).width();
    *height = editorOf(plugin).height();
    return true;
}

bool canResize(const clap_plugin_t*) {
    return false;
}

bool resizeHints(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints) {
    if (hints == nullptr) {
        return false;
    }
    *hints = {false, false, true, editorOf(plugin).width(), editorOf(plugin).height()};
    return true;
}

// The one size there is, whatever was asked.
bool adjustSize(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height) {
    return getSize(plugin, width, height);
}

bool setSize(const clap_plugin_t* plugin, std::uint32_t width, std::uint32_t height) {
    return width == editorOf(plugin).width() && height == editorOf(plugin).height();
}

bool setParent(const clap_plugin_t* plugin, const clap_window_t* window) {
    return window != nullptr && isX11(window->api) &&
           refusing([&] { return editorOf(plugin).setParent(window->x11); });
}

// Embedded only.
bool setTransient(const clap_plugin_t*, const clap_window_t*) {
    return false;
}

void suggestTitle(const clap_plugin_t*, const char*) {}

bool show(const clap_plugin_t* plugin) {
    editorOf(plugin).setVisible(true);
    return true;
}

bool hide(const clap_plugin_t* plugin) {
    editorOf(plugin).setVisible(false);
    return true;
}

void onTimer(const clap_plugin_t* plugin, clap_id id) {
    Editor& editor = editorOf(plugin);
    if (editor.timer() == id) {
        refusing([&] {
            editor.run();
            return true;
        });
    }
}

void onFd(const clap_plugin_t* plugin, int fd, std::uint32_t) {
    refusing([&] {
        editorOf(plugin).onFd(fd);
        return true;
    });
}

} // namespace

const clap_plugin_gui_t guiExtension{isApiSupported, preferredApi, create,    destroy,
                                     setScale,       getSize,      canResize, resizeHints,
                                     adjustSize,     setSize,      setParent, setTransient,
                                     suggestTitle,   show,         hide};
const clap_plugin_timer_support_t timerExtension{onTimer};
const clap_plugin_posix_fd_support_t fdExtension{onFd};

} // namespace orvane::clap
