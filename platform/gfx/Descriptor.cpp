/*
 * Writes cairo's stream output to a file descriptor, looping until all the bytes are written or a
 * write fails.
 */
#include "platform/gfx/Internal.h"

#include <cairo.h>
#include <cerrno>
#include <unistd.h>

namespace gfx::detail {

cairo_status_t writeToDescriptor(void* descriptor, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<const int*>(descriptor);
    for (unsigned int done = 0; done < length;) {
        const ssize_t put = ::write(fd, data + done, length - done);
        // An interrupted write is retried; any other failure ends the stream with a write error.
        if (put < 0 && errno != EINTR) {
            return CAIRO_STATUS_WRITE_ERROR;
        }
        // An interrupted write adds nothing to done.
        done += put > 0 ? static_cast<unsigned int>(put) : 0;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace gfx::detail
