/*
 * Maps class names to factory functions in a process-wide table guarded by a mutex, so
 * registration and lookup may come from any thread.
 */
#include "platform/ui/ViewFactory.h"

#include <map>
#include <mutex>
#include <string>

namespace ui {

namespace {

struct Classes {
    std::mutex mutex;
    std::map<std::string, ViewFactoryClass, std::less<>> byName;
};

// Never destroyed: bundles register from their static initialisers, in any order.
Classes& classes() {
    static auto* c = new Classes;
    return *c;
}

} // namespace

bool registerViewFactoryClass(std::string_view name, ViewFactoryClass make) {
    if (make == nullptr) {
        return false;
    }
    Classes& c = classes();
    const std::lock_guard lock(c.mutex);
    // emplace leaves an existing entry untouched, so the first registration of a name stands.
    return c.byName.emplace(std::string(name), make).second;
}

std::unique_ptr<ViewFactory> makeViewFactory(std::string_view name) {
    Classes& c = classes();
    ViewFactoryClass make = nullptr;
    {
        const std::lock_guard lock(c.mutex);
        const auto found = c.byName.find(name);
        if (found == c.byName.end()) {
            return nullptr;
        }
        make = found->second;
    }
    // Called outside the lock, so a factory may itself register or look up classes.
    return make();
}

} // namespace ui
