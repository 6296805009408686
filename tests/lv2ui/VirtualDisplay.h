#pragma once

// Ahead of Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvane::test {

// An Xvfb server of this test process's own, on a display number the server picks itself; DISPLAY
// names it while it lives. The server ends when its last client leaves, and this holds a
// connection of its own until it goes: so one UI after another can connect, and a test process
// that dies takes the server with it.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ready[2];
        if (pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        const std::string fd = std::to_string(ready[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",    "0",
                              "2400x800x24", "-nolisten",  "tcp",      "-terminate", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned =
            posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (spawned != 0) {
            pid_ = 0;
            close(ready[0]);
            ADD_FAILURE() << "Xvfb did not start";
            return;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        if (number.empty()) {
            ADD_FAILURE() << "Xvfb gave no display";
            return;
        }
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
        anchor_ = XOpenDisplay(name_.c_str());
        if (anchor_ == nullptr) {
            ADD_FAILURE() << "no connection to " << name_;
        }
    }
    ~VirtualDisplay() {
        if (anchor_ != nullptr) {
            XCloseDisplay(anchor_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
    Display* anchor_ = nullptr;
};

} // namespace orvane::test
