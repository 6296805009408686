// Component bundles on the search path, and loading them.

#include "Internal.h"

#include <syslog.h>

namespace {
thread_local std::string lastMessage;
}

void audiounit::fail(const std::string& message) {
    lastMessage = message;
    syslog(LOG_ERR, "audio components: %s", message.c_str());
}

void audiounit::succeed() {
    lastMessage.clear();
}

const char* OrvaneComponentRegistryLastMessage(void) {
    return lastMessage.c_str();
}

void audiounit::scanOnce() {}

AudioComponentFactoryFunction audiounit::factoryOf(AudioComponent component, OSStatus& status) {
    std::lock_guard lock(component->loading);
    if (component->factory == nullptr) {
        fail("\"" + component->name + "\" has no factory");
        status = kAudioUnitErr_FailedInitialization;
    }
    return component->factory;
}
