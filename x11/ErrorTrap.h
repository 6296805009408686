#pragma once

typedef struct _XDisplay Display;

namespace orvane::x11 {

// While it lives, the errors of requests on `display` are caught here rather than handed to the
// process's error handler, which belongs to the host and by Xlib's default ends the process. It
// puts the host's handler back when it goes, after a round trip that brings in every error of the
// requests still unanswered; errors on the host's own connections still reach the host's handler.
// For the calls of one entry into the editor, on the UI thread.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether any request on the display so far has failed; waits for the server's answers.
    bool caught();

private:
    friend struct Traps;
    // Waits for the server's answer to every request made so far, if any is still unanswered.
    void settle();

    Display* display_;
    bool caught_ = false;
    // The trap this one was set inside, if any.
    ErrorTrap* outer_;
};

} // namespace orvane::x11
