// The editor and the extensions through which the host shows it and drives it.
#include "clap/Editor.h"

#include "clap/ClapPlugin.h"
#include "clap/HostExtension.h"
#include "clap/Ticker.h"
#include "editor/Finish.h"
#include "editor/Layout.h"
#include "editor/Panel.h"
#include "editor/PluginConnection.h"
#include "resources/FinishImages.h"

#include <cstring>

namespace orvane::clap {

namespace {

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

Editor::Editor(Plugin& plugin, const Variant& variant)
    : plugin_(plugin), variant_(variant), embedded_(*this, panelSize) {}

Editor::~Editor() {
    destroy();
}

bool Editor::hostCanDrive() const {
    return hostTimers(plugin_.host()) != nullptr || hostFds(plugin_.host()) != nullptr;
}

bool Editor::create() {
    if (embedded_.created() || !hostCanDrive()) {
        return false;
    }
    const clap_host_t* host = plugin_.host();
    hostTimers_ = hostTimers(host);
    hostFds_ = hostFds(host);
    hostGui_ = hostExtension<clap_host_gui_t>(host, clapExtGui);
    // Once per process: every panel draws from the same pair.
    editor::finishImages(hardwarePng(), chassisPng());
    return embedded_.create(std::make_shared<editor::Panel>(
        variant_, std::make_unique<editor::PluginConnection<Plugin>>(plugin_), ""));
}

void Editor::onFd(int fd) {
    if (ticker_ && fd == ticker_->fd()) {
        ticker_->take();
        embedded_.tick();
    } else if (embedded_.watches(fd)) {
        embedded_.run();
    }
}

bool Editor::startTimer(std::uint32_t milliseconds) {
    if (hostTimers_ != nullptr) {
        clap_id id = 0;
        if (!hostTimers_->register_timer(plugin_.host(), milliseconds, &id)) {
            return false;
        }
        timer_ = id;
        return true;
    }
    auto ticker = Ticker::start(milliseconds);
    if (!ticker || !hostFds_->register_fd(plugin_.host(), ticker->fd(), clapPosixFdRead)) {
        return false;
    }
    ticker_ = std::move(ticker);
    return true;
}

void Editor::stopTimer() {
    if (timer_) {
        hostTimers_->unregister_timer(plugin_.host(), *timer_);
        timer_.reset();
    }
    if (ticker_) {
        hostFds_->unregister_fd(plugin_.host(), ticker_->fd());
        ticker_.reset();
    }
}

bool Editor::watch(int fd) {
    return hostFds_ != nullptr && hostFds_->register_fd(plugin_.host(), fd, clapPosixFdRead);
}

void Editor::unwatch(int fd) {
    hostFds_->unregister_fd(plugin_.host(), fd);
}

void Editor::resize(std::uint32_t width, std::uint32_t height) {
    if (hostGui_ != nullptr && hostGui_->request_resize != nullptr) {
        hostGui_->request_resize(plugin_.host(), width, height);
    }
}

namespace {

Editor& editorOf(const clap_plugin_t* plugin) {
    return Plugin::of(plugin).editor();
}

x11::EmbeddedEditor& embeddedOf(const clap_plugin_t* plugin) {
    return editorOf(plugin).embedded();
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
    return refusing([&] { return embeddedOf(plugin).setScale(scale); });
}

bool getSize(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height) {
    if (width == nullptr || height == nullptr) {
        return false;
    }
    *width = embeddedOf(plugin).width();
    *height = embeddedOf(plugin).height();
    return true;
}

bool canResize(const clap_plugin_t*) {
    return false;
}

bool resizeHints(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints) {
    if (hints == nullptr) {
        return false;
    }
    *hints = {false, false, true, embeddedOf(plugin).width(), embeddedOf(plugin).height()};
    return true;
}

// The one size there is, whatever was asked.
bool adjustSize(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height) {
    return getSize(plugin, width, height);
}

bool setSize(const clap_plugin_t* plugin, std::uint32_t width, std::uint32_t height) {
    return embeddedOf(plugin).isSize(width, height);
}

bool setParent(const clap_plugin_t* plugin, const clap_window_t* window) {
    return window != nullptr && isX11(window->api) &&
           refusing([&] { return embeddedOf(plugin).setParent(window->x11); });
}

// Embedded only.
bool setTransient(const clap_plugin_t*, const clap_window_t*) {
    return false;
}

void suggestTitle(const clap_plugin_t*, const char*) {}

bool show(const clap_plugin_t* plugin) {
    embeddedOf(plugin).setVisible(true);
    return true;
}

bool hide(const clap_plugin_t* plugin) {
    embeddedOf(plugin).setVisible(false);
    return true;
}

void onTimer(const clap_plugin_t* plugin, clap_id id) {
    Editor& editor = editorOf(plugin);
    if (editor.timer() == id) {
        refusing([&] {
            editor.embedded().tick();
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
